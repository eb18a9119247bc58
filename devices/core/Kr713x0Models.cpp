// The four family members side by side: table column, lists and the few
// connection rules in which they differ. Their identity (row, device code,
// name, help folder) is the model table's (common/core/ModelTable.h).
#include "Kr713x0Strings.h"
#include "Kr713x0Tables.h"
#include "ModelTable.h"
#include "ProgramState.h"

namespace {

// clang-format off
const TConnectionItem kWireItems[] = {
  {"rs4leiter", 0, "IDB_4POL"},
  {"rs3leiter", 1, "IDB_3POL"},
  {"rs2leiter", 2, "IDB_2POL"},
};
// There is no entry with code 0, so codes run one ahead of list positions: position 0 is code 1,
// position 1 is code 2. ConnectionIndexForCode and RestoreConnection have this offset written in,
// so a change of rows here has to be followed there.
const TConnectionItem kKtyItems[] = {
  {"rs3leiter", 1, "IDB_3POL"},
  {"rs2leiter", 2, "IDB_2POL"},
};
// Code 1 has no entry; ConnectionIndexForCode shows it as position 0.
const TConnectionItem kCompensationItems[] = {
  {"rsintern", 0, "IDB_TC_INT"},
  {"rsaus",    2, "IDB_TC_INT"},
};

// The model's identity (row, name, help folder, device code) comes from the
// model table; this table adds what the family's members differ in.
TKr713x0ModelInfo Member(TKr713x0Model model, DeviceRowIndex row, int rangeColumn,
                         std::span<const TSensorEntry> sensors,
                         std::span<const TConnectionItem> connections, TConnectionRule rule,
                         const char* connectionLabelKey, const char* formTitle) {
  // The row must exist in the model table, because the result is dereferenced without a test.
  const TModelDescriptor& d = *ModelForRow(row);
  return {model,       row,         d.Name, d.HelpFolder, d.CodeLo, d.CodeHi, rangeColumn, sensors,
          connections, rule,        connectionLabelKey,    formTitle};
}

// Built on first use: the rows refer to tables of other files.
const TKr713x0ModelInfo* Models() {
  // The order must follow the values of TKr713x0Model, since Kr713x0Info uses the enum value as
  // the index. The array is static, so references and pointers into it stay valid until the
  // program ends.
  static const TKr713x0ModelInfo models[] = {
  Member(TKr713x0Model::Kr71300, kRowKR71300, 0, Kr71300Sensors(), kWireItems,
         TConnectionRule::Wires, "rsanschluss", "Pt-Temperatur-Messumformer KR 71300"),
  Member(TKr713x0Model::Kr71500, kRowKR71500, 1, Kr71500Sensors(), kWireItems,
         TConnectionRule::Wires, "rsanschluss", "Ni-Temperatur-Messumformer KR 71500"),
  Member(TKr713x0Model::Kr71700, kRowKR71700, 2, Kr71700Sensors(), kKtyItems,
         TConnectionRule::KtyWires, "rsanschluss", "KTY-Temperatur-Messumformer KR 71700"),
  Member(TKr713x0Model::Kr71900, kRowKR71900, 3, Kr71900Sensors(), kCompensationItems,
         TConnectionRule::Compensation, "rskompensation", "Thermoelement-Messumformer KR 71900"),
  };
  return models;
}
// clang-format on

}  // namespace

QString TSensorEntry::Name(const QString& language) const {
  const QString ll = LanguagePrefix(language);
  if (ll == "de") return QString::fromUtf8(NameDe);
  if (ll == "fr") return QString::fromUtf8(NameFr);
  return QString::fromUtf8(NameEn);
}

const TKr713x0ModelInfo& Kr713x0Info(TKr713x0Model model) {
  return Models()[static_cast<int>(model)];
}

// Both code bytes have to match; an unknown pair gives nullptr, which the caller must test for.
const TKr713x0ModelInfo* FindKr713x0Info(uint8_t codeLo, uint8_t codeHi) {
  for (int i = 0; i < 4; ++i) {
    const TKr713x0ModelInfo& m = Models()[i];
    if (m.CodeLo == codeLo && m.CodeHi == codeHi) return &m;
  }
  return nullptr;
}

// Replaces codes outside the rule's range: for KtyWires 0 or 3 becomes 1, for the other rules 3
// becomes 0. With Compensation a 1 still passes here, although its list has no such code.
uint8_t ConnectionFromDevice(const TKr713x0ModelInfo& info, uint8_t value) {
  if (info.ConnectionRule == TConnectionRule::KtyWires) return value == 1 || value == 2 ? value : 1;
  return value < 3 ? value : 0;
}

// Returns -1 when the list has no entry for the code, for example 3 under Wires or 0 under
// KtyWires. Compensation has no such result: whatever is not 2 selects position 0.
int ConnectionIndexForCode(const TKr713x0ModelInfo& info, uint8_t code) {
  switch (info.ConnectionRule) {
    case TConnectionRule::Wires:
      return code < info.Connections.size() ? code : -1;
    case TConnectionRule::KtyWires:
      return code == 1 ? 0 : code == 2 ? 1 : -1;
    case TConnectionRule::Compensation:
      return code == 2 ? 1 : 0;
  }
  return -1;
}

// A position outside the list gives code 0. For KtyWires that code leads back to -1 in
// ConnectionIndexForCode, so an empty selection survives the round trip.
uint8_t ConnectionCodeForIndex(const TKr713x0ModelInfo& info, int index) {
  if (index < 0 || index >= static_cast<int>(info.Connections.size())) return 0;
  return info.Connections[index].Code;
}

const char* ConnectionPicture(const TKr713x0ModelInfo& info, int index) {
  if (info.ConnectionRule == TConnectionRule::Compensation) return "IDB_TC_INT";
  if (index < 0 || index >= static_cast<int>(info.Connections.size()))
    return "IDB_2POL";  // "otherwise" of the picture rule
  return info.Connections[index].Picture;
}

TConnectionRestore RestoreConnection(const TKr713x0ModelInfo& info, int remembered) {
  const int count = static_cast<int>(info.Connections.size());
  const bool valid = remembered >= 0 && remembered < count;
  TConnectionRestore r;
  switch (info.ConnectionRule) {
    case TConnectionRule::Wires:
      r.Index = valid ? remembered : 0;
      r.SetCode = true;
      // Position and code are the same number in kWireItems, so no lookup is needed.
      r.Code = static_cast<uint8_t>(r.Index);
      break;
    case TConnectionRule::KtyWires:
      // A list without selection stays without selection.
      r.Index = valid ? remembered : -1;
      r.SetCode = true;
      // Position 0 gives code 1 and position 1 gives code 2; no selection, -1, gives 0.
      r.Code = static_cast<uint8_t>(r.Index + 1);
      break;
    case TConnectionRule::Compensation:
      r.Index = valid ? remembered : 0;
      // A valid position leaves the stored code untouched; only an invalid one forces position 0
      // together with code 0.
      r.SetCode = !valid;
      r.Code = 0;
      break;
  }
  return r;
}

// The first row with the code wins. A code of another model gives -1, so callers must test the
// result before indexing Sensors with it.
int SensorIndexForCode(const TKr713x0ModelInfo& info, uint8_t code) {
  for (size_t i = 0; i < info.Sensors.size(); ++i)
    if (info.Sensors[i].Code == code) return static_cast<int>(i);
  return -1;
}
