#pragma once

#include <QtGlobal>

namespace qx::ini {

// A read gives at most this many bytes of a value, as the profile calls of
// the original platform did with their 4096-byte buffer.
inline constexpr qsizetype kMaxValueBytes = 4095;

// A profile file holds a few thousand short lines (about 4 MiB with every
// group full of apps); a larger file is not parsed: reads give empty texts
// and writes refuse with an error, so a damaged or foreign file can neither
// exhaust memory nor stall the bar.
inline constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

// Lines of a file that is parsed; more count as a file that is too large,
// so that a file of nothing but line ends cannot make a huge line table.
inline constexpr qsizetype kMaxLines = 1024 * 1024;

// The documents kept by the read cache of one process.
inline constexpr int kMaxCachedFiles = 8;
inline constexpr qsizetype kMaxCachedBytes = 48 * 1024 * 1024;

}  // namespace qx::ini
