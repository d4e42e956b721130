// Registering a file or folder dropped on a row of the mini launcher.
#include <sys/stat.h>

#include "minilauncher/app_records.h"
#include "minilauncher/form_app.h"
#include "profile/ini_store.h"
#include "profile/schema.h"

namespace qx {
namespace {

// The names the filer gives the drags from its lists.
const QString kFromFileList = QStringLiteral("File1");
const QString kFromDirList = QStringLiteral("Dir1");

// The characters before the first "."; a name without one is its own title.
QString TitleOfDroppedFile(const QString& file) {
  const qsizetype dot = file.indexOf(QLatin1Char('.'));
  return dot < 0 ? file : file.left(dot);
}

// A profile line cannot hold a line break.
bool FitsAProfileLine(const QString& path) {
  return !path.contains(QLatin1Char('\n')) && !path.contains(QLatin1Char('\r'));
}

// The question before overwriting can stay open for long; what was dropped
// may be gone by the answer.
bool StillThere(const QString& path) {
  struct stat status {};
  return stat(path.toLocal8Bit().constData(), &status) == 0;
}

bool IsDesktopEntry(const QString& path) {
  return path.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

}  // namespace

void FormApp::RefuseLineBreak() {
  Tell(QStringLiteral("改行を含む名前は") + QLatin1Char('\n') + QStringLiteral("登録できません"),
       kMbStop);
}

void FormApp::RefuseGone() {
  Tell(QStringLiteral("ﾌｧｲﾙかﾌｫﾙﾀﾞがなくなったため") + QLatin1Char('\n') +
           QStringLiteral("登録できません"),
       kMbStop);
}

void FormApp::DragDrop(const DropEvent& drop) {
  const int area = FindHitArea(hits_, drop.x, drop.y, SearchOrder::Ascending);
  if (area < 1 || area > kMiniLauncherRows) return;
  state_.gAppHit = area;
  if (state_.gTool == kToolKey) {
    ShowToolsRefusal();
  } else if (drop.source == kFromFileList || drop.source == kFromDirList) {
    DropFromFiler(drop.source);
  } else {
    DropFromOtherProgram(drop);
  }
  state_.gAppHit = 0;
  form_->Refresh();
}

// A row with a title is overwritten only after the user agreed.
bool FormApp::MayOverwrite() {
  const int k = state_.gAppHit + state_.gAppTop - 1;
  if (ReadIni(OpenGroupSection(state_), AppKey(kAppName, k), state_.gGpIni).isEmpty()) return true;
  const int answer = Tell(QStringLiteral("既に登録されてますが") + QLatin1Char('\n') +
                              QStringLiteral("上書きしますか？"),
                          kMbYesNoQuestion);
  return answer == kAnswerYes;
}

// The dragged item is read back from the filer's lists as they are now.
void FormApp::DropFromFiler(const QString& source) {
  const FileList* files = state_.gFilerFile1;
  const DirList* folders = state_.gFilerDir1;
  if (files == nullptr || folders == nullptr) return;
  const bool fromFiles = state_.gDragFromDir == 0 && source == kFromFileList;
  const bool fromFolders = state_.gDragFromDir == 1 && source == kFromDirList;
  if (!fromFiles && !fromFolders) return;
  if (!MayOverwrite()) return;
  if (fromFiles) {
    QString folder = files->Path();
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    const QString file = files->FileName();
    if (file.isEmpty()) return;
    if (!FitsAProfileLine(folder + file)) return RefuseLineBreak();
    if (!StillThere(folder + QLatin1Char('/') + file)) return RefuseGone();
    StoreDroppedFile(folder, file, TitleOfDropped(folder, file));
    return;
  }
  const QString path = folders->List(folders->ListIndex());
  if (!FitsAProfileLine(path)) return RefuseLineBreak();
  if (!StillThere(path)) return RefuseGone();
  StoreAppEntry(platform_, state_, form_->Canvas(), path, path, path);
}

// One local file or folder, as if it came from the filer.
void FormApp::DropFromOtherProgram(const DropEvent& drop) {
  if (drop.files.size() == 1 && drop.files.front().nameNotText) {
    Tell(QStringLiteral("ﾌｧｲﾙ名に文字として読めない部分があり") + QLatin1Char('\n') +
             QStringLiteral("設定ﾌｧｲﾙに保存できません"),
         kMbStop);
    return;
  }
  if (drop.files.size() != 1 || drop.files.front().path.isEmpty()) {
    Tell(QStringLiteral("登録できるのは、このｺﾝﾋﾟｭｰﾀにある") + QLatin1Char('\n') +
             QStringLiteral("ﾌｧｲﾙかﾌｫﾙﾀﾞ1つだけです"),
         kMbStop);
    return;
  }
  const DroppedFile& dropped = drop.files.front();
  if (!FitsAProfileLine(dropped.path)) return RefuseLineBreak();
  if (!MayOverwrite()) return;
  if (!StillThere(dropped.path)) return RefuseGone();
  if (dropped.isFolder) {
    StoreAppEntry(platform_, state_, form_->Canvas(), dropped.path, dropped.path, dropped.path);
    return;
  }
  const qsizetype slash = dropped.path.lastIndexOf(QLatin1Char('/'));
  const QString folder = dropped.path.left(slash);
  const QString file = dropped.path.mid(slash + 1);
  StoreDroppedFile(folder, file, TitleOfDropped(folder, file));
}

// A desktop entry takes the name it shows its user (the Japanese one where
// it has one); any other file the characters before its first ".".
QString FormApp::TitleOfDropped(const QString& folder, const QString& file) {
  if (IsDesktopEntry(file)) {
    const QString shown = platform_.desktop.DesktopEntryTitle(folder + QLatin1Char('/') + file);
    if (!shown.isEmpty()) return shown;
  }
  return TitleOfDroppedFile(file);
}

void FormApp::StoreDroppedFile(const QString& folder, const QString& file, const QString& title) {
  StoreAppEntry(platform_, state_, form_->Canvas(), title, folder + QLatin1Char('/') + file,
                folder);
}

}  // namespace qx
