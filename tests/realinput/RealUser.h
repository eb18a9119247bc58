#pragma once
// A user at the keyboard and mouse of the virtual display. The scenario runs
// on a thread of its own and acts only through the X server (xdotool), like a
// person would, while the GUI thread runs the program with all its modal
// loops. Questions about the program (where is this button, is that window
// up) are answered on the GUI thread.
#include <QApplication>
#include <QPoint>
#include <QString>
#include <functional>
#include <type_traits>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class TRealUser {
 public:
  // Runs `fn` on the GUI thread and returns its result.
  template <typename F>
  auto Gui(F fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
      QMetaObject::invokeMethod(qApp, fn, Qt::BlockingQueuedConnection);
    } else {
      R result{};
      QMetaObject::invokeMethod(
          qApp, [&] { result = fn(); }, Qt::BlockingQueuedConnection);
      return result;
    }
  }

  // Waits until `condition` (asked on the GUI thread) holds.
  bool WaitFor(const std::function<bool()>& condition, int ms = 30000);

  // Waits until the widget `find` returns is visible and enabled, then
  // moves the mouse to its centre (or `offset` from its top left) and
  // clicks. False when it never became clickable.
  bool Click(const std::function<QWidget*()>& find, QPoint offset = QPoint(-1, -1));
  // Opens `menu` from `bar` and clicks `action` in it.
  bool ChooseMenu(const std::function<QMenuBar*()>& bar, const std::function<QMenu*()>& menu,
                  const std::function<QAction*()>& action);
  // Key names as xdotool knows them ("Return", "Escape", "alt+d").
  bool Key(const QString& keys);
  bool ClickAt(QPoint global);
  // Moves the mouse to `global` and leaves it resting there.
  bool MoveTo(QPoint global);

  // What went wrong last, for the test's message.
  QString Failure() const { return failure_; }
  // Records why a step failed; returns false for the caller to pass on.
  bool Fail(const QString& why) {
    failure_ = why;
    return false;
  }

 private:
  QString failure_;
};

// Runs `scenario` as the user while this (the GUI) thread serves the
// program's event loops. Afterwards every modal window the scenario left
// open is closed, so that a failing scenario cannot hang the test.
void RunAsUser(const std::function<void(TRealUser&)>& scenario);
