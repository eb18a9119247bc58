// The victim of the kill test: saves two versions of one file in turn, for
// ever, through the same code the windows save with, and says '.' on stdout
// after each completed save. The test kills it with SIGKILL wherever it is.
//   save_loop_child dataset|pdf PATH
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "DatasetFile.h"
#include "ModelData.h"
#include "ModelTable.h"
#include "Report.h"
#include "SaveLoopVersions.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: save_loop_child dataset|pdf PATH\n");
    return 2;
  }
  const bool pdf = std::strcmp(argv[1], "pdf") == 0;
  const QString path = QString::fromLocal8Bit(argv[2]);
  if (!pdf) {
    const std::vector<uint8_t> versions[2] = {SaveLoopDataset(0), SaveLoopDataset(1)};
    for (unsigned i = 1;; ++i) {
      if (WriteDatasetBytes(path, versions[i % 2]) != TDatasetWriteResult::Ok) return 1;
      std::fputc('.', stdout);
      std::fflush(stdout);
    }
  }
  // The report needs fonts and a paint device, hence the application.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const TReportPage pages[2] = {SaveLoopPage(0), SaveLoopPage(1)};
  for (unsigned i = 1;; ++i) {
    if (!WriteReportPdf(pages[i % 2], path)) return 1;
    std::fputc('.', stdout);
    std::fflush(stdout);
  }
}
