/*
 * Lets a test check the calls as well as the pixels: the line and text overrides first append a
 * formatted entry to a list given by the caller, then pass the same arguments on to QtSurface.
 * Since the list is held by pointer, several surfaces can write into one log in call order.
 * Measured sizes come from QtSurface until a test sets one of the two public overrides.
 */
#pragma once

// A real surface that also keeps a log of the drawing calls made on it, and
// can pretend a text has a chosen size.

#include <QString>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_surface.h"

namespace qx::testing {

class RecordingSurface : public QtSurface {
 public:
  RecordingSurface(int width, int height, Colour background, std::vector<std::string>* log)
      : QtSurface(width, height, background), mLog(log) {}

  void Line(int x1, int y1, int x2, int y2, Colour colour) override {
    Note("line " + Point(x1, y1) + "-" + Point(x2, y2) + " " + Hex(colour));
    QtSurface::Line(x1, y1, x2, y2, colour);
  }
  void TextOut(int x, int y, const QString& text, int byteCount) override {
    Note("text " + Point(x, y) + " '" + text.toStdString() + "' " + std::to_string(byteCount) +
         " " + Hex(TextColour()));
    QtSurface::TextOut(x, y, text, byteCount);
  }
  int TextWidth(const QString& text) const override {
    return textWidth ? *textWidth : QtSurface::TextWidth(text);
  }
  int TextHeight(const QString& text) const override {
    return textHeight ? *textHeight : QtSurface::TextHeight(text);
  }

  std::optional<int> textWidth;
  std::optional<int> textHeight;

 private:
  static std::string Point(int x, int y) {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  }
  static std::string Hex(Colour colour) {
    char buffer[16];
    // Prints the colour number itself, padded to six digits, so red is the last pair.
    std::snprintf(buffer, sizeof buffer, "%06X", colour);
    return buffer;
  }
  void Note(const std::string& entry) {
    // A null log records nothing, yet drawing goes on.
    if (mLog) mLog->push_back(entry);
  }
  std::vector<std::string>* mLog;
};

}  // namespace qx::testing
