/*
 * Turns a form and a position in its window into Qt events for the widget behind it. The input
 * helpers reach that widget through WidgetOf, while PixelAt reads the form's canvas and sends
 * nothing. MoveOver and Drop build their events by hand and deliver them at once; the rest leave
 * that to QTest.
 */
#include "support/driver.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "platform/qt/qt_form.h"

namespace qx::test {

// Null for a form that is not a QtForm, so the input helpers need one that is.
QWidget* WidgetOf(Form& form) {
  QtForm* qtForm = AsQtForm(form);
  return qtForm ? qtForm->Widget() : nullptr;
}

void Press(Form& form, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(WidgetOf(form), button, modifiers, QPoint(x, y));
}

void Release(Form& form, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  QTest::mouseRelease(WidgetOf(form), button, modifiers, QPoint(x, y));
}

void Click(Form& form, int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
  Press(form, x, y, button, modifiers);
  Release(form, x, y, button, modifiers);
}

void MoveTo(Form& form, int x, int y) { QTest::mouseMove(WidgetOf(form), QPoint(x, y)); }

void MoveOver(Form& form, int x, int y) {
  QWidget* widget = WidgetOf(form);
  const QPointF local(x, y);
  QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

void KeyDown(Form& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = WidgetOf(form);
  // Keys go to the child holding the window's focus, such as a text field, or else to the window
  // itself.
  if (QWidget* focus = target->focusWidget()) target = focus;
  QTest::keyClick(target, key, modifiers);
}

bool Drop(Form& form, int x, int y, const QMimeData& data) {
  QWidget* target = WidgetOf(form);
  const QPoint at(x, y);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  // Qt drops nothing on a widget that ignored the drag's entry, so a refusal ends here.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                  Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  // The window handles a drop once it is over.
  QCoreApplication::sendPostedEvents();
  return drop.isAccepted();
}

Colour PixelAt(Form& form, int x, int y) { return form.Canvas().Pixel(x, y); }

}  // namespace qx::test
