// GoogleTest main for tests that need a running QApplication (widgets, timers,
// serial ports). Headless unless told otherwise: CTest sets offscreen anyway,
// and test discovery at build time runs without CTest's environment.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN");
  return RUN_ALL_TESTS();
}
