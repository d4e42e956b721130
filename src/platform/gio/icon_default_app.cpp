/*
 * Answers which application opens a path by default, in two lookups: GIO gives the content type of
 * what is at the path, then the application set for that type. The result is the application's
 * entry file or, failing that, the full path of its executable. A lookup that finds nothing ends
 * the search with an empty result.
 */
#include "platform/gio/icon_default_app.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <QFile>
#include <memory>

namespace qx {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Owns one reference to a GIO object and drops it on every return; a null result is held without
// calling the deleter.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

std::optional<QString> ContentTypeOf(const QString& path) {
  const GObjectPtr<GFile> file(g_file_new_for_path(QFile::encodeName(path).constData()));
  GError* error = nullptr;
  const GObjectPtr<GFileInfo> info(g_file_query_info(
      file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, &error));
  if (!info) {
    g_clear_error(&error);
    return std::nullopt;
  }
  const char* type = g_file_info_get_content_type(info.get());
  if (type == nullptr) return std::nullopt;
  return QString::fromUtf8(type);
}

}  // namespace

std::optional<QString> DefaultApplicationOf(const QString& path) {
  const auto type = ContentTypeOf(path);
  if (!type) return std::nullopt;
  const GObjectPtr<GAppInfo> app(
      g_app_info_get_default_for_type(type->toUtf8().constData(), FALSE));
  if (!app) return std::nullopt;
  // An entry that GIO did not load from a file has no file name, so it goes on to the executable
  // below.
  if (G_IS_DESKTOP_APP_INFO(app.get())) {
    const char* entryFile = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(app.get()));
    if (entryFile != nullptr) return QString::fromUtf8(entryFile);
  }
  const char* executable = g_app_info_get_executable(app.get());
  if (executable == nullptr) return std::nullopt;
  gchar* program = g_find_program_in_path(executable);
  if (program == nullptr) return std::nullopt;
  const QString found = QString::fromUtf8(program);
  g_free(program);
  return found;
}

}  // namespace qx
