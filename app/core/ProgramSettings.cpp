#include "ProgramSettings.h"

#include <QStringList>

void ApplyModelOverride(TDeviceRow& row, const QString& text) {
  const QStringList fields = text.split(QLatin1Char('|'));
  row.Name = fields.value(0);
  row.TextDe = fields.value(1);
  row.TextEn = fields.value(2);
}

void LoadSettings(QSettings& s, TProgramState& state, TSelectionSettings& sel) {
  state.SettingsOutdated = true;
  const auto version = ReadStringValue(s, "Version");
  KeepDamagedFile(s);
  if (version == QString::fromLatin1(kProgramVersion)) state.SettingsOutdated = false;

  if (auto v = ReadIntValue(s, "PosX")) sel.PosX = *v;
  if (auto v = ReadIntValue(s, "PosY")) sel.PosY = *v;
  if (auto v = ReadIntValue(s, "DimX")) sel.DimX = *v;
  if (auto v = ReadIntValue(s, "DimY")) sel.DimY = *v;
  for (int i = 0; i < 4; ++i)
    if (auto v = ReadStringValue(s, QStringLiteral("File%1").arg(i + 1))) sel.RecentFiles[i] = *v;

  sel.LoadPath = ReadString(s, "LoadPath", DefaultDocumentsFolder());
  sel.PDFPath = ReadString(s, "PDFPath", DefaultDocumentsFolder());

  if (auto v = ReadStringValue(s, "Language")) state.Language = *v;
  if (auto v = ReadIntValue(s, "TempMWZ")) state.TempUnit = *v;
  if (state.TempUnit != 1) state.TempUnit = 0;

  state.ShowStartInfo = ReadBool(s, "StartInfo", true);
  state.ComAutoStart = ReadBool(s, "ComAutoStart", true);

  for (TDeviceRow& row : state.DeviceTable) {
    if (auto v = ReadStringValue(s, row.Model))
      ApplyModelOverride(row, *v);
    else
      row.Name = row.Model;
  }

  state.OemCompany.clear();
  state.OemAddress.clear();
  if (auto v = ReadStringValue(s, "company")) state.OemCompany = *v;
  if (auto v = ReadStringValue(s, "address")) state.OemAddress = *v;

  if (state.SettingsOutdated) SaveSettings(s, state, sel);
}

void SaveSettings(QSettings& s, const TProgramState& state, const TSelectionSettings& sel) {
  WriteInt(s, "PosX", sel.PosX);
  WriteInt(s, "PosY", sel.PosY);
  WriteInt(s, "DimX", sel.DimX);
  WriteInt(s, "DimY", sel.DimY);
  for (int i = 0; i < 4; ++i)
    WriteString(s, QStringLiteral("File%1").arg(i + 1), sel.RecentFiles[i]);
  WriteString(s, "LoadPath", sel.LoadPath);
  WriteString(s, "PDFPath", sel.PDFPath);
  WriteString(s, "Language", state.Language);
  WriteInt(s, "TempMWZ", state.TempUnit);
  WriteString(s, "Version", QString::fromLatin1(kProgramVersion));
  WriteBool(s, "StartInfo", state.ShowStartInfo);
  s.sync();
}
