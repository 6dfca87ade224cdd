#include "os/portal_folder_dialog.h"

#include <gio/gio.h>
#include <unistd.h>

#include <string>

#include "os/signal_hold.h"

namespace qvs {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
// The portal may be started on the first call; the dialog itself waits
// as long as the user takes.
constexpr int kStartTimeoutMs = 5000;

struct Wait {
  GMainLoop* loop = nullptr;
  bool answered = false;
  guint32 response = 2;
  std::string uri;
};

void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                GVariant* parameters, gpointer data) {
  auto* wait = static_cast<Wait*>(data);
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
  const gchar** uris = nullptr;
  if (results && g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0])
    wait->uri = uris[0];
  g_free(uris);
  if (results) g_variant_unref(results);
  wait->answered = true;
  g_main_loop_quit(wait->loop);
}

// The object path the portal answers on, from our name on the bus and a
// token of our own.
std::string RequestPath(GDBusConnection* bus, const std::string& token) {
  std::string sender = g_dbus_connection_get_unique_name(bus);
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

bool HasFileChooser(GDBusConnection* bus) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      bus, kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
      g_variant_new("(ss)", kFileChooser, "version"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE,
      kStartTimeoutMs, nullptr, &error);
  if (!reply) {
    g_clear_error(&error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

PortalAnswer Ask(GDBusConnection* bus, const char* title) {
  if (!HasFileChooser(bus)) return {};
  const std::string token = "qvsedit" + std::to_string(static_cast<long>(getpid()));
  std::string path = RequestPath(bus, token);

  Wait wait;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  wait.loop = g_main_loop_new(context, FALSE);
  // Subscribed before the call, so an answer that comes at once is not missed.
  guint subscription = g_dbus_connection_signal_subscribe(
      bus, kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnResponse, &wait, nullptr);

  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&options, "{sv}", "directory", g_variant_new_boolean(TRUE));
  g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(TRUE));
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(bus, kPortal, kPortalPath, kFileChooser, "OpenFile",
                                                g_variant_new("(ssa{sv})", "", title, &options),
                                                G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                                                kStartTimeoutMs, nullptr, &error);
  PortalAnswer answer;
  if (reply) {
    const gchar* handle = nullptr;
    g_variant_get(reply, "(&o)", &handle);
    // An older portal answers on a path of its own choosing.
    if (handle && path != handle) {
      g_dbus_connection_signal_unsubscribe(bus, subscription);
      path = handle;
      subscription = g_dbus_connection_signal_subscribe(
          bus, kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
          G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnResponse, &wait, nullptr);
    }
    g_variant_unref(reply);
    if (!wait.answered) g_main_loop_run(wait.loop);
    if (wait.response == 0 && !wait.uri.empty()) {
      GFile* file = g_file_new_for_uri(wait.uri.c_str());
      if (char* local = g_file_get_path(file)) {
        answer = {PortalAnswer::Kind::Chosen, std::filesystem::path(local)};
        g_free(local);
      }
      g_object_unref(file);
    } else if (wait.response == 1) {
      answer.kind = PortalAnswer::Kind::Cancelled;
    }
  } else {
    g_clear_error(&error);
  }
  g_dbus_connection_signal_unsubscribe(bus, subscription);
  g_main_loop_unref(wait.loop);
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return answer;
}

}  // namespace

PortalAnswer AskPortalForFolder(const char* title) {
  if (!g_getenv("DBUS_SESSION_BUS_ADDRESS") && !g_getenv("XDG_RUNTIME_DIR")) return {};
  GError* error = nullptr;
  GDBusConnection* bus = nullptr;
  {
    // GLib starts its worker threads here, and a thread starts with its
    // maker's signal mask: held now, they never take a signal meant to
    // wait for a save's end (SIGQUIT, SIGUSR1... would end the process
    // half way through it). The signals come in once the bus is there.
    SignalHold hold;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  }
  if (!bus) {
    g_clear_error(&error);
    return {};
  }
  PortalAnswer answer = Ask(bus, title);
  g_object_unref(bus);
  return answer;
}

}  // namespace qvs
