#include "ModelWindows.h"

#include <array>

#include "DeviceSession.h"
#include "K38r71400Form.h"
#include "K38r72100Form.h"
#include "Kr71100Form.h"
#include "Kr713x0Form.h"

namespace {

template <typename Window>
QDialog* Create(int, TDeviceSession& session, IWindowServices& services, QWidget* parent) {
  return new Window(session, services, parent);
}

using TWindowFactory = QDialog* (*)(int, TDeviceSession&, IWindowServices&, QWidget*);

// The window class of each model-table row.
// clang-format off
constexpr std::array<TWindowFactory, 7> kModelWindows = {
  Create<TK38R71400Form>, // K38R71400
  Create<TK38R72100Form>, // K38R72100
  Create<TKR71100Form>,   // KR71100
  Create<TKR71300Form>,
  Create<TKR71500Form>,
  Create<TKR71700Form>,
  Create<TKR71900Form>,
};
// clang-format on

}  // namespace

QDialog* CreateModelWindow(int row, TDeviceSession& session, IWindowServices& services,
                           QWidget* parent) {
  if (row < 0 || row >= static_cast<int>(kModelWindows.size())) return nullptr;
  return kModelWindows[static_cast<size_t>(row)](row, session, services, parent);
}
