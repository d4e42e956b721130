#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

#include "platform/platform.h"

namespace qx {

inline constexpr Colour kTipYellow = 0xC0FFFF;

// The pale yellow tip window of the bar's hover tips and of the mini
// launcher's app list. It has no behaviour of its own and never takes the
// keyboard focus. Its size and place are in twips; text is written in pixels
// of its inside, which lies one pixel in, within its thin frame. Closing drops
// the window; the next SetUp makes a new one.
class ButtonTip : public FormEvents {
 public:
  explicit ButtonTip(Platform& platform);
  ~ButtonTip() override;
  ButtonTip(const ButtonTip&) = delete;
  ButtonTip& operator=(const ButtonTip&) = delete;

  // Makes the window when there is none.
  void SetUp();
  // Measures in the tip's font, in pixels: the widest line, all lines.
  int TextWidth(const QString& text);
  int TextHeight(const QString& text);
  // Gives the window its outer place and size in twips and clears it to the
  // frame on pale yellow.
  void Place(int left, int top, int width, int height);
  void Write(int x, int y, const QString& text);
  // A line across the whole inside at y.
  void Rule(int y, Colour colour);
  // Shows the tip above every window, where it was placed, and tells the
  // owner that set ON_SHOWN (the bar's timer watches an open tip).
  void ShowTopmost();
  void SetOnShown(std::function<void()> onShown) { onShown_ = std::move(onShown); }
  // Unloads the window; nothing when there is none.
  void Close();
  bool IsOpen() const;

  // The window while there is one, else null; for tests.
  Form* Window() { return form_.get(); }
  // The texts written since the last Place, in order; for tests.
  const QStringList& Written() const { return written_; }

 private:
  void Clear();

  Platform& platform_;
  std::unique_ptr<Form> form_;
  QStringList written_;
  std::function<void()> onShown_;
};

}  // namespace qx
