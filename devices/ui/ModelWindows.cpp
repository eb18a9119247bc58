#include "ModelWindows.h"

#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <functional>

#include "ProgramState.h"

namespace {

QDialog* Placeholder(int row, QWidget* parent) {
  auto* dlg = new QDialog(parent);
  dlg->setWindowTitle("VESTRIN :: " + State().DeviceTable[row].Name);
  auto* layout = new QVBoxLayout(dlg);
  layout->addWidget(new QLabel(State().DeviceTable[row].Model, dlg));
  dlg->resize(774, 475);
  return dlg;
}

struct ModelWindowEntry {
  const char* model;
  std::function<QDialog*(int, QWidget*)> create;
};

// clang-format off
const std::array<ModelWindowEntry, 7> kModelWindows = {{
  {"71400", Placeholder},  // TK38R71400Form
  {"72100", Placeholder},  // TK38R72100Form
  {"71100", Placeholder},  // TKR71100Form
  {"71300", Placeholder},  // TKR71300Form
  {"71500", Placeholder},  // TKR71500Form
  {"71700", Placeholder},  // Tkr71700Form
  {"71900", Placeholder},  // TKR71900Form
}};
// clang-format on

}  // namespace

QDialog* CreateModelWindow(int row, QWidget* parent) {
  if (row < 0 || row >= static_cast<int>(kModelWindows.size())) return nullptr;
  return kModelWindows[row].create(row, parent);
}
