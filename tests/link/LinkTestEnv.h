#pragma once
// Keeps tests away from the user's settings when a test binary is started by
// hand (CTest already gives each binary a private configuration folder), and
// gives each test a clean communication group.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QThread>
#include <cstdlib>

inline void UsePrivateSettings() {
  static const bool done = [] {
    if (qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")) {
      const QString dir = QDir::tempPath() + "/vestrin-link-test-config";
      QDir().mkpath(dir);
      qputenv("XDG_CONFIG_HOME", dir.toLocal8Bit());
    }
    return true;
  }();
  (void)done;
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  s.clear();
  s.sync();
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray old_;
  bool had_;
};

inline QVariant StoredValue(const QString& key) {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  return s.value(key);
}
inline void Store(const QString& key, const QVariant& value) {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  s.setValue(key, value);
}

// Processes events until `done` holds or `ms` pass; true when it held.
// Generous time-outs: CI runs on two busy cores and under AddressSanitizer.
template <typename Pred>
bool WaitUntil(Pred done, int ms = 20000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}
