#pragma once

class QApplication;

namespace qx {

// Once per program, after the application object exists: Japanese texts on
// Qt's own buttons, the font faces the windows name mapped to installed ones.
void PrepareApplication(QApplication& app);

}  // namespace qx
