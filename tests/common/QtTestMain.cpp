// GoogleTest main for tests that need a running QApplication (widgets, timers,
// serial ports). The platform comes from QT_QPA_PLATFORM (offscreen in CTest).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setOrganizationName("OEM");
  QApplication::setApplicationName("VESTRIN");
  return RUN_ALL_TESTS();
}
