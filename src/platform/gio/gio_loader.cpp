// The GIO and GObject calls of this folder, loaded at their first use.
//
// Linked at start-up, GIO and what it brings (GObject, libmount, libselinux,
// libblkid, libffi, ...) cost the bar about 2 ms before its window can be
// painted, and nothing the bare bar shows needs them: the first icon of a
// page is the first user. GLib itself is linked, Qt's event loop has it
// loaded already. Each call below looks up the real one in the library the
// first time it runs.
#include <dlfcn.h>
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kGioLibrary = "libgio-2.0.so.0";

void* GioLibrary() {
  static void* const library = [] {
    void* loaded = dlopen(kGioLibrary, RTLD_NOW | RTLD_LOCAL);
    if (loaded == nullptr) {
      // Nothing of the desktop's applications, icons or launching can work.
      std::fprintf(stderr, "qxbar: cannot load GIO: %s (Debian package libglib2.0-0)\n", dlerror());
      std::exit(EXIT_FAILURE);
    }
    return loaded;
  }();
  return library;
}

void* GioSymbol(const char* name) {
  void* symbol = dlsym(GioLibrary(), name);
  if (symbol == nullptr) {
    std::fprintf(stderr, "qxbar: %s lacks %s: %s\n", kGioLibrary, name, dlerror());
    std::exit(EXIT_FAILURE);
  }
  return symbol;
}

}  // namespace

// Defines the call `name`, which hands its arguments to the real one.
#define QX_GIO_CALL(Result, name, parameters, arguments)                          \
  extern "C" Result name parameters {                                             \
    static const auto real = reinterpret_cast<decltype(&name)>(GioSymbol(#name)); \
    return real arguments;                                                        \
  }

QX_GIO_CALL(GList*, g_app_info_get_all, (void), ())
QX_GIO_CALL(GAppInfo*, g_app_info_get_default_for_type,
            (const char* contentType, gboolean mustSupportUris), (contentType, mustSupportUris))
QX_GIO_CALL(GAppInfo*, g_app_info_get_default_for_uri_scheme, (const char* scheme), (scheme))
QX_GIO_CALL(const char*, g_app_info_get_display_name, (GAppInfo * info), (info))
QX_GIO_CALL(const char*, g_app_info_get_executable, (GAppInfo * info), (info))
QX_GIO_CALL(const char*, g_app_info_get_id, (GAppInfo * info), (info))
QX_GIO_CALL(GType, g_app_info_get_type, (void), ())
QX_GIO_CALL(gboolean, g_app_info_launch,
            (GAppInfo * info, GList* files, GAppLaunchContext* context, GError** error),
            (info, files, context, error))
QX_GIO_CALL(gboolean, g_app_info_launch_uris,
            (GAppInfo * info, GList* uris, GAppLaunchContext* context, GError** error),
            (info, uris, context, error))
QX_GIO_CALL(GAppInfoMonitor*, g_app_info_monitor_get, (void), ())
QX_GIO_CALL(gboolean, g_app_info_should_show, (GAppInfo * info), (info))
QX_GIO_CALL(gboolean, g_desktop_app_info_get_boolean, (GDesktopAppInfo * info, const char* key),
            (info, key))
QX_GIO_CALL(const char*, g_desktop_app_info_get_categories, (GDesktopAppInfo * info), (info))
QX_GIO_CALL(gboolean, g_desktop_app_info_launch_uris_as_manager,
            (GDesktopAppInfo * info, GList* uris, GAppLaunchContext* context, GSpawnFlags flags,
             GSpawnChildSetupFunc setup, gpointer setupData, GDesktopAppLaunchCallback launched,
             gpointer launchedData, GError** error),
            (info, uris, context, flags, setup, setupData, launched, launchedData, error))
QX_GIO_CALL(const char*, g_desktop_app_info_get_filename, (GDesktopAppInfo * info), (info))
QX_GIO_CALL(char*, g_desktop_app_info_get_string, (GDesktopAppInfo * info, const char* key),
            (info, key))
QX_GIO_CALL(GType, g_desktop_app_info_get_type, (void), ())
QX_GIO_CALL(GDesktopAppInfo*, g_desktop_app_info_new, (const char* desktopId), (desktopId))
QX_GIO_CALL(GDesktopAppInfo*, g_desktop_app_info_new_from_filename, (const char* filename),
            (filename))
QX_GIO_CALL(const char*, g_file_info_get_content_type, (GFileInfo * info), (info))
QX_GIO_CALL(GFile*, g_file_new_for_path, (const char* path), (path))
QX_GIO_CALL(GFileInfo*, g_file_query_info,
            (GFile * file, const char* attributes, GFileQueryInfoFlags flags,
             GCancellable* cancellable, GError** error),
            (file, attributes, flags, cancellable, error))
QX_GIO_CALL(void, g_object_unref, (gpointer object), (object))
QX_GIO_CALL(gulong, g_signal_connect_data,
            (gpointer instance, const gchar* signal, GCallback handler, gpointer data,
             GClosureNotify destroyData, GConnectFlags flags),
            (instance, signal, handler, data, destroyData, flags))
QX_GIO_CALL(void, g_signal_handler_disconnect, (gpointer instance, gulong handler),
            (instance, handler))
QX_GIO_CALL(GTypeInstance*, g_type_check_instance_cast, (GTypeInstance * instance, GType type),
            (instance, type))
QX_GIO_CALL(gboolean, g_type_check_instance_is_a, (GTypeInstance * instance, GType type),
            (instance, type))

// Asking logind over the system bus (the shutdown panel of the bar).
QX_GIO_CALL(GCancellable*, g_cancellable_new, (void), ())
QX_GIO_CALL(void, g_cancellable_cancel, (GCancellable * cancellable), (cancellable))
QX_GIO_CALL(gchar*, g_dbus_address_get_for_bus_sync,
            (GBusType type, GCancellable* cancellable, GError** error), (type, cancellable, error))
QX_GIO_CALL(void, g_dbus_connection_new_for_address,
            (const gchar* address, GDBusConnectionFlags flags, GDBusAuthObserver* observer,
             GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data),
            (address, flags, observer, cancellable, callback, data))
QX_GIO_CALL(GDBusConnection*, g_dbus_connection_new_for_address_finish,
            (GAsyncResult * result, GError** error), (result, error))
QX_GIO_CALL(void, g_dbus_connection_call,
            (GDBusConnection * connection, const gchar* name, const gchar* path,
             const gchar* interface, const gchar* method, GVariant* parameters,
             const GVariantType* replyType, GDBusCallFlags flags, gint timeoutMs,
             GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data),
            (connection, name, path, interface, method, parameters, replyType, flags, timeoutMs,
             cancellable, callback, data))
QX_GIO_CALL(GVariant*, g_dbus_connection_call_finish,
            (GDBusConnection * connection, GAsyncResult* result, GError** error),
            (connection, result, error))
QX_GIO_CALL(GQuark, g_io_error_quark, (void), ())
