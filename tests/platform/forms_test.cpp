#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/fake/fakes.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/qt_form.h"
#include "support/driver.h"

namespace qx::test {
namespace {

struct RecordingEvents : FormEvents {
  bool QueryUnload() override {
    ++queries;
    return allowClose;
  }
  void Unloaded() override { ++unloads; }
  void MouseDown(const MouseEvent& e) override { downs.push_back(e); }
  void MouseUp(const MouseEvent& e) override { ups.push_back(e); }
  void KeyDown(int code, int shift) override {
    keys.push_back({code, shift});
    if (code == kKeyEscape && form) form->Unload();
  }
  Form* form = nullptr;
  bool allowClose = true;
  int queries = 0;
  int unloads = 0;
  std::vector<MouseEvent> downs, ups;
  std::vector<std::pair<int, int>> keys;
};

class FormsTest : public ::testing::Test {
 protected:
  FakeScreen screen;
  QtDesktop desktop{screen};
  RecordingEvents events;
  std::unique_ptr<Form> form = desktop.CreateForm(events);
  void SetUp() override { events.form = form.get(); }
};

TEST_F(FormsTest, PlacesInTwipsAndPaintsInPixels) {
  form->Move(2940, 0, 632 * 15, 20 * 15);
  form->Show();
  EXPECT_EQ(WidgetOf(*form)->geometry(), QRect(196, 0, 632, 20));
  EXPECT_EQ(form->Canvas().Width(), 632);
  EXPECT_EQ(form->Canvas().Height(), 20);
  screen.twipsX = 12;  // 120 DPI
  form->Move(1200, 24, 1206, 300);
  EXPECT_EQ(WidgetOf(*form)->geometry(), QRect(100, 2, 101, 20));  // 100.5 rounds up
}

TEST_F(FormsTest, MouseEventsCarryButtonAndShiftState) {
  form->Move(0, 0, 1500, 1500);
  form->Show();
  Press(*form, 5, 7, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
  Release(*form, 6, 8, Qt::RightButton, Qt::ShiftModifier);
  ASSERT_EQ(events.downs.size(), 1u);
  EXPECT_EQ(events.downs[0].button, kRightButton);
  EXPECT_EQ(events.downs[0].shift, kShiftMask | kCtrlMask);
  EXPECT_EQ(events.downs[0].x, 5);
  EXPECT_EQ(events.downs[0].y, 7);
  ASSERT_EQ(events.ups.size(), 1u);
  EXPECT_EQ(events.ups[0].shift, kShiftMask);
  EXPECT_EQ(events.ups[0].x, 6);
}

TEST_F(FormsTest, ShowModalReturnsWhenTheFormUnloads) {
  form->Move(0, 0, 1500, 1500);
  QTimer::singleShot(0, [&] { KeyDown(*form, Qt::Key_Escape); });
  form->ShowModal();
  EXPECT_FALSE(form->IsLoaded());
  EXPECT_FALSE(form->IsVisible());
  EXPECT_EQ(events.unloads, 1);
}

TEST_F(FormsTest, KeyPreviewSeesKeysBeforeTheTextBox) {
  form->Move(0, 0, 3000, 1500);
  TextBox& box = form->AddTextBox(2, 2, 100, 21);
  form->SetKeyPreview(true);
  form->Show();
  QApplication::setActiveWindow(WidgetOf(*form));
  box.SetFocus();
  KeyDown(*form, Qt::Key_A);
  EXPECT_EQ(box.Text(), "a");
  ASSERT_EQ(events.keys.size(), 1u);
  EXPECT_EQ(events.keys[0].first, 'A');
  KeyDown(*form, Qt::Key_Escape);
  EXPECT_FALSE(form->IsLoaded());
}

TEST_F(FormsTest, WindowManagerCloseAsksTheWindowFirst) {
  form->Move(0, 0, 1500, 1500);
  form->Show();
  events.allowClose = false;
  WidgetOf(*form)->close();
  EXPECT_TRUE(form->IsLoaded());
  EXPECT_EQ(events.unloads, 0);
  events.allowClose = true;
  WidgetOf(*form)->close();
  EXPECT_FALSE(form->IsLoaded());
  EXPECT_EQ(events.queries, 2);
  EXPECT_EQ(events.unloads, 1);
}

TEST_F(FormsTest, FormCanBeDroppedFromInsideItsOwnHandler) {
  struct SelfDropping : FormEvents {
    std::unique_ptr<Form>* owner = nullptr;
    void MouseUp(const MouseEvent&) override { owner->reset(); }
  } dropper;
  std::unique_ptr<Form> own = desktop.CreateForm(dropper);
  dropper.owner = &own;
  own->Move(0, 0, 1500, 1500);
  own->Show();
  QWidget* widget = WidgetOf(*own);
  Press(*own, 3, 3);
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(own, nullptr);
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// Where the window system keeps a window is where it is: a window manager
// that keeps it off a panel's edge moves everything placed from it.
TEST(FormsPlacement, AWindowIsWhereTheWindowSystemReportsIt) {
  FakeScreen screen;
  QtDesktop desktop{screen};
  FormEvents events;
  auto form = desktop.CreateForm(events);
  form->Move(2937, 300, 9480, 300);
  form->Show();
  // At the pixel it was given it keeps the twips it was given.
  EXPECT_EQ(WidgetOf(*form)->pos(), QPoint(196, 20));
  EXPECT_EQ(form->Left(), 2937);
  EXPECT_EQ(form->Top(), 300);
  WidgetOf(*form)->windowHandle()->setPosition(201, 36);
  QCoreApplication::processEvents();
  EXPECT_EQ(form->Left(), 201 * 15);
  EXPECT_EQ(form->Top(), 36 * 15);
  EXPECT_EQ(form->Width(), 9480);
  // Raised or put back among the normal windows, it stays there.
  form->SetTopmost(true);
  form->SetTopmost(false);
  EXPECT_EQ(WidgetOf(*form)->pos(), QPoint(201, 36));
}

}  // namespace
}  // namespace qx::test

namespace qx::test {
namespace {

// Stay-on-top switches on the window that is there: a new native window
// would be mapped anew, and a window manager starting up can lose it.
TEST(FormsStacking, StayOnTopKeepsTheNativeWindow) {
  FakeScreen screen;
  QtDesktop desktop{screen};
  FormEvents events;
  auto form = desktop.CreateForm(events);
  form->SetBorderStyle(BorderStyle::None);
  form->SetShowInTaskbar(false);
  form->Move(2940, 0, 9480, 300);
  form->Show();
  QWidget* widget = WidgetOf(*form);
  const WId native = widget->winId();
  for (bool on : {true, true, false, true, false, false}) {
    form->SetTopmost(on);
    EXPECT_EQ(widget->winId(), native);
    EXPECT_EQ(widget->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(form->IsVisible());
  }
  // A hidden window called back keeps it too.
  form->Hide();
  form->SetTopmost(true);
  EXPECT_EQ(widget->winId(), native);
  EXPECT_TRUE(form->IsVisible());
}

// The size of a window is what it was given, whatever frame the window
// manager or a compositor puts around it.
TEST(FormsPlacement, SizeIsTheClientSizeThatWasSet) {
  FakeScreen screen;
  QtDesktop desktop{screen};
  FormEvents events;
  for (BorderStyle style : {BorderStyle::None, BorderStyle::FixedDialog}) {
    auto form = desktop.CreateForm(events);
    form->SetBorderStyle(style);
    form->SetClientSize(4920, 825);
    form->Show();
    EXPECT_EQ(form->Width(), 4920);
    EXPECT_EQ(form->Height(), 825);
    form->Move(300, 300, form->Width(), form->Height());
    EXPECT_EQ(WidgetOf(*form)->size(), QSize(328, 55));
    EXPECT_EQ(form->Height(), 825);
  }
}

// Text that an input method shows as converted but not yet handed over is
// taken as typed by a press on the window's drawn face.
TEST(FormsInput, APressTakesTheTextStillBeingConverted) {
  FakeScreen screen;
  QtDesktop desktop{screen};
  struct Reader : FormEvents {
    TextBox* box = nullptr;
    QString seen;
    void MouseDown(const MouseEvent&) override { seen = box->Text(); }
  } reader;
  auto form = desktop.CreateForm(reader);
  form->Move(0, 0, 6000, 1500);
  TextBox& box = form->AddTextBox(2, 2, 200, 21);
  reader.box = &box;
  form->Show();
  QApplication::setActiveWindow(WidgetOf(*form));
  box.SetText(QStringLiteral("テスト"));
  box.SetFocus();
  QInputMethodEvent converting(QStringLiteral("新しい"), {});
  QCoreApplication::sendEvent(QApplication::focusWidget(), &converting);
  EXPECT_EQ(box.Text(), QStringLiteral("テスト"));
  Press(*form, 300, 50);
  EXPECT_EQ(reader.seen, QStringLiteral("テスト新しい"));
  EXPECT_EQ(box.Text(), QStringLiteral("テスト新しい"));
  // Nothing is taken twice.
  Press(*form, 300, 50);
  EXPECT_EQ(box.Text(), QStringLiteral("テスト新しい"));
}

}  // namespace
}  // namespace qx::test
