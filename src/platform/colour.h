#pragma once

#include <cstdint>

namespace qx {

// A colour reference written &HBBGGRR: blue in the high byte, red in the low.
using Colour = std::uint32_t;

inline constexpr Colour kBlack = 0x000000;
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kShadow = 0x808080;    // dark grey of the bevels
inline constexpr Colour kFaceGrey = 0xC0C0C0;  // background of every window
inline constexpr Colour kDarkBlue = 0x800000;
inline constexpr Colour kDarkRed = 0x000080;
inline constexpr Colour kOlive = 0x008080;
inline constexpr Colour kPurple = 0x800080;

inline constexpr Colour MakeColour(int red, int green, int blue) {
  return static_cast<Colour>((blue & 0xFF) << 16 | (green & 0xFF) << 8 | (red & 0xFF));
}
inline constexpr int RedOf(Colour c) { return c & 0xFF; }
inline constexpr int GreenOf(Colour c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(Colour c) { return (c >> 16) & 0xFF; }

}  // namespace qx
