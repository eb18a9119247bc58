#pragma once
// Test environment of the link tests: private settings, scoped environment
// variables, waiting on conditions.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include "TestEnv.h"

// Each test process gets a settings folder of its own, set up before main()
// and before any window reads settings: CTest runs the cases of one binary as
// parallel processes, which would otherwise share (and clear) one file. Never
// the user's folder, also when a binary is started by hand.
inline const bool kPrivateSettingsFolder = [] {
  const QString base = qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME")
                           ? QDir::tempPath()
                           : qEnvironmentVariable("XDG_CONFIG_HOME");
  QDir().mkpath(base);
  static QTemporaryDir dir(QDir(base).filePath("link-test-XXXXXX"));
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  return true;
}();

// A clean communication group for the test that starts.
inline void UsePrivateSettings() {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  s.clear();
  s.sync();
}

inline QVariant StoredValue(const QString& key) {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  return s.value(key);
}
inline void Store(const QString& key, const QVariant& value) {
  QSettings s(QStringLiteral("OEM"), QStringLiteral("VESTRIN"));
  s.setValue(key, value);
}

