/*
 * Provides the combo box, drive, folder and file lists of a QtForm, and the dropping of files or
 * list entries on its window. The Add methods build a control around a Qt widget and keep it in
 * lists_, so the references they return stay good while the form holds them. Mount data becomes
 * drive roots, and folders are read through ReadFolder and read again after a watched change. A
 * drag carries its list's name and, where there is one, a file path; DropFilter checks the name
 * against LiveListNames and passes the drop to the form's events from the event loop.
 */
#include "platform/qt/qt_lists.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QStringListModel>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/qt/qt_form.h"

namespace qx {
namespace {

// File systems that hold no files of the user's.
const QSet<QString>& PseudoFileSystems() {
  // Built on the first call and shared by later ones. DriveRootsOf compares the type field of a
  // mount line with these names, case included.
  static const QSet<QString> types{
      "proc",      "sysfs",           "cgroup",      "cgroup2",    "devtmpfs",
      "devpts",    "securityfs",      "debugfs",     "tracefs",    "mqueue",
      "hugetlbfs", "pstore",          "bpf",         "configfs",   "fusectl",
      "autofs",    "binfmt_misc",     "efivarfs",    "rpc_pipefs", "nsfs",
      "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "ramfs",      "squashfs"};
  return types;
}

bool UnderRuntimeFolder(const QString& root) {
  for (const char* folder : {"/proc", "/sys", "/dev", "/run", "/var/run", "/var/lock"}) {
    const QString base = QString::fromLatin1(folder);
    // The slash is added before the prefix test so that only whole path steps count: /dev/shm is
    // under /dev, but /devices is not.
    if (root == base || root.startsWith(base + QLatin1Char('/'))) return true;
  }
  return false;
}

// Mount points write a space, a tab, a line feed and a backslash as octal escapes.
QString UnescapeMountField(const QByteArray& field) {
  // Bytes are gathered first and decoded as a file name at the end, because one character of a
  // name may take several bytes.
  QByteArray out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    // An escape is a backslash and three octal digits, so three more bytes must follow. For
    // My\040Disk, 040 in octal is 32, a space, and the result is "My Disk". A backslash without
    // three such digits after it is kept as it stands.
    if (field[i] == '\\' && i + 3 < field.size()) {
      bool ok = false;
      const int code = field.mid(i + 1, 3).toInt(&ok, 8);
      if (ok) {
        out.append(static_cast<char>(code));
        i += 3;
        continue;
      }
    }
    out.append(field[i]);
  }
  return QFile::decodeName(out);
}

QString SystemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Whether the folder can be listed; the system's description when not.
bool CanOpenFolder(const QString& path, QString* error) {
  DIR* folder = ::opendir(QFile::encodeName(path).constData());
  if (folder == nullptr) {
    if (error) *error = SystemError(errno);
    return false;
  }
  ::closedir(folder);
  return true;
}

// Yields the empty text for the root, which is what ends the walk up in QtDirList::Fill.
// /home/docs gives /home, and /home gives / because its only slash is at position 0.
QString ParentOf(const QString& path) {
  if (path == QLatin1String("/")) return {};
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// The root already ends in a slash, so / and etc give /etc, not //etc. An empty name gives the
// folder with a closing slash, which ReadFolder uses as its prefix.
QString ChildPath(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool LessIgnoringCase(const QString& a, const QString& b) {
  const int byCase = QString::compare(a, b, Qt::CaseInsensitive);
  // Names that differ in case alone are ordered by their character codes, so README comes before
  // readme. Without this they would count as equal, and std::sort could place them either way from
  // one reading to the next.
  return byCase != 0 ? byCase < 0 : a < b;
}

struct FolderEntry {
  QString name;
  bool isFolder = false;
  bool isProgram = false;
};

// Every entry of the folder but "." and "..", sorted by name without regard
// to case. Whether a file is a program is asked of the file system only when
// modes are wanted; the folder list needs to know folders alone.
std::vector<FolderEntry> ReadFolder(const QString& path, bool modes) {
  std::vector<FolderEntry> entries;
  DIR* folder = ::opendir(QFile::encodeName(path).constData());
  // A folder that cannot be opened gives an empty list and no error; callers that need the reason
  // ask CanOpenFolder first.
  if (folder == nullptr) return entries;
  const QByteArray base = QFile::encodeName(ChildPath(path, QString()));
  while (const dirent* entry = ::readdir(folder)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    FolderEntry item;
    item.name = QFile::decodeName(name);
    // The directory entry itself settles the type of plain files and folders, which saves a stat
    // call for each. Links, and entries whose type the file system does not report, still have to
    // be looked up.
    const bool known = entry->d_type == DT_DIR || entry->d_type == DT_REG;
    if (known && !modes) {
      item.isFolder = entry->d_type == DT_DIR;
    } else {
      struct stat info {};
      const QByteArray full = base + name;
      // stat follows a link, so a link to a folder is listed as a folder. When the target is
      // missing, lstat describes the link itself, and the entry stays in the list as neither
      // folder nor program. An entry that both calls fail on, such as one deleted meanwhile, is
      // left out.
      if (::stat(full.constData(), &info) != 0 && ::lstat(full.constData(), &info) != 0) continue;
      item.isFolder = S_ISDIR(info.st_mode);
      item.isProgram = S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH));
    }
    entries.push_back(std::move(item));
  }
  ::closedir(folder);
  std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return LessIgnoringCase(a.name, b.name);
  });
  return entries;
}

// A folder that keeps changing (a download being written) is read again once
// the changes pause, not at every one of them.
void WatchCoalesced(QFileSystemWatcher& watcher, QTimer& refresh, std::function<void()> reread) {
  // Each change starts the timer afresh. Changes at 0, 100 and 200 ms lead to a single reading at
  // 350 ms, and changes that keep coming less than 150 ms apart put it off further. The timer is
  // held by reference, so it has to live as long as the watcher can signal.
  constexpr int kPauseMs = 150;
  refresh.setSingleShot(true);
  refresh.setInterval(kPauseMs);
  QObject::connect(&refresh, &QTimer::timeout, std::move(reread));
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged,
                   [&refresh] { refresh.start(); });
}

QFont FontOf(const FontSpec& wanted) {
  QFont font(wanted.face);
  font.setPointSizeF(wanted.pointSize);
  font.setItalic(wanted.italic);
  font.setBold(wanted.bold);
  return font;
}

// The 32 × 32 drag pictures: a folder, or a sheet with a turned corner.
QPixmap DragPicture(bool folder) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  if (folder) {
    painter.setBrush(QColor(0xFF, 0xE0, 0x80));
    painter.drawRect(2, 9, 27, 19);
    painter.drawRect(2, 5, 11, 4);
  } else {
    painter.setBrush(Qt::white);
    painter.drawPolygon(
        QPolygon({QPoint(6, 2), QPoint(20, 2), QPoint(26, 8), QPoint(26, 29), QPoint(6, 29)}));
    painter.drawLine(20, 2, 20, 8);
    painter.drawLine(20, 8, 26, 8);
  }
  return picture;
}

// Starts a drag of its list's selected item once the pointer has moved with a
// button held; a press reports its button first. A left press selects the
// entry under the pointer as any click does; other buttons keep the selection.
// The names of the lists that exist now. A drag that names any other list
// does not come from one of them: another program made it.
std::multiset<QString>& LiveListNames() {
  // A multiset, because two lists may bear the same name: when one of them goes, the name must
  // stay known for the other.
  static std::multiset<QString> names;
  return names;
}

// Adds dragging to a Qt list class, here QListWidget or QListView. Qt's own item dragging is
// switched off, and the press, move and release handlers decide when StartDrag runs. The name is
// registered for the lifetime of the widget, which is what lets DropFilter recognise its drags.
template <typename Base>
class DragList : public Base {
 public:
  DragList(QWidget* parent, QString name, bool folder)
      : Base(parent), name_(std::move(name)), folder_(folder) {
    LiveListNames().insert(name_);
    this->setDragEnabled(false);
    this->setSelectionMode(QAbstractItemView::SingleSelection);
    this->setEditTriggers(QAbstractItemView::NoEditTriggers);
  }
  // Erases through find to remove one copy of the name; erasing by value would also remove the
  // copies of other lists with that name.
  ~DragList() override { LiveListNames().erase(LiveListNames().find(name_)); }
  DragList(const DragList&) = delete;
  DragList& operator=(const DragList&) = delete;
  // Points at the owning control's handler rather than copying it, so a handler set or replaced
  // later is the one called. The owner must keep it in place while the widget can receive presses.
  ListPressed* onPress = nullptr;
  // Asked when a drag starts, so it gives the entry selected at that moment. An empty result means
  // the drag carries the list's name without a file.
  std::function<QString()> draggedPath;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    pressAt_ = event->position().toPoint();
    pressed_ = true;
    // The base class goes first so that the handler called below already finds the new entry
    // selected. Other buttons do not reach it and leave the selection alone.
    if (event->button() == Qt::LeftButton) Base::mousePressEvent(event);
    // Any button other than left and right is reported as the middle one.
    const int button = event->button() == Qt::LeftButton    ? kLeftButton
                       : event->button() == Qt::RightButton ? kRightButton
                                                            : kMiddleButton;
    if (onPress && *onPress) (*onPress)(button);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (!pressed_ || event->buttons() == Qt::NoButton) return;
    // Small movements during a click are not a drag. With a drag distance of 10, a pointer 6
    // pixels across and 3 down has moved 9 and starts nothing; one pixel more does.
    if ((event->position().toPoint() - pressAt_).manhattanLength() <
        QApplication::startDragDistance()) {
      return;
    }
    // Cleared before the drag, because exec runs until the drop and further moves must not start a
    // second drag. The next press sets it again.
    pressed_ = false;
    StartDrag();
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    pressed_ = false;
    Base::mouseReleaseEvent(event);
  }

 private:
  void StartDrag() {
    auto* data = new QMimeData;
    // The name goes along even when there is no path, so a drag of this kind can still be dropped
    // within the program. DropFilter::ListOf reads it back as UTF-8.
    data->setData(QString::fromLatin1(kListSourceFormat), name_.toUtf8());
    const QString path = draggedPath ? draggedPath() : QString();
    if (!path.isEmpty()) data->setUrls({QUrl::fromLocalFile(path)});
    // The drag takes over the mime data, and Qt disposes of the drag object once it has ended, so
    // neither is deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(DragPicture(folder_));
    drag->setHotSpot(QPoint(16, 16));
    drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
  }

  QString name_;
  bool folder_;
  QPoint pressAt_;
  bool pressed_ = false;
};

// An editable combo box whose text may be something other than its items. NoInsert keeps typed
// text from being added to the list when Enter is pressed.
class QtComboBox : public ComboBox {
 public:
  QtComboBox(QWidget* parent, const QFont& font) : box_(new QComboBox(parent)) {
    box_->setEditable(true);
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setFont(font);
    QObject::connect(box_, &QComboBox::editTextChanged, [this] {
      if (onChange) onChange();
    });
  }
  void AddItem(const QString& text) override { box_->addItem(text); }
  void SetListIndex(int index) override {
    box_->setCurrentIndex(index);
    // Choosing the index that is already current changes nothing in Qt, so text typed over the
    // item would stay. Setting the text as well brings the item's own text back; an index without
    // an item clears it.
    box_->setEditText(box_->itemText(index));
  }
  QString Text() const override { return box_->currentText(); }
  void SetText(const QString& text) override { box_->setEditText(text); }
  QComboBox* Widget() const { return box_; }

 private:
  QPointer<QComboBox> box_;
};

class QtDriveList : public DriveList {
 public:
  QtDriveList(QWidget* parent, const QFont& font) : box_(new QComboBox(parent)) {
    box_->setFont(font);
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    QStringList roots;
    if (mounts.open(QIODevice::ReadOnly)) roots = DriveRootsOf(mounts.readAll());
    // When the mounts cannot be read or name no usable root, the list still offers /, so it is
    // never empty.
    if (roots.isEmpty()) roots << QStringLiteral("/");
    box_->addItems(roots);
    // Connected after the list is filled, so the first selection made by filling it is not
    // reported as a change.
    QObject::connect(box_, &QComboBox::currentIndexChanged, [this] {
      if (onChange) onChange();
    });
  }
  QStringList Drives() const override {
    QStringList drives;
    for (int i = 0; i < box_->count(); ++i) drives << box_->itemText(i);
    return drives;
  }
  QString Drive() const override { return box_->currentText(); }
  QWidget* Widget() const { return box_; }
  void SetDrive(const QString& root) override {
    // A root that is not listed, such as one mounted after the list was built, is added at the end
    // and then chosen. onChange follows only if the current index really changes.
    int index = box_->findText(root);
    if (index < 0) {
      box_->addItem(root);
      index = box_->count() - 1;
    }
    box_->setCurrentIndex(index);
  }

 private:
  QPointer<QComboBox> box_;
};

// The folder that holds path; the root for the root.
QString FolderOfDrive(const QString& path) { return path.isEmpty() ? QStringLiteral("/") : path; }

// Shows the way from the root down to the open folder, then its subfolders. Each row keeps its
// full path as user data, since the label is only an indented name. Callers' indexes count from
// the first subfolder, and ancestors_ converts them to rows.
class QtDirList : public DirList {
 public:
  QtDirList(QWidget* parent, const QString& name, const QFont& font)
      : list_(new DragList<QListWidget>(parent, name, true)) {
    list_->setFont(font);
    list_->onPress = &onPress;
    list_->draggedPath = [this] { return List(ListIndex()); };
    QObject::connect(list_, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
      QString error;
      // The path is copied out before SetPath, because Fill clears the list and deletes the
      // clicked item.
      const QString path = item->data(Qt::UserRole).toString();
      if (!SetPath(path, &error) && onOpenFailed) onOpenFailed(error);
    });
    WatchCoalesced(watcher_, refresh_, [this] { Fill(); });
    // A current folder that is gone has no path; the list then opens
    // nothing, rather than the root, and its window says why.
    QString error;
    const QString current = QDir::currentPath();
    if (!current.isEmpty()) SetPath(current, &error);
  }

  QString Path() const override { return path_; }

  bool SetPath(const QString& wanted, QString* error) override {
    // A relative path is taken from the open folder, or from the current directory while none is
    // open; an empty one stands for the root. With /home/docs open, ".." becomes /home.
    const QString path = QDir::cleanPath(QDir(path_).absoluteFilePath(FolderOfDrive(wanted)));
    // Tested before anything is changed, so a failure leaves the list, the path and the watch as
    // they were.
    if (!CanOpenFolder(path, error)) return false;
    const bool changed = path != path_;
    if (!path_.isEmpty()) watcher_.removePath(path_);
    path_ = path;
    watcher_.addPath(path_);
    Fill();
    // Called last, so the handler finds the new path and rows in place. Opening the folder that is
    // already open reads it again without reporting a change.
    if (changed && onChange) onChange();
    return true;
  }

  // With /home/docs open, ancestors_ is 3: row 3, the first subfolder, has index 0, the open
  // folder in row 2 has -1, and /home has -2. Negative indexes are therefore valid in List as
  // well.
  int ListIndex() const override { return list_->currentRow() - ancestors_; }
  int ListCount() const override { return list_->count() - ancestors_; }
  QString List(int index) const override {
    const QListWidgetItem* item = list_->item(index + ancestors_);
    return item ? item->data(Qt::UserRole).toString() : QString();
  }

  QWidget* Widget() const { return list_; }

 private:
  // The root, the parents and the open folder, each a step further in, then
  // the subfolders; the open folder is highlighted.
  void Fill() {
    // A refresh of the same folder keeps the highlighted entry; a newly
    // opened folder is highlighted itself.
    const bool refresh = shownPath_ == path_;
    shownPath_ = path_;
    // Read before the list is cleared, which deletes the items. The path is kept rather than the
    // row, because rows shift when subfolders come or go.
    const QString kept = refresh && list_->currentItem()
                             ? list_->currentItem()->data(Qt::UserRole).toString()
                             : QString();
    QStringList chain;
    for (QString folder = path_; !folder.isEmpty(); folder = ParentOf(folder))
      chain.prepend(folder);
    list_->clear();
    ancestors_ = static_cast<int>(chain.size());
    for (int depth = 0; depth < ancestors_; ++depth) {
      const QString& folder = chain[depth];
      // The root has no name after its slash and is shown whole; deeper folders show their last
      // step, indented two spaces for each level.
      const QString label = depth == 0 ? folder : folder.mid(folder.lastIndexOf('/') + 1);
      Add(QString(depth * 2, QLatin1Char(' ')) + label, folder);
    }
    const QString indent(ancestors_ * 2, QLatin1Char(' '));
    for (const FolderEntry& entry : ReadFolder(path_, false)) {
      if (entry.isFolder) Add(indent + entry.name, ChildPath(path_, entry.name));
    }
    // The open folder is the last of the chain, so this is the row to fall back on when there is
    // no entry to keep or it has disappeared.
    int row = ancestors_ - 1;
    for (int i = 0; i < list_->count(); ++i) {
      if (!kept.isEmpty() && list_->item(i)->data(Qt::UserRole).toString() == kept) row = i;
    }
    list_->setCurrentRow(row);
  }

  void Add(const QString& label, const QString& path) {
    auto* item = new QListWidgetItem(label, list_);
    item->setData(Qt::UserRole, path);
  }

  QPointer<DragList<QListWidget>> list_;
  QFileSystemWatcher watcher_;
  QTimer refresh_;
  QString path_;
  QString shownPath_;
  int ancestors_ = 0;
};

// Keeps the folder's entries in entries_ and shows those that match the pattern. Reread fetches
// them from disk; a new pattern only filters them again through Show.
class QtFileList : public FileList {
 public:
  QtFileList(QWidget* parent, const QString& name, const QFont& font)
      : list_(new DragList<QListView>(parent, name, false)), model_(new QStringListModel(list_)) {
    list_->setFont(font);
    list_->setUniformItemSizes(true);
    list_->setModel(model_);
    list_->onPress = &onPress;
    // The view gives a bare file name, so the folder is put in front. No selected file gives an
    // empty path, not the path of the folder.
    list_->draggedPath = [this] {
      const QString file = FileName();
      return file.isEmpty() ? QString() : ChildPath(path_, file);
    };
    QObject::connect(list_, &QListView::doubleClicked, [this] {
      if (onDoubleClick) onDoubleClick();
    });
    WatchCoalesced(watcher_, refresh_, [this] { Reread(); });
  }

  QString Path() const override { return path_; }
  void SetPath(const QString& path) override {
    if (!path_.isEmpty()) watcher_.removePath(path_);
    path_ = path;
    watcher_.addPath(path_);
    Reread();
  }
  QString Pattern() const override { return pattern_; }
  void SetPattern(const QString& pattern) override {
    pattern_ = pattern;
    Show();
  }
  QString FileName() const override {
    const QModelIndex current = list_->currentIndex();
    // A view can have a current entry that is not selected, so both are checked before a name is
    // given.
    return current.isValid() && list_->selectionModel()->isSelected(current)
               ? current.data().toString()
               : QString();
  }
  void SetListIndex(int index) override { list_->setCurrentIndex(model_->index(index)); }
  int ListCount() const override { return model_->rowCount(); }
  QString List(int index) const override { return model_->index(index).data().toString(); }
  QWidget* Widget() const { return list_; }

 private:
  void Reread() {
    // Modes are wanted here because the *.EXE pattern depends on whether a file may be executed.
    entries_ = ReadFolder(path_, true);
    Show();
  }

  // The names that match, keeping the selected one selected when it still shows.
  void Show() {
    // Must be read before the model gets its new names, since that resets the view and loses the
    // selection.
    const QString kept = FileName();
    const FilePattern pattern(pattern_);
    QStringList names;
    names.reserve(static_cast<qsizetype>(entries_.size()));
    for (const FolderEntry& entry : entries_) {
      if (!entry.isFolder && pattern.Matches(entry.name, entry.isProgram)) {
        names << entry.name;
      }
    }
    model_->setStringList(names);
    const qsizetype row = kept.isEmpty() ? -1 : names.indexOf(kept);
    if (row >= 0) list_->setCurrentIndex(model_->index(static_cast<int>(row)));
  }

  QPointer<DragList<QListView>> list_;
  QStringListModel* model_;
  QFileSystemWatcher watcher_;
  QTimer refresh_;
  QString path_;
  QString pattern_ = QStringLiteral("*.*");
  std::vector<FolderEntry> entries_;
};

DroppedFile DroppedFileOf(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  // The fully encoded path is plain ASCII, so Latin-1 loses nothing, and decoding it gives the raw
  // bytes of the name. They are tested before Qt turns them into text: %C3%A9 is valid UTF-8, but
  // %E9 alone is not and sets nameNotText.
  const QByteArray name = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  if (!QUtf8StringView(name).isValidUtf8()) {
    DroppedFile notText;
    notText.nameNotText = true;
    return notText;
  }
  const QFileInfo info(url.toLocalFile());
  if (!info.exists()) return {};
  QString path = QDir::cleanPath(info.absoluteFilePath());
  return {path, info.isDir()};
}

// Hands drags over the window to nothing but the drop handler.
class DropFilter : public QObject {
 public:
  explicit DropFilter(FormWidget* window) : QObject(window), window_(window) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    FormEvents* events = window_ ? window_->Events() : nullptr;
    if (events == nullptr) return false;
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // A drag-enter event is a kind of drag-move event in Qt, so one cast serves both.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (Wanted(*drag->mimeData())) drag->acceptProposedAction();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Wanted(*drop->mimeData())) return true;
        drop->acceptProposedAction();
        DropEvent dropped;
        dropped.source = ListOf(*drop->mimeData());
        for (const QUrl& url : drop->mimeData()->urls()) {
          dropped.urls << url.toString();
          // Added for every URL, with an empty entry for one that is not local or does not exist,
          // so files and urls keep matching positions.
          dropped.files.push_back(DroppedFileOf(url));
        }
        // The position has fractions; rounding down gives the pixel it lies in, so 12.9 becomes
        // 12.
        dropped.x = static_cast<int>(std::floor(drop->position().x()));
        dropped.y = static_cast<int>(std::floor(drop->position().y()));
        // Handled once the drop is over: the handler may ask a question, and
        // the other program waits for the drop to finish.
        QMetaObject::invokeMethod(
            this,
            [window = window_, dropped] {
              // The window may have closed or lost its form by the time this runs, so both are
              // looked up again. If the filter itself has been deleted, Qt drops the queued call.
              if (FormEvents* target = window ? window->Events() : nullptr)
                target->DragDrop(dropped);
            },
            Qt::QueuedConnection);
        return true;
      }
      default:
        return false;
    }
  }

 private:
  // The list of this program a drag came from, or the empty text.
  static QString ListOf(const QMimeData& data) {
    // Data without this format gives an empty name. A name that no living list bears counts as no
    // source, so such a drag is accepted only if it carries URLs.
    const QString name = QString::fromUtf8(data.data(QString::fromLatin1(kListSourceFormat)));
    return LiveListNames().contains(name) ? name : QString();
  }
  static bool Wanted(const QMimeData& data) { return data.hasUrls() || !ListOf(data).isEmpty(); }
  QPointer<FormWidget> window_;
};

}  // namespace

// Takes the mount point and type from the second and third fields of each line. With / on ext4,
// /proc on proc and /media/My\040Disk on vfat, the result is / and /media/My Disk. Text without a
// usable line gives an empty list.
QStringList DriveRootsOf(const QByteArray& mounts) {
  QStringList roots;
  bool hasRoot = false;
  for (const QByteArray& line : mounts.split('\n')) {
    // Splitting at spaces is sound because spaces within a mount point are escaped; they are
    // restored only after the split.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 3) continue;
    const QString root = UnescapeMountField(fields[1]);
    const QString type = QString::fromLatin1(fields[2]);
    if (!root.startsWith(QLatin1Char('/'))) continue;
    // The root is noted before the type test, so it counts whatever its file system, and it is put
    // first at the end wherever it was listed.
    if (root == QLatin1String("/")) {
      hasRoot = true;
      continue;
    }
    if (PseudoFileSystems().contains(type) || UnderRuntimeFolder(root)) continue;
    if (!roots.contains(root)) roots << root;
  }
  if (hasRoot || !roots.isEmpty()) roots.prepend(QStringLiteral("/"));
  return roots;
}

// Compiles each part between semicolons once, so that a whole folder can be tested against it.
// "*.txt; *.ico" gives two parts, the space being trimmed. An empty pattern has no parts and
// matches nothing.
FilePattern::FilePattern(const QString& pattern) {
  for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString one = part.trimmed();
    Part compiled;
    // As a plain wildcard *.* would demand a dot; treated as everything, it also takes a name such
    // as README.
    compiled.everything = one == QLatin1String("*.*") || one == QLatin1String("*");
    compiled.programs = one.compare(QLatin1String("*.EXE"), Qt::CaseInsensitive) == 0;
    compiled.expression = QRegularExpression(QRegularExpression::wildcardToRegularExpression(one),
                                             QRegularExpression::CaseInsensitiveOption);
    parts_.push_back(std::move(compiled));
  }
}

bool FilePattern::Matches(const QString& name, bool isProgram) const {
  for (const Part& part : parts_) {
    if (part.everything) return true;
    // *.EXE stands for programs here: files with an execute permission and .desktop files. A file
    // really named setup.exe still matches through the expression below.
    if (part.programs &&
        (isProgram || name.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive))) {
      return true;
    }
    if (part.expression.isValid() && part.expression.match(name).hasMatch()) return true;
  }
  return false;
}

bool FileMatchesPattern(const QString& pattern, const QString& name, bool isProgram) {
  // Compiles the pattern on each call; for many names, one FilePattern kept and reused is cheaper.
  return FilePattern(pattern).Matches(name, isProgram);
}

QFont QtForm::ControlFont() const { return FontOf(surface_.Font()); }

namespace {
// Places the widget and stores its control without its type. The shared pointer remembers how to
// destroy the real type, and the reference returned stays valid when the vector grows, since only
// the pointers move.
template <typename Control, typename Widget>
Control& Keep(std::vector<std::shared_ptr<void>>& kept, std::shared_ptr<Control> control,
              Widget* widget, int left, int top, int width, int height) {
  widget->setGeometry(left, top, width, height);
  // Qt leaves a child hidden if it is added to a window already on screen, so it is shown
  // explicitly.
  widget->show();
  kept.push_back(control);
  return *control;
}
}  // namespace

ComboBox& QtForm::AddComboBox(int left, int top, int width, int height) {
  auto box = std::make_shared<QtComboBox>(widget_, ControlFont());
  return Keep(lists_, box, box->Widget(), left, top, width, height);
}

DriveList& QtForm::AddDriveList(int left, int top, int width, int height) {
  auto list = std::make_shared<QtDriveList>(widget_, ControlFont());
  return Keep(lists_, list, list->Widget(), left, top, width, height);
}

DirList& QtForm::AddDirList(const QString& name, int left, int top, int width, int height) {
  auto list = std::make_shared<QtDirList>(widget_, name, ControlFont());
  return Keep(lists_, list, list->Widget(), left, top, width, height);
}

FileList& QtForm::AddFileList(const QString& name, int left, int top, int width, int height) {
  auto list = std::make_shared<QtFileList>(widget_, name, ControlFont());
  return Keep(lists_, list, list->Widget(), left, top, width, height);
}

void QtForm::SetDropTarget(bool on) {
  widget_->setAcceptDrops(on);
  static const char* const kFilterName = "qx-drop-filter";
  // The filter is found by its name, so repeated calls with true do not install a second one that
  // would report each drop twice.
  auto* existing = widget_->findChild<DropFilter*>(QString::fromLatin1(kFilterName));
  if (on && existing == nullptr) {
    auto* filter = new DropFilter(widget_);
    filter->setObjectName(QString::fromLatin1(kFilterName));
    widget_->installEventFilter(filter);
  } else if (!on && existing != nullptr) {
    // Deleting the filter also takes it off the window, so it need not be removed first.
    delete existing;
  }
}

}  // namespace qx
