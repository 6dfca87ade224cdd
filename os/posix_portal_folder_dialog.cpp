#include "os/portal_folder_dialog.h"

// GIO's declarations only: the library is loaded when the dialog is
// wanted, not linked, so that no start pays for loading and setting up
// GLib, GObject and GIO.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <gio/gio.h>

#include "os/signal_hold.h"

namespace qvs {

namespace {

// Every GIO function used here, looked up in the library once loaded.
#define QVS_GIO_FUNCTIONS(X)              \
  X(g_bus_get_sync)                       \
  X(g_clear_error)                        \
  X(g_dbus_connection_call_sync)          \
  X(g_dbus_connection_get_unique_name)    \
  X(g_dbus_connection_signal_subscribe)   \
  X(g_dbus_connection_signal_unsubscribe) \
  X(g_file_get_path)                      \
  X(g_file_new_for_uri)                   \
  X(g_free)                               \
  X(g_main_context_new)                   \
  X(g_main_context_pop_thread_default)    \
  X(g_main_context_push_thread_default)   \
  X(g_main_context_unref)                 \
  X(g_main_loop_new)                      \
  X(g_main_loop_quit)                     \
  X(g_main_loop_run)                      \
  X(g_main_loop_unref)                    \
  X(g_object_unref)                       \
  X(g_variant_builder_add)                \
  X(g_variant_builder_init)               \
  X(g_variant_get)                        \
  X(g_variant_lookup)                     \
  X(g_variant_new)                        \
  X(g_variant_new_boolean)                \
  X(g_variant_new_string)                 \
  X(g_variant_unref)

struct Gio {
#define QVS_GIO_POINTER(name) decltype(&::name) name = nullptr;
  QVS_GIO_FUNCTIONS(QVS_GIO_POINTER)
#undef QVS_GIO_POINTER
};

// Loaded at the first call and kept; nothing where there is no GIO (the
// dialog then falls back to zenity or kdialog).
std::optional<Gio> LoadGio() {
  void* library = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  Gio gio;
#define QVS_GIO_LOOKUP(name)                                             \
  gio.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  if (!gio.name) return std::nullopt;
  QVS_GIO_FUNCTIONS(QVS_GIO_LOOKUP)
#undef QVS_GIO_LOOKUP
  return gio;
}

const std::optional<Gio>& Loaded() {
  static const std::optional<Gio> gio = LoadGio();
  return gio;
}

// Only after Loaded() has found the library.
const Gio& G() { return *Loaded(); }

// G_VARIANT_TYPE without its check, which calls into GLib.
const GVariantType* VariantType(const char* type) {
  return reinterpret_cast<const GVariantType*>(type);
}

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
  G().g_variant_get(parameters, "(u@a{sv})", &wait->response, &results);
  const gchar** uris = nullptr;
  if (results && G().g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0])
    wait->uri = uris[0];
  G().g_free(uris);
  if (results) G().g_variant_unref(results);
  wait->answered = true;
  G().g_main_loop_quit(wait->loop);
}

// The object path the portal answers on, from our name on the bus and a
// token of our own.
std::string RequestPath(GDBusConnection* bus, const std::string& token) {
  std::string sender = G().g_dbus_connection_get_unique_name(bus);
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

bool HasFileChooser(GDBusConnection* bus) {
  GError* error = nullptr;
  GVariant* reply = G().g_dbus_connection_call_sync(
      bus, kPortal, kPortalPath, "org.freedesktop.DBus.Properties", "Get",
      G().g_variant_new("(ss)", kFileChooser, "version"), VariantType("(v)"),
      G_DBUS_CALL_FLAGS_NONE, kStartTimeoutMs, nullptr, &error);
  if (!reply) {
    G().g_clear_error(&error);
    return false;
  }
  G().g_variant_unref(reply);
  return true;
}

PortalAnswer Ask(GDBusConnection* bus, const char* title) {
  if (!HasFileChooser(bus)) return {};
  const std::string token = "qvsedit" + std::to_string(static_cast<long>(getpid()));
  std::string path = RequestPath(bus, token);

  Wait wait;
  GMainContext* context = G().g_main_context_new();
  G().g_main_context_push_thread_default(context);
  wait.loop = G().g_main_loop_new(context, FALSE);
  // Subscribed before the call, so an answer that comes at once is not missed.
  guint subscription = G().g_dbus_connection_signal_subscribe(
      bus, kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
      G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnResponse, &wait, nullptr);

  GVariantBuilder options;
  G().g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
  G().g_variant_builder_add(&options, "{sv}", "handle_token",
                            G().g_variant_new_string(token.c_str()));
  G().g_variant_builder_add(&options, "{sv}", "directory", G().g_variant_new_boolean(TRUE));
  G().g_variant_builder_add(&options, "{sv}", "modal", G().g_variant_new_boolean(TRUE));
  GError* error = nullptr;
  GVariant* reply = G().g_dbus_connection_call_sync(
      bus, kPortal, kPortalPath, kFileChooser, "OpenFile",
      G().g_variant_new("(ssa{sv})", "", title, &options), VariantType("(o)"),
      G_DBUS_CALL_FLAGS_NONE, kStartTimeoutMs, nullptr, &error);
  PortalAnswer answer;
  if (reply) {
    const gchar* handle = nullptr;
    G().g_variant_get(reply, "(&o)", &handle);
    // An older portal answers on a path of its own choosing.
    if (handle && path != handle) {
      G().g_dbus_connection_signal_unsubscribe(bus, subscription);
      path = handle;
      subscription = G().g_dbus_connection_signal_subscribe(
          bus, kPortal, "org.freedesktop.portal.Request", "Response", path.c_str(), nullptr,
          G_DBUS_SIGNAL_FLAGS_NO_MATCH_RULE, OnResponse, &wait, nullptr);
    }
    G().g_variant_unref(reply);
    if (!wait.answered) G().g_main_loop_run(wait.loop);
    if (wait.response == 0 && !wait.uri.empty()) {
      GFile* file = G().g_file_new_for_uri(wait.uri.c_str());
      if (char* local = G().g_file_get_path(file)) {
        answer = {PortalAnswer::Kind::Chosen, std::filesystem::path(local)};
        G().g_free(local);
      }
      G().g_object_unref(file);
    } else if (wait.response == 1) {
      answer.kind = PortalAnswer::Kind::Cancelled;
    }
  } else {
    G().g_clear_error(&error);
  }
  G().g_dbus_connection_signal_unsubscribe(bus, subscription);
  G().g_main_loop_unref(wait.loop);
  G().g_main_context_pop_thread_default(context);
  G().g_main_context_unref(context);
  return answer;
}

}  // namespace

PortalAnswer AskPortalForFolder(const char* title) {
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("XDG_RUNTIME_DIR")) return {};
  if (!Loaded()) return {};
  GError* error = nullptr;
  GDBusConnection* bus = nullptr;
  {
    // GLib starts its worker threads here, and a thread starts with its
    // maker's signal mask: held now, they never take a signal meant to
    // wait for a save's end (SIGQUIT, SIGUSR1... would end the process
    // half way through it). The signals come in once the bus is there.
    SignalHold hold;
    bus = G().g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  }
  if (!bus) {
    G().g_clear_error(&error);
    return {};
  }
  PortalAnswer answer = Ask(bus, title);
  G().g_object_unref(bus);
  return answer;
}

}  // namespace qvs
