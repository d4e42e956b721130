#pragma once

#include <QString>
#include <vector>

#include "platform/colour.h"
#include "platform/surface.h"

namespace qx {

// One text of an information panel: drawn with its byte count in its colour
// at its place, after the font change it names, if any.
struct PanelText {
  bool changesFont = false;
  FontSpec font;  // when changesFont
  QString text;
  int bytes = 0;
  Colour colour = kBlack;
  int x = 0;
  int y = 0;
};

// The texts of panel 1 (operations), 2 (settings) or 3 (version), in the
// order they are drawn; none for any other kind. Panels 1 and 2 draw in the
// list's font at 10 points.
std::vector<PanelText> InfoPanelTexts(int kind);

}  // namespace qx
