// qvs-fake-portal FOLDER | --cancel: a desktop portal's file chooser on
// the session bus, for the folder dialog's test: it answers every
// OpenFile at once, with FOLDER chosen or with Cancel, and prints each
// request's title and whether it asked for a folder on standard output.
#include <iostream>
#include <string>

#include <gio/gio.h>

namespace {

// GDBus checks incoming arguments against this XML before it calls OnCall, so the types here must
// agree with the format string unpacked there.
constexpr const char* kIntrospection =
    "<node><interface name='org.freedesktop.portal.FileChooser'>"
    "<method name='OpenFile'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='o' direction='out'/></method>"
    "<property name='version' type='u' access='read'/>"
    "</interface></node>";

std::string g_answer;  // a file:// URI, or empty for Cancel

// Carries one answer from OnCall to the idle callback. The strings are copies because the caller's
// pointers last only for the call; the bus pointer is borrowed.
struct Response {
  GDBusConnection* bus;
  std::string sender, path;
};

// Runs once per request: it frees its data, so it must remove itself from the loop.
gboolean SendResponse(gpointer data) {
  auto* response = static_cast<Response*>(data);
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  if (!g_answer.empty()) {
    const gchar* uris[] = {g_answer.c_str(), nullptr};
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
  }
  // Sent to the requesting client alone. Code 0 goes with one chosen URI, code 1 with empty
  // results for Cancel. Building the tuple uses up the builder, so it needs no clearing.
  g_dbus_connection_emit_signal(response->bus, response->sender.c_str(), response->path.c_str(),
                                "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(ua{sv})", g_answer.empty() ? 1u : 0u, &results),
                                nullptr);
  delete response;
  return G_SOURCE_REMOVE;
}

void OnCall(GDBusConnection* bus, const gchar* sender, const gchar*, const gchar*,
            const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
            gpointer) {
  if (std::string(method) != "OpenFile") {
    g_dbus_method_invocation_return_dbus_error(invocation,
                                               "org.freedesktop.DBus.Error.UnknownMethod", method);
    return;
  }
  const gchar* parent = nullptr;
  const gchar* title = nullptr;
  GVariant* options = nullptr;
  // The two strings point into parameters, while options is a new reference that is released
  // below.
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
  // A lookup that finds nothing leaves this default in place. A token that is found points into
  // options, so it must be copied into the path before the unref.
  const gchar* token = "t";
  g_variant_lookup(options, "handle_token", "&s", &token);
  gboolean directory = FALSE;
  g_variant_lookup(options, "directory", "b", &directory);
  std::cout << "title=" << title << " directory=" << (directory ? "yes" : "no") << std::endl;
  // Sender ":1.42" becomes "1_42" in the request path, a rule that lets the client work out the
  // path and listen on it before it calls.
  std::string name = sender + 1;  // without the ':'
  for (char& c : name)
    if (c == '.') c = '_';
  auto* response = new Response{
      bus, sender, std::string("/org/freedesktop/portal/desktop/request/") + name + "/" + token};
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", response->path.c_str()));
  g_variant_unref(options);
  // The answer waits for the idle loop so that the method's reply, with the request path, goes out
  // before the Response signal.
  g_idle_add(SendResponse, response);
}

GVariant* OnGet(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property,
                GError**, gpointer) {
  return std::string(property) == "version" ? g_variant_new_uint32(3) : nullptr;
}

const GDBusInterfaceVTable kVTable = {OnCall, OnGet, nullptr, {}};

// Called before the name is requested, so the object is already there when OnName prints "ready".
void OnBus(GDBusConnection* bus, const gchar*, gpointer) {
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
  g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0],
                                    &kVTable, nullptr, nullptr, nullptr);
  g_dbus_node_info_unref(node);
}

void OnName(GDBusConnection*, const gchar*, gpointer) { std::cout << "ready" << std::endl; }

// Also called when the bus cannot be reached or the name belongs to another process.
void OnLost(GDBusConnection*, const gchar*, gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvs-fake-portal FOLDER | --cancel\n";
    return 2;
  }
  if (std::string(argv[1]) != "--cancel") {
    // Needs an absolute path: a relative one gives null and exit status 2.
    gchar* uri = g_filename_to_uri(argv[1], nullptr, nullptr);
    if (!uri) return 2;
    g_answer = uri;
    g_free(uri);
  }
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE,
                 OnBus, OnName, OnLost, loop, nullptr);
  g_main_loop_run(loop);
  // Only OnLost quits the loop, so getting here means failure.
  return 1;
}
