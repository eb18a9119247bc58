// "Export als PDF": the report page written into a PDF file.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <memory>
#include <span>

#include "AtomicFile.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "PDFExportForm.h"
#include "PdfDocInfo.h"
#include "ProgramState.h"
#include "Report.h"

namespace {
// Points are 1/72 inch; the writer works at 1200 dpi so that text and lines
// are placed far finer than a point.
constexpr int kPdfResolution = 1200;
constexpr double kUnitsPerPoint = kPdfResolution / 72.0;

// Used when a page carries no text of its own for a failed write.
constexpr char kDefaultWriteError[] = "Fehler beim Schreiben der Datei!";

// Without the program's report dialog (tests, tools) a dialog of our own
// starts in the documents folder.
TFileDialog& OwnReportDialog() {
  static TFileDialog own = [] {
    TFileDialog d;
    d.InitialDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    d.Filter = "PDF (*.pdf)|*.pdf";
    d.DefaultExt = ".pdf";
    return d;
  }();
  return own;
}

// The pages one after the other, each with its extra pages.
QByteArray RenderPdf(std::span<const TReportPage> pages, const TReportDocInfo& info) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(kPdfResolution);
    writer.setPageSize(
        QPageSize(TPDFExportForm::kPageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(info.Title);
    writer.setCreator(info.Creator);

    // The page description lays the page out, as on screen.
    const auto form = std::make_unique<TPDFExportForm>();
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    bool first = true;
    for (const TReportPage& page : pages) {
      if (!first) writer.newPage();
      first = false;
      const QDate date = page.Date.isValid() ? page.Date : QDate::currentDate();
      form->Prepare(page, page.CompanyLine, date);
      form->Render(painter, kUnitsPerPoint);
      for (const TReportExtraPage& extra : page.ExtraPages) {
        writer.newPage();
        form->PrepareExtraPage(extra);
        form->Render(painter, kUnitsPerPoint);
      }
    }
    painter.end();
  }
  return buffer.data();
}
}  // namespace

QString ReportCompanyLine(const QString& company, const QString& address) {
  if (company.isEmpty()) return {};
  QString line = company;
  const QStringList parts = address.split('|');
  for (int i = 0; i < 10 && i < parts.size(); ++i)
    if (!parts[i].isEmpty()) line += ", " + parts[i];
  return line;
}

TReportDocInfo ReportDocInfo(const TReportPage& page) {
  TReportDocInfo info;
  info.Title = page.Tag.isEmpty() ? page.Title : page.Title + " - " + page.Tag;
  info.Author = kProgramTitle;
  info.Subject = page.Subject;
  info.Creator = QString("VESTRIN ") + page.VersionText + " " + kProgramVersion;
  return info;
}

bool WriteReportPdf(const TReportPage& page, const QString& path, QString* error) {
  return WriteReportPdf(std::span(&page, 1), path, error);
}

QByteArray ReportPdfData(std::span<const TReportPage> pages) {
  if (pages.empty()) return {};
  const TReportPage& page = pages.front();
  TReportDocInfo info = ReportDocInfo(page);
  // A collection vouches for no single measuring point.
  if (pages.size() > 1) info.Title = page.Title;
  QByteArray pdf = RenderPdf(pages, info);
  // Qt writes title and creator itself; author and subject come with the
  // update. Should the update ever fail, the file is still a valid report.
  TPdfDocInfo doc{info.Title, info.Author, info.Subject, info.Creator, QString("Qt ") + qVersion(),
                  {}};
  AppendPdfDocInfo(pdf, doc);
  return pdf;
}

QString ReportWriteError(const TReportPage& page, const QString& path, const QString& reason) {
  const QString text = page.WriteError.isEmpty() ? QString(kDefaultWriteError) : page.WriteError;
  return text + "\n" + QDir::toNativeSeparators(path) +
         (reason.isEmpty() ? QString() : "\n" + reason);
}

bool WriteReportPdf(std::span<const TReportPage> pages, const QString& path, QString* error) {
  if (pages.empty()) return false;
  const QByteArray pdf = ReportPdfData(pages);
  // Replaced as a whole, so that a full disk, a vanished folder or a kill
  // never leaves half a report (or destroys an older one).
  QString reason;
  const bool ok = WriteFileAtomically(path, std::span(pdf.constData(), pdf.size()), &reason) ==
                  TAtomicWriteResult::Ok;
  if (!ok && error) *error = ReportWriteError(pages.front(), path, reason);
  return ok;
}

void ExportReportPdf(QWidget* parent, const TReportPage& page, TFileDialog* programDialog) {
  TFileDialog& dialog = programDialog ? *programDialog : OwnReportDialog();
  // The dialog remembers the folder of the choice; the selection window
  // saves it as PDFPath when the program ends.
  if (!page.FileName.isEmpty()) {
    const QString folder = !dialog.InitialDir.isEmpty() ? dialog.InitialDir
                                                        : QFileInfo(dialog.FileName).absolutePath();
    dialog.FileName = dialog.InitialDir.isEmpty() && dialog.FileName.isEmpty()
                          ? page.FileName
                          : QDir(folder).filePath(page.FileName);
  }
  if (!ExecuteSaveDialog(parent, dialog)) return;
  QString error;
  if (!WriteReportPdf(page, dialog.FileName, &error))
    ShowMessage(parent, error, QMessageBox::Warning);
}
