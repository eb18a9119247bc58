#pragma once
// The two versions the kill test's child saves in turn (0 = the old file,
// 1 = the new one), shared by the child and the test that checks the result.
#include <QString>
#include <cstdint>
#include <vector>

#include "DatasetFile.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "ReportPage.h"

inline std::vector<uint8_t> SaveLoopDataset(int version) {
  const TModelData& model = *ModelDataForRow(kRowKR71300);
  TDeviceRecord r;
  model.SetDefaults(r);
  const char* tag = version == 0 ? "TT-101 old" : "TT-102 new version";
  for (size_t i = 0; tag[i] && i < r.Messstelle.size(); ++i) r.Messstelle[i] = tag[i];
  r.Pc.SensorCode = static_cast<uint8_t>(version + 1);
  return DatasetImage(model, r);
}

inline TReportPage SaveLoopPage(int version) {
  TReportPage page;
  page.Title = "Konfigurations-Protokoll";
  page.Tag = version == 0 ? "TT-101 old" : "TT-102 new version";
  page.Subject = "KR71300";
  page.Rows = {{"Messstelle:", page.Tag}, {"Sensor:", version == 0 ? "Pt100" : "Pt1000 (IEC 751)"}};
  page.ShowDip = false;
  return page;
}
