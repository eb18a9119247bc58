#include "RealUser.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <atomic>
#include <thread>

#include "TestEnv.h"
#include "VirtualDisplay.h"

bool TRealUser::WaitFor(const std::function<bool()>& condition, int ms) {
  QDeadlineTimer deadline(ms);
  while (!Gui(condition)) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
  return true;
}

bool TRealUser::ClickAt(QPoint global) {
  return RunOnDisplay({"xdotool", "mousemove", QString::number(global.x()),
                       QString::number(global.y()), "click", "1"});
}

bool TRealUser::MoveTo(QPoint global) {
  return RunOnDisplay(
      {"xdotool", "mousemove", QString::number(global.x()), QString::number(global.y())});
}

bool TRealUser::Click(const std::function<QWidget*()>& find, QPoint offset) {
  QPoint target;
  const bool ready = WaitFor([&] {
    QWidget* w = find();
    if (!w || !w->isVisible() || !w->isEnabled() || !w->window()->windowHandle() ||
        !w->window()->windowHandle()->isExposed())
      return false;
    const QPoint local = offset.x() < 0 ? w->rect().center() : offset;
    target = w->mapToGlobal(local);
    return true;
  });
  if (!ready) {
    failure_ = "nothing to click: the widget never became visible and enabled";
    return false;
  }
  // Let the window manager finish placing a window that just appeared: a
  // click must land where the window is, not where it was mapped.
  QThread::msleep(150);
  target = Gui([&] {
    QWidget* w = find();
    return w ? w->mapToGlobal(offset.x() < 0 ? w->rect().center() : offset) : target;
  });
  return ClickAt(target);
}

bool TRealUser::ChooseMenu(const std::function<QMenuBar*()>& bar,
                           const std::function<QMenu*()>& menu,
                           const std::function<QAction*()>& action) {
  QPoint title;
  if (!WaitFor([&] {
        QMenuBar* b = bar();
        QMenu* m = menu();
        if (!b || !m || !b->isVisible()) return false;
        title = b->actionGeometry(m->menuAction()).center();
        return !title.isNull();
      })) {
    failure_ = "menu bar not shown";
    return false;
  }
  if (!Click([&] { return static_cast<QWidget*>(bar()); }, title)) return false;
  QPoint entry;
  if (!WaitFor([&] {
        QMenu* m = menu();
        if (!m || !m->isVisible()) return false;
        entry = m->actionGeometry(action()).center();
        return true;
      })) {
    failure_ = "menu did not open";
    return false;
  }
  return Click([&] { return static_cast<QWidget*>(menu()); }, entry);
}

bool TRealUser::Key(const QString& keys) {
  return RunOnDisplay({"xdotool", "key", "--clearmodifiers", keys});
}

void RunAsUser(const std::function<void(TRealUser&)>& scenario) {
  std::atomic<bool> done{false};
  TRealUser user;
  std::thread thread([&] {
    scenario(user);
    // Whatever the scenario left open goes, innermost first, so that the
    // modal loops below unwind and the test ends.
    for (int i = 0; i < 20; ++i) {
      const bool any = user.Gui([] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible() && w->objectName() == QLatin1String("PopupForm")) w->hide();
        if (QWidget* modal = QApplication::activeModalWidget()) {
          if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
          else
            modal->close();
          return true;
        }
        return false;
      });
      if (!any) break;
      QThread::msleep(50);
    }
    done = true;
  });
  WaitUntil([&] { return done.load(); }, 600000);
  thread.join();
}
