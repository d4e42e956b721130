#pragma once

#include "drawing/drawn_window.h"
#include "state/shared_state.h"

namespace qx {

// The title of the filer's message boxes.
inline const QString kFilerTitle = QStringLiteral("QX ﾌｧｲﾗｰ");
// What a drag from each list says as its source.
inline const QString kFilerFileList = QStringLiteral("File1");
inline const QString kFilerDirList = QStringLiteral("Dir1");

// Outer size and top of the window in twips; the client area is the outer
// size less a fixed single frame of 3 pixels and an 18-pixel caption.
inline constexpr int kFilerWidthTwips = 7650;
inline constexpr int kFilerHeightTwips = 4650;
inline constexpr int kFilerTopTwips = 2025;
inline constexpr int kFilerClientWidth = 504;  // pixels
inline constexpr int kFilerClientHeight = 286;

// The filer: a drive list, a folder list, a pattern box and a file list, for
// starting a file by double-click and as the source of drags onto the mini
// launcher. It opens at the program's current folder with "*.EXE", shows
// itself without waiting and stays until its close button; it keeps nothing.
class FrmFiler : public DrawnWindow {
 public:
  FrmFiler(Platform& platform, SharedState& state);
  ~FrmFiler() override;

  // Opens the window, or brings the open one forward.
  void Open();

  DriveList* Drive1 = nullptr;
  DirList* Dir1 = nullptr;
  ComboBox* Combo1 = nullptr;
  FileList* File1 = nullptr;

 private:
  bool OnLoad() override;
  void OnUnload() override;
  void AreaReleased(int, const MouseEvent&) override {}
  void AddLists();
  void StartAtHome();
  void DrawHelpTexts();
  void DriveChanged();
  void StartFile();
  void ShowError(const QString& error);

  SharedState& state_;
};

}  // namespace qx
