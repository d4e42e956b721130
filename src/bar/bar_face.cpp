#include "bar/bar_face.h"

#include <array>
#include <string_view>

#include "drawing/bar_cells.h"
#include "drawing/bevels.h"

namespace qx {
namespace {

constexpr int kCell = 18;

// 0xAARRGGBB of the pixel art's letters.
std::uint32_t ArtColour(char letter) {
  switch (letter) {
    case 'W':
      return 0xFFFFFFFF;
    case 'D':
      return 0xFF808080;
    case 'K':
      return 0xFF000000;
    case 'R':
      return 0xFFFF0000;
    case 'G':
      return 0xFF00A000;
    case 'B':
      return 0xFF0000FF;
    case 'Y':
      return 0xFFFFFF00;
    case 'N':
      return 0xFF000080;
    case 'F':
      return 0xFFFFE080;  // folder yellow
    case 'O':
      return 0xFF808000;  // folder edge
    case 'C':
      return 0xFFC8F0FF;  // lens glass
    default:
      return 0xFFC0C0C0;  // face grey
  }
}

using CellArt = std::array<std::string_view, 16>;

// Magnifying glass over a yellow folder.
constexpr CellArt kExplorerArt = {
    "................",  //
    "........KKKK....",  //
    ".......KCCWCK...",  //
    ".KKKK.KCCWCCCK..",  //
    "KFFFFKKCWCCCCK..",  //
    "KFFFFFKCCCCCCK..",  //
    "KFFFFFKCCCCCCKO.",  //
    "KFFFFFFKCCCCKFO.",  //
    "KFFFFFFFKKKKDFO.",  //
    "KFFFFFFFFFDDKFO.",  //
    "KFFFFFFFFDDKFFO.",  //
    "KFFFFFFFDDKFFFO.",  //
    "KFFFFFFDDKFFFFO.",  //
    "KOOOOOOOOOOOOOO.",  //
    "................",  //
    "................",  //
};

// Previous page above, next page below, split by a bevel line.
constexpr CellArt kPagingArt = {
    "................",  //
    "................",  //
    ".......NN.......",  //
    "......NNNN......",  //
    ".....NNNNNN.....",  //
    "....NNNNNNNN....",  //
    "................",  //
    "DDDDDDDDDDDDDDDD",  //
    "WWWWWWWWWWWWWWWW",  //
    "................",  //
    "....NNNNNNNN....",  //
    ".....NNNNNN.....",  //
    "......NNNN......",  //
    ".......NN.......",  //
    "................",  //
    "................",  //
};

// The end cross above, the indicator's empty sunken well below.
constexpr CellArt kEndArt = {
    "................",  //
    ".....WK....WK...",  //
    "......WK..WK....",  //
    ".......WKWK.....",  //
    "......WK..WK....",  //
    ".....WK....WK...",  //
    "................",  //
    "DDDDDDDDDDDDDDDD",  //
    "WWWWWWWWWWWWWWWW",  //
    "................",  //
    "...DDDDDDDDD....",  //
    "...D........W...",  //
    "...D........W...",  //
    "...D........W...",  //
    "....WWWWWWWWW...",  //
    "................",  //
};

void Put(PixelImage& image, int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  image.argb[static_cast<size_t>(y) * image.width + x] = argb;
}

void PutArt(PixelImage& image, int cellLeft, const CellArt& art) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) Put(image, cellLeft + 1 + x, 1 + y, ArtColour(art[y][x]));
  }
}

// A waving flag of four panes on a pole; the wave shifts each column.
void PutFlag(PixelImage& image, int cellLeft) {
  for (int y = 1; y <= 15; ++y) Put(image, cellLeft + 2, 1 + y, ArtColour('K'));
  // How far each column of the cloth sinks (positive) or rises.
  constexpr int kWave[13] = {0, 0, 1, 1, 1, 0, 0, -1, -1, -1, 0, 0, 1};
  for (int x = 3; x <= 15; ++x) {
    const int wave = kWave[x - 3];
    for (int y = 2; y <= 12; ++y) {
      const bool left = x <= 8;
      const bool top = y <= 6;
      char pane = top ? (left ? 'R' : 'G') : (left ? 'B' : 'Y');
      if (x == 9 || y == 7) pane = '.';
      Put(image, cellLeft + x, 1 + y + wave, ArtColour(pane));
    }
  }
}

// The raised edges of a strip cell, by the same line rule as the bar's cells.
void PutRaisedEdges(PixelImage& image, int cellLeft) {
  for (int x = 0; x < kCell - 1; ++x) Put(image, cellLeft + x, 0, ArtColour('W'));
  for (int y = 0; y < kCell - 1; ++y) Put(image, cellLeft, y, ArtColour('W'));
  for (int x = 1; x < kCell; ++x) Put(image, cellLeft + x, kCell - 1, ArtColour('D'));
  for (int y = 1; y < kCell; ++y) Put(image, cellLeft + kCell - 1, y, ArtColour('D'));
}

}  // namespace

PixelImage BarImageStrip() {
  PixelImage strip;
  strip.width = 4 * kCell;
  strip.height = kCell;
  strip.argb.assign(static_cast<size_t>(strip.width) * strip.height, ArtColour('.'));
  PutFlag(strip, 0);
  PutArt(strip, kCell, kExplorerArt);
  PutArt(strip, 2 * kCell, kPagingArt);
  PutArt(strip, 3 * kCell, kEndArt);
  for (int cell = 0; cell < 4; ++cell) PutRaisedEdges(strip, cell * kCell);
  return strip;
}

void DrawRaisedCell(Surface& surface, int left, int top) {
  DrawBevel(surface, left, top, left + kCell - 1, top + kCell - 1, kWhite, kShadow);
}

void DrawBarFace(Surface& bar) {
  bar.Box(0, 0, 631, 19, kBlack);
  for (int i = 1; i <= 31; ++i) DrawRaisedCell(bar, BarCellLeft(i), 1);
  // The page number's well: its light edges share no pixel with its dark ones.
  DrawBevel(bar, 542, 2, 557, 17, kShadow, kWhite);
}

}  // namespace qx
