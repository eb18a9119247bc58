#pragma once
// The configuration report page of any model, built from the record alone:
// the frame (title, tag, device, firmware, serial number, footer), the lines
// of the configuration description and every picture (DIP banks, wiring,
// transfer function) computed from what the record holds. The model windows
// and `vestrin-cli report` both build their page here, so the two can never
// disagree.

#include <QColor>
#include <QDate>
#include <QString>
#include <cstdint>

#include "DeviceRecord.h"
#include "DiagramGeometry.h"
#include "ReportPage.h"

// What only the caller knows about the page.
struct TReportContext {
  QString Subject;      // the window's caption; empty: the device line
  bool NotWritten = false;  // the settings shown are not yet in the device
  QString CompanyLine;  // footer (ReportCompanyLine); empty: none
  QDate Date;           // invalid: the day it is drawn
  QColor Background = QColor(0xF0, 0xF0, 0xF0);  // the diagram's background
};

// The inputs of the page's pictures, as the model's window computes them for
// its screen from the same record.
struct TConfigReportPictures {
  bool ShowDip = true;
  uint32_t DipS1 = 0, DipS1Highlight = 0;
  uint32_t DipS2 = 0;
  QString Wiring;  // embedded picture name ("IDB_4POL")
  TDiagramInput Diagram;
  bool PcModeOnlyNote = false;  // KR71100: "only possible in PC mode" under the columns
};

TConfigReportPictures ConfigReportPictures(int row, const TDeviceRecord& record,
                                           const QString& language, int tempUnit,
                                           const QColor& background);

// The whole page (and the characteristic's second page of a KR71100 that has
// one) of `record` for the model of `row`, in `language` and `tempUnit`.
TReportPage BuildConfigReportPage(int row, const TDeviceRecord& record, const QString& language,
                                  int tempUnit, const TReportContext& context);

// What every model's page starts with: the frame's texts, the caption, the
// tag and the lines of the tag, the device, its firmware and serial number
// (the last only when the device gave one). The firmware line stays empty
// for a record without firmware unless `versionAlways`.
TReportPage ConfigReportFrame(int row, const TDeviceRecord& record, const QString& language,
                              const TReportContext& context, bool versionAlways);

// The firmware as the model's window shows it (empty: none known).
QString ReportFirmwareText(int row, uint16_t firmware);
