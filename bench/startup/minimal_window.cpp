// Reference for the start-up benchmark: the smallest Qt main window that shows
// a line of text (so it pays for Qt's font set-up like any real window), ended
// the same way as the program (after its first paint).
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

namespace {
class ExitAfterFirstPaint : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

 private:
  bool done_ = false;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("minimal");
  window.setCentralWidget(new QLabel("minimal"));
  window.resize(600, 400);
  window.installEventFilter(new ExitAfterFirstPaint(&window));
  window.show();
  return app.exec();
}
