/*
 * Checks that a page can be read, finds the desktop's browser and hands it the page as a file URI
 * through GIO, with a text for the caller when one of these steps fails.
 */
#include "platform/gio/help_page.h"

#include <gio/gio.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace qx {
namespace {

struct GObjectUnref {
  void operator()(GAppInfo* app) const {
    if (app) g_object_unref(app);
  }
};
using AppPtr = std::unique_ptr<GAppInfo, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

// The program that shows web pages: the one for HTML files, else the one
// for web addresses.
AppPtr DefaultBrowser() {
  // Left empty when the desktop has neither handler, so the caller must test it before use.
  AppPtr app(g_app_info_get_default_for_type("text/html", FALSE));
  if (!app) app.reset(g_app_info_get_default_for_uri_scheme("http"));
  return app;
}

void Describe(QString* error, const QString& text) {
  if (error) *error = text;
}

}  // namespace

bool OpenInBrowser(const QString& page, QString* error) {
  const QFileInfo info(page);
  if (!info.isFile() || !info.isReadable()) {
    Describe(error, QStringLiteral("ヘルプファイルが見つかりません: %1").arg(page));
    return false;
  }
  const AppPtr browser = DefaultBrowser();
  if (!browser) {
    Describe(error, QStringLiteral("ヘルプを表示するブラウザが登録されていません。"));
    return false;
  }
  const std::unique_ptr<char, decltype(&g_free)> uri(
      g_filename_to_uri(QFile::encodeName(info.absoluteFilePath()).constData(), nullptr, nullptr),
      &g_free);
  // The one-node list lives on the stack and borrows the string; both must outlast the launch
  // call.
  GList uris = {uri.get(), nullptr, nullptr};
  GError* raw = nullptr;
  const gboolean launched = g_app_info_launch_uris(browser.get(), &uris, nullptr, &raw);
  // Takes over the error. raw stays readable below, since it is freed only on return, and a null
  // one never reaches g_error_free.
  const std::unique_ptr<GError, GErrorFree> failure(raw);
  if (!launched) {
    Describe(error, QStringLiteral("%1 を起動できませんでした。\n%2")
                        .arg(QString::fromUtf8(g_app_info_get_display_name(browser.get())),
                             raw ? QString::fromUtf8(raw->message) : QString()));
  }
  return launched;
}

}  // namespace qx
