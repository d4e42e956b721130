#pragma once

#include <memory>

#include "drawing/hit_table.h"
#include "drawing/press.h"
#include "platform/platform.h"

namespace qx {

// What every window of the program shares: a form of its own, the table of
// its hit areas with the press-and-release protocol over them, Escape, and
// one life. Load runs the window's load handler once; Show and ShowModal
// load first; once unloaded the window stays closed, and each opening makes
// a new window object.
class DrawnWindow : public FormEvents {
 public:
  ~DrawnWindow() override;
  DrawnWindow(const DrawnWindow&) = delete;
  DrawnWindow& operator=(const DrawnWindow&) = delete;

  // Runs the load handler the first time; false when it refused to open.
  bool Load();
  void Show();
  // Returns once the window has unloaded.
  void ShowModal();
  void Unload();
  // Loaded, and not unloaded since.
  bool IsLoaded() const { return life_ == Life::Loaded; }

  Form& Window() { return *form_; }

  // FormEvents
  void Unloaded() override;
  void MouseDown(const MouseEvent& event) override;
  void MouseUp(const MouseEvent& event) override;
  void KeyDown(int keyCode, int shift) override;

 protected:
  struct Areas {
    int count = 0;
    SearchOrder order = SearchOrder::Ascending;
    // Where the pressed area is kept when other windows read it (the bar's
    // gGroupHit, the column's gAppHit); a dialog keeps its own.
    int* pressed = nullptr;
    bool closesOnEscape = true;
  };
  DrawnWindow(Platform& platform, const Areas& areas);

  // The window's load handler; false refuses the opening.
  virtual bool OnLoad() = 0;
  // The action of a release over the area that was pressed.
  virtual void AreaReleased(int area, const MouseEvent& release) = 0;
  // Checked before every press: true refuses it (after a beep, say).
  virtual bool RefusesPress() { return false; }
  // Checked for each area under a press: true passes over it, so that an
  // area further on in the search may take the press. Releases ignore it.
  virtual bool RefusesArea(int /*area*/) { return false; }
  // The window has closed for good.
  virtual void OnUnload() {}

  int Pressed() const { return press_.Pressed(); }

  // The program's guide, on F1 in any window and the page list's "？"; a
  // guide that cannot be shown is told in a message box.
  void OpenHelp();

  // The program's own panels: borderless, out of the task bar, face grey.
  // The caption is never seen; it names the window to window managers and
  // tools.
  void SetUpPanel(const QString& caption);

  Platform& platform_;
  std::unique_ptr<Form> form_;
  HitTable hits_;

 private:
  enum class Life { New, Loaded, Unloaded };

  int ownPressed_ = 0;
  PressRelease press_;
  bool closesOnEscape_;
  Life life_ = Life::New;
};

}  // namespace qx
