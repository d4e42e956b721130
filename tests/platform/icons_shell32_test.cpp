// The icon library shipped in the stand-in Windows folder, read the way the
// group settings read it: through the desktop's icon source, icon by icon.
#include <gtest/gtest.h>

#include <QString>
#include <cstdint>

#include "platform/gio/gio_icon_source.h"

namespace qx {
namespace {

const QString kLibrary =
    QStringLiteral(QX_TEST_HELPERS_DIR "/../../data/windows/system/Shell32.dll");
constexpr int kIconCount = 5;
constexpr std::uint32_t kClear = 0x00000000;

struct Probe {
  int index;
  int x;
  int y;
  std::uint32_t argb;
  const char* what;
};

// A few pixels of each icon that make it what it is, and a transparent one.
constexpr Probe kProbes[] = {
    {0, 1, 3, 0xFF000080, "left end of the window's title bar"},
    {0, 5, 10, 0xFFFFFFFF, "client area"},
    {0, 0, 0, kClear, "corner beside the window"},
    {1, 8, 9, 0xFFF8C830, "yellow of the folder"},
    {1, 3, 2, 0xFF886000, "edge of the folder's tab"},
    {1, 10, 2, kClear, "beside the tab"},
    {2, 5, 13, 0xFFFFFFFF, "the page"},
    {2, 4, 6, 0xFF4868B0, "a line of text"},
    {2, 10, 2, 0xFFC8C8C8, "the folded corner"},
    {2, 12, 1, kClear, "where the corner was folded away"},
    {3, 7, 6, 0xFF008080, "the screen"},
    {3, 4, 4, 0xFF80E0E0, "the glint on the screen"},
    {3, 1, 13, kClear, "beside the stand"},
    {4, 7, 0, 0xFF383848, "edge of the top tooth"},
    {4, 4, 4, 0xFFB0B0C0, "steel of the wheel"},
    {4, 7, 7, kClear, "the hole"},
};

TEST(Shell32Library, EachIconGroupGivesItsSixteenPixelPicture) {
  GioIconSource icons;
  for (const Probe& probe : kProbes) {
    SCOPED_TRACE(::testing::Message() << "icon " << probe.index << ": " << probe.what);
    const auto icon = icons.SmallIcon(kLibrary, probe.index);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->width, 16);
    ASSERT_EQ(icon->height, 16);
    EXPECT_EQ(icon->At(probe.x, probe.y), probe.argb);
  }
}

TEST(Shell32Library, StepsEndAfterTheLastIconAndResourceNumbersCountFromOne) {
  GioIconSource icons;
  EXPECT_FALSE(icons.SmallIcon(kLibrary, kIconCount));
  for (int index = 0; index < kIconCount; ++index) {
    SCOPED_TRACE(index);
    const auto byIndex = icons.SmallIcon(kLibrary, index);
    const auto byNumber = icons.SmallIcon(kLibrary, -(index + 1));
    ASSERT_TRUE(byIndex);
    ASSERT_TRUE(byNumber);
    EXPECT_EQ(byIndex->argb, byNumber->argb);
    if (index > 0) {
      EXPECT_NE(icons.SmallIcon(kLibrary, index - 1)->argb, byIndex->argb);
    }
  }
}

// A group icon of a profile made on Windows names the library by the
// Windows folder, in any letter case; without a prefix that holds it the
// stand-in folder answers, and a drive without a mapping has no icon.
TEST(Shell32Library, AWindowsProfileFindsItThroughTheWindowsFolder) {
  GioIconSource icons;
  icons.SetWinePrefix([] {
    return WinePrefix{QStringLiteral("/qx-no-such-prefix"),
                      QStringLiteral(QX_TEST_HELPERS_DIR "/../../data/windows"),
                      {QStringLiteral("C:\\WINDOWS"), QStringLiteral("D:\\WIN95")}};
  });
  for (const char* value : {"C:\\WINDOWS\\SYSTEM\\SHELL32.DLL", "c:/windows/system/shell32.dll",
                            "D:\\Win95\\System\\Shell32.dll"}) {
    SCOPED_TRACE(value);
    const auto icon = icons.SmallIcon(QString::fromUtf8(value), 1);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->argb, icons.SmallIcon(kLibrary, 1)->argb);
  }
  EXPECT_FALSE(icons.SmallIcon(QStringLiteral("E:\\WINDOWS\\SYSTEM\\SHELL32.DLL"), 1));
  EXPECT_FALSE(icons.FindExecutable(QStringLiteral("E:\\TOOLS\\TOOL.EXE")));
}

}  // namespace
}  // namespace qx
