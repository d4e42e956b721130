// The floor of the start-up benchmark: the least a Qt program does to show
// a frameless window of the bar's size at the bar's place and paint it.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
 public:
  BareWindow() : QWidget(nullptr, Qt::FramelessWindowHint) {}

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(192, 192, 192)); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  constexpr int kWidth = 632;
  constexpr int kHeight = 20;
  const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
  window.setGeometry((screenWidth - kWidth) / 2, 0, kWidth, kHeight);
  window.show();
  return app.exec();
}
