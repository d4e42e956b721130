#pragma once

#include <QString>
#include <QStringList>

namespace qx {

class Form;

// Message box styles and answers.
inline constexpr int kMbOk = 0;
inline constexpr int kMbStop = 16;           // OK with the stop icon
inline constexpr int kMbYesNoQuestion = 36;  // Yes and No with the question icon
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The title of the program's message boxes.
inline const QString kMessageTitle = QStringLiteral("QX ﾎﾟﾘﾈｯｸｽﾀｰﾙ");

// The file-open dialog record, kept for the program's life.
struct OpenFileRecord {
  QString title;
  QString initialDir;
  QStringList filter;  // display text and pattern, pair after pair
  QString file;        // the chosen path on return
};

// Modal dialogs and the bell.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows a modal message box; returns the answer (kAnswerOk, kAnswerYes, kAnswerNo).
  virtual int MsgBox(const QString& text, int style, const QString& title) = 0;
  virtual void Beep() = 0;

  // Shows the file-open dialog over owner; an existing file only, a link
  // returned as itself. Returns false when cancelled or failed; otherwise
  // record.file holds the full chosen path.
  virtual bool GetOpenFileName(OpenFileRecord& record, Form* owner) = 0;
};

}  // namespace qx
