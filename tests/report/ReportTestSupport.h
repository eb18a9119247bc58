#pragma once
// Shared pieces of the report tests: their fixture, a configured KR71300
// page made by hand, and the poppler tools that read the produced PDF.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "FileDialogs.h"
#include "Messages.h"
#include "ProgramState.h"
#include "Report.h"
#include "ReportPage.h"

// A report test leaves no dialog or message hook behind; its files go into
// `dir_`.
class ReportFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override {
    SetFileDialogHook(nullptr);
    SetPrintDialogHook(nullptr);
    SetMessageHook(nullptr);
  }
  QTemporaryDir dir_;
};

// The page of a KR71300 read from a device (tag, serial 1234, firmware 0x0312)
// and shown in °F; pictures are simple fixed drawings.
TReportPage ConfiguredKr71300Page();

// Runs a poppler tool; fails the current test when it cannot be run.
QString RunTool(const QString& program, const QStringList& args, bool* ok = nullptr);
// "pdftotext -layout" of the file, as lines with trailing blanks removed.
QStringList PdfTextLines(const QString& pdf);
// The value of one "Key: value" line of pdfinfo.
QString PdfInfoField(const QString& pdf, const QString& key);

// Index of the first line at or after `from` that contains all `parts` in this
// order, or -1. Runs of blanks count as one blank.
int FindLine(const QStringList& lines, const QStringList& parts, int from = 0);

// Word boxes of "pdftotext -bbox": text and top y (points) of each word on page 1.
struct TPdfWord {
  QString Text;
  double X = 0, Y = 0;
};
QList<TPdfWord> PdfWords(const QString& pdf);
// Top of the first word equal to `text`, or -1.
double WordTop(const QList<TPdfWord>& words, const QString& text);

// Page `page` (1 = the first) of `pdf` at 50 dpi in grey against the stored
// rendering `reference` (a path); `workDir` takes the rendering. A deliberate
// layout change updates the file: VESTRIN_UPDATE_REFERENCE=1, then look at it
// before committing it.
void ExpectPageMatchesReference(const QString& pdf, const QString& workDir,
                                const QString& reference, int page = 1);

