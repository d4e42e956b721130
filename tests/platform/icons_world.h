#pragma once

// A desktop of its own for the tests of the icon services: XDG data and
// configuration folders in a temporary folder, with applications, default
// applications for text and folders, an icon theme and programs on the
// search path. GIO reads these folders once, so the whole world is made
// before any test runs, and the environment points at it for the process.

#include <QByteArray>
#include <QString>

namespace qx::testing {

// The root of the world; valid once the test environment is set up.
QString IconWorldRoot();

// Writes a file, making its folders; executable sets the x bits.
void WriteTestFile(const QString& path, const QByteArray& bytes, bool executable = false);

// The colours that the world's icons are painted in, 0xRRGGBB.
inline constexpr unsigned kEditorRed = 0xE01010;
inline constexpr unsigned kEditorLarge = 0x1010E0;
inline constexpr unsigned kFilesGreen = 0x10C010;
inline constexpr unsigned kToolOrange = 0xF08000;
inline constexpr unsigned kPathToolYellow = 0xF0F000;
inline constexpr unsigned kTriedCyan = 0x00C0C0;
inline constexpr unsigned kThemedMagenta = 0xC000C0;
inline constexpr unsigned kByIdBrown = 0x806040;
inline constexpr unsigned kGenericGrey = 0x707070;

inline constexpr const char* kTestTheme = "qxicons-theme";

}  // namespace qx::testing
