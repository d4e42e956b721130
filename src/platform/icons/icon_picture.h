#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

namespace qx {

// Files larger than these are refused unread: no real icon container comes
// near them, and a bound keeps a hostile file from costing memory or time.
inline constexpr qint64 kMaxIconFileBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxProgramFileBytes = 128 * 1024 * 1024;
// The widest and tallest icon image decoded; the largest real icons are 256.
inline constexpr int kMaxIconSide = 1024;
// The side of the small icon that the bar and the mini launcher show, and
// of the sharper one taken for a screen of a device pixel ratio of 2 or more.
inline constexpr int kSmallIconSide = 16;
inline constexpr int kSharpIconSide = 32;

// How an icon image is stored inside its container.
enum class IconFormat { kDib, kPng };

// One image of an icon container, still encoded: a device-independent bitmap
// with its AND mask, or PNG bytes. Width, height and bit count come from the
// image's own header, which, unlike the directory entry, cannot disagree
// with what is decoded.
struct IconPicture {
  IconFormat format = IconFormat::kDib;
  int width = 0;
  int height = 0;
  int bitCount = 0;
  QByteArray bytes;
};

// An image found in a container, its bytes still inside the container's.
struct IconCandidate {
  IconFormat format = IconFormat::kDib;
  int width = 0;
  int height = 0;
  int bitCount = 0;
  QByteArrayView bytes;
};

// What the header of an encoded icon image says about it; nothing when the
// bytes are neither a PNG nor a bitmap header of a usable size.
std::optional<IconCandidate> DescribeIconImage(QByteArrayView bytes);

// The image to show at side × side, copied out of its container: one of
// that size (the deepest), else a 16 × 16 one, else the smallest one larger
// than side, else the largest. Nothing for an empty list.
std::optional<IconPicture> PickSmallIcon(const std::vector<IconCandidate>& candidates,
                                         int side = kSmallIconSide);

}  // namespace qx
