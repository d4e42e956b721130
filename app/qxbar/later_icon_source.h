#pragma once

#include <optional>

#include "platform/gio/gio_icon_source.h"

namespace qx {

// The desktop's icon source, made at its first question. Making it watches
// the installed applications for changes, which loads GIO and starts GLib's
// worker thread: the bare bar is on the screen by the time the first icon
// of its page is asked for, and a bar of empty groups never needs it.
class LaterIconSource : public IconSource {
 public:
  LaterIconSource(int pixelScale, QString helpPage, WinePrefixSource prefix)
      : pixelScale_(pixelScale), helpPage_(std::move(helpPage)), prefix_(std::move(prefix)) {}

  std::optional<PixelImage> SmallIcon(const QString& file, int index) override {
    return Source().SmallIcon(file, index);
  }
  std::optional<QString> FindExecutable(const QString& file) override {
    return Source().FindExecutable(file);
  }
  void PutOffInstalledApps(bool putOff) override {
    putOff_ = putOff;
    if (source_) source_->PutOffInstalledApps(putOff);
  }
  int LeftOpen() const override { return source_ ? source_->LeftOpen() : 0; }

 private:
  GioIconSource& Source() {
    if (!source_) {
      source_.emplace();
      source_->SetPixelScale(pixelScale_);
      source_->SetHelpPage(helpPage_);
      source_->SetWinePrefix(prefix_);
      source_->PutOffInstalledApps(putOff_);
    }
    return *source_;
  }

  int pixelScale_;
  QString helpPage_;
  WinePrefixSource prefix_;
  bool putOff_ = false;
  std::optional<GioIconSource> source_;
};

}  // namespace qx
