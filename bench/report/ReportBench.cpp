// One "Export als PDF" of a configured KR71300 window, without the dialog:
// the page built from the window, rendered, its document information added
// and the file written. The first export is reported on its own (fonts and
// pictures are loaded then); the median covers the exports a user repeats.
//
//   bench_report_export [--runs N]
//
// Targets: under 150 ms and under 150 KB per report.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "DeviceRecord.h"
#include "Kr713x0Form.h"
#include "Program.h"
#include "FrameStrings.h"
#include "Kr713x0Strings.h"
#include "ProgramState.h"
#include "RecordHelpers.h"
#include "Report.h"

namespace {
double ExportOnce(const TKr713x0Form& form, const QString& path) {
  QElapsedTimer timer;
  timer.start();
  const TReportPage page = form.BuildReportPage();
  QString error;
  if (!WriteReportPdf(page, path, &error)) {
    std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
    std::exit(1);
  }
  return timer.nsecsElapsed() / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int runs = 25;
  for (int i = 1; i + 1 < argc; ++i)
    if (QString(argv[i]) == "--runs") runs = std::max(1, QString(argv[i + 1]).toInt());

  State().Language = "de_DE";
  Kr713x0Strings().Translate(State().Language);
  FrameStrings().Translate(State().Language);
  // The program around the window, as it runs.
  TProgram program;
  TKR71300Form form(program.Session, program);
  form.onStartupTick();  // start-up tick: lists, pictures, texts
  TDeviceRecord& r = DeviceRecord();
  SetFixedText(r.Messstelle, "TT-4711");
  r.SerialNo = 1234;
  r.Firmware = 0x0312;
  r.Pc.Connection = 1;
  r.Pc.StartTemp = -50;
  r.Pc.EndTemp = 150;
  r.Pc.Ausgang = 1;
  form.ShowRecord();

  QTemporaryDir dir;
  const QString path = dir.filePath("report.pdf");
  const double first = ExportOnce(form, path);
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) ms.push_back(ExportOnce(form, path));
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const double kb = QFileInfo(path).size() / 1024.0;

  std::printf("report export (KR71300, 1 page), %d runs\n", runs);
  std::printf("  first export   %8.1f ms\n", first);
  std::printf("  median         %8.1f ms   (min %.1f, max %.1f)   target < 150 ms  %s\n", median,
              ms.front(), ms.back(), median < 150 ? "ok" : "MISSED");
  std::printf("  file size      %8.1f KB                           target < 150 KB  %s\n", kb,
              kb < 150 ? "ok" : "MISSED");
  return 0;
}
