#pragma once
// Everything the one-page configuration report shows, as plain data. A model
// window fills it (TDeviceForm::BuildReportPage) and hands it to the export or
// print path (Report.h); the report code itself knows no model and no unit's
// texts, so every model gets the same page with its own rows.
//
// Pictures are painter callbacks so that drawings (diagram, DIP banks, wiring
// pictures, logo) go into the PDF and onto paper as vectors; a raster image is
// only the fallback for pictures nobody can draw again.

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// Draws a picture scaled into the target rectangle (device coordinates of the
// painter, any resolution).
using TReportPaint = std::function<void(QPainter& painter, const QRectF& target)>;

struct TReportPicture {
  TReportPaint Paint;  // preferred: redrawn at the resolution of the output
  QImage Image;        // fallback when Paint is empty
  QSizeF Size;         // natural size (for proportional slots); empty = from Image

  bool IsEmpty() const { return !Paint && Image.isNull(); }
  QSizeF NaturalSize() const { return Size.isEmpty() ? QSizeF(Image.size()) : Size; }
};

// One line of the label and value columns (and the third column, used by the
// second page of the characteristic). A row with all cells empty is a spacer.
struct TReportRow {
  TReportRow() = default;
  TReportRow(QString label, QString value, QString third = {}, double printAdvance = 1.0)
      : Label(std::move(label)),
        Value(std::move(value)),
        Third(std::move(third)),
        PrintAdvance(printAdvance) {}

  QString Label;
  QString Value;
  QString Third;
  // Advance on paper in line heights. The PDF always advances one line per
  // row; the printed page skips some spacers (0) or keeps them (1).
  double PrintAdvance = 1.0;

  bool IsBlank() const { return Label.isEmpty() && Value.isEmpty() && Third.isEmpty(); }
};

// A further page with only the title and three text columns.
struct TReportExtraPage {
  QString Title;
  std::vector<TReportRow> Rows;
};

struct TReportPage {
  // Texts of the window's unit in the current language.
  QString Title;          // "Konfigurations-Protokoll": page title and document title
  QString VersionText;    // "Version": part of the document creator
  QString DipCaption;     // "DIP-Schalter:"
  QString DateSignature;  // "Datum              Signatur"
  QString WriteError;  // "Fehler beim Schreiben der Datei!": shown when the file cannot be written
  QString Note;        // optional note line under the columns (empty: none)
  // A line of its own under the title, in bold (empty: none): the window's
  // settings are not those of the device ("In das Geraet noch nicht
  // uebertragen").
  QString Notice;

  QString Subject;  // the model window's caption
  QString Tag;      // measuring-point tag, trimmed; empty when none
  // The name the PDF save dialog proposes, without folder; empty: the
  // dialog's last choice.
  QString FileName;
  // Footer: the company and its address (ReportCompanyLine); empty: no footer.
  QString CompanyLine;

  std::vector<TReportRow> Rows;
  bool ShowThirdColumn = false;

  bool ShowDip = true;  // both banks, their caption and the " S1 ... S2" line
  TReportPicture DipS1;
  TReportPicture DipS2;
  // Under the banks: which switches are ON, in words ("S1: 4, 7 ON; S2: alle
  // OFF"), since the pictures' digits are small on paper too. Empty: none.
  QString DipInWords;
  TReportPicture Wiring;   // connection picture
  TReportPicture Diagram;  // transfer function
  TReportPicture Logo;     // empty: the report's own logo "IDB_OTHER"

  QDate Date;  // invalid: today

  std::vector<TReportExtraPage> ExtraPages;
};
