#include "ModelWindows.h"

#include <QLabel>
#include <QVBoxLayout>
#include <array>
#include <functional>

#include "Kr713x0Form.h"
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
  {"71300", [](int, QWidget* p) -> QDialog* { return new TKR71300Form(p); }},
  {"71500", [](int, QWidget* p) -> QDialog* { return new TKR71500Form(p); }},
  {"71700", [](int, QWidget* p) -> QDialog* { return new Tkr71700Form(p); }},
  {"71900", [](int, QWidget* p) -> QDialog* { return new TKR71900Form(p); }},
}};
// clang-format on

}  // namespace

QDialog* CreateModelWindow(int row, QWidget* parent) {
  if (row < 0 || row >= static_cast<int>(kModelWindows.size())) return nullptr;
  return kModelWindows[row].create(row, parent);
}
