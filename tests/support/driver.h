#pragma once

// Sends real mouse and key events to a form's window, as a user would.

#include <Qt>

#include "platform/form.h"

class QWidget;
class QMimeData;

namespace qx::test {

QWidget* WidgetOf(Form& form);

void Press(Form& form, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Release(Form& form, int x, int y, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void Click(Form& form, int x, int y, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void MoveTo(Form& form, int x, int y);
// A move handed to the form's window itself, whatever window lies at that
// place of the screen, and also when the pointer is already there.
void MoveOver(Form& form, int x, int y);
void KeyDown(Form& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Drags the data over the form's window and drops it at (x, y), as another
// window of this program or another program would. True when it was taken.
bool Drop(Form& form, int x, int y, const QMimeData& data);
// The surface pixel at (x, y) as &HBBGGRR.
Colour PixelAt(Form& form, int x, int y);

}  // namespace qx::test
