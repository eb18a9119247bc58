#pragma once
// The configuration report: "Export als PDF" and "Drucken ..." of every model
// window. The window builds a TReportPage; these functions do the rest.

#include <QByteArray>
#include <QString>
#include <functional>
#include <span>

#include "ReportPage.h"

class QPrinter;
class QWidget;

struct TFileDialog;

// "Export als PDF": asks for the file with the program's report dialog (its
// folder is remembered as PDFPath; without one, a dialog starting in the
// documents folder), writes the PDF and reports a failure in the user's
// language. Cancel does nothing.
void ExportReportPdf(QWidget* parent, const TReportPage& page, TFileDialog* dialog = nullptr);

// "Drucken ...": asks for the printer and prints the page. Cancel does nothing.
void PrintReport(QWidget* parent, const TReportPage& page);

// Writes the report as PDF to `path`. The file appears complete or not at all:
// on failure an existing file keeps its old content, `error` (when given) gets
// a message for the user, and the result is false.
bool WriteReportPdf(const TReportPage& page, const QString& path, QString* error = nullptr);
// Several reports in one PDF, in the given order (the document's title and
// subject are those of the first). False for no page at all.
bool WriteReportPdf(std::span<const TReportPage> pages, const QString& path,
                    QString* error = nullptr);

// The PDF of the pages as WriteReportPdf writes it (empty for no page), for
// callers that write it themselves.
QByteArray ReportPdfData(std::span<const TReportPage> pages);
// The message of a failed write of `page` to `path` (`reason`: the system's).
QString ReportWriteError(const TReportPage& page, const QString& path, const QString& reason);

// Draws the page (and its extra pages) on a printer that is set up but not yet
// begun. Returns false when the printer could not be started.
bool PaintReportOnPrinter(QPrinter& printer, const TReportPage& page);

// The document information written into the PDF.
struct TReportDocInfo {
  QString Title, Author, Subject, Creator;
};
TReportDocInfo ReportDocInfo(const TReportPage& page);

// Company line of the footer: the company, then each non-empty one of the
// first ten "|"-separated address fields after ", ". Empty without a company.
QString ReportCompanyLine(const QString& company, const QString& address);

// While set, the hook stands in for the print dialog: it may adjust the
// printer (tests point it at a PDF file) and returns false for Cancel.
using PrintDialogHook = std::function<bool(QPrinter& printer)>;
void SetPrintDialogHook(PrintDialogHook hook);
