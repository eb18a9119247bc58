// "Export als PDF": what a reader finds in the file, and what happens when the
// file cannot be written.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "FileDialogs.h"
#include "Messages.h"
#include "ProgramState.h"
#include "Report.h"
#include "ReportTestSupport.h"

namespace {
// Export() reports a failed write with EXPECT and still returns the path, so the calling test goes
// on and its later checks fail as well.
class ReportExport : public ReportFileTest {
 protected:
  QString Export(const TReportPage& page, const QString& name = "report.pdf") {
    const QString path = dir_.filePath(name);
    QString error;
    EXPECT_TRUE(WriteReportPdf(page, path, &error)) << error.toStdString();
    return path;
  }
};

// Darkest grey level in a band of the rendered page (points from the top).
int DarkestIn(const QString& pdf, double topPt, double bottomPt) {
  // The picture goes next to the PDF, into the test's temporary folder, and each call overwrites
  // the last one. With -singlefile pdftoppm adds just ".png" to the base name, without a page
  // number.
  const QString base = QFileInfo(pdf).absolutePath() + "/band";
  RunTool("pdftoppm", {"-r", "50", "-gray", "-png", "-singlefile", pdf, base});
  const QImage image(base + ".png");
  EXPECT_FALSE(image.isNull());
  // White is the start value, so a band without any pixels counts as blank.
  int darkest = 255;
  // Points become pixels at 50 dpi: the footer band from 760 to 804 points covers the pixel rows
  // 527 to 557. The lower end is cut to the image height to keep pixel() inside the picture.
  const int from = int(topPt * 50 / 72), to = std::min(image.height(), int(bottomPt * 50 / 72));
  for (int y = from; y < to; ++y)
    for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
  return darkest;
}

// Limits the size of files this process may write, as a full disk would.
class FileSizeLimit {
 public:
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error instead, and the code under test can react to it.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    // Just the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, but could not raise a lowered hard limit.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back first and the signal handler second, so the low limit is never in force
  // together with the default action that would end the test program.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }

 private:
  rlimit old_{};
  sighandler_t previous_ = nullptr;
};
}  // namespace

// Walks through the rows and moves `at` to each hit. The next search starts one line below, so a
// row printed twice, missing or out of order cannot pass.
TEST_F(ReportExport, ShowsTheSixteenLinesInOrderWithTheirValues) {
  const TReportPage page = ConfiguredKr71300Page();
  const QStringList lines = PdfTextLines(Export(page));
  int at = FindLine(lines, {"Konfigurations-Protokoll"});
  ASSERT_GE(at, 0) << lines.join('\n').toStdString();
  for (const TReportRow& row : page.Rows) {
    if (row.IsBlank()) continue;
    QStringList parts{row.Label};
    // Label and value must stand on the same line. A heading such as "Messbereich" has no value
    // and is searched by its label alone.
    if (!row.Value.isEmpty()) parts << row.Value;
    const int next = FindLine(lines, parts, at + 1);
    ASSERT_GT(next, at) << row.Label.toStdString() << " | " << row.Value.toStdString() << "\n"
                        << lines.join('\n').toStdString();
    at = next;
  }
  EXPECT_GT(FindLine(lines, {"DIP-Schalter:"}, at), at);
  // Searched from the top: S1 and S2 must share a line, but where that line stands is not checked
  // here.
  EXPECT_GE(FindLine(lines, {"S1", "S2"}), 0);
  const int date = FindLine(lines, {"07.03.2024"});
  EXPECT_GT(date, at);
  EXPECT_GT(FindLine(lines, {"Datum", "Unterschrift"}), date);
}

TEST_F(ReportExport, WithoutATagTheValueIsTheUnderscoreLine) {
  TReportPage page = ConfiguredKr71300Page();
  page.Tag.clear();
  // The rows hold finished text, so clearing Tag does not change them; the first row would still
  // show "TT-4711". Both have to be set to describe a page without a tag.
  page.Rows[0].Value = QString(29, '_');
  const QString pdf = Export(page);
  EXPECT_GE(FindLine(PdfTextLines(pdf), {"Messstellennummer", QString(29, '_')}), 0);
  EXPECT_EQ(PdfInfoField(pdf, "Title"), "Konfigurations-Protokoll");
}

TEST_F(ReportExport, CarriesTheDocumentInformation) {
  // The title gets " - " and the tag only when there is a tag. The creator is built around the
  // page's VersionText, so the third case expects the word "Versión" inside it.
  struct Case {
    QString tag, title, version, creator;
  } cases[] = {
      {"TT-4711", "Konfigurations-Protokoll - TT-4711", "Version", "VESTRIN Version 3.0.4"},
      {"", "Konfigurations-Protokoll", "Version", "VESTRIN Version 3.0.4"},
      {"M 1", "Konfigurations-Protokoll - M 1", "Versión", "VESTRIN Versión 3.0.4"},
  };
  for (const Case& c : cases) {
    TReportPage page = ConfiguredKr71300Page();
    page.Tag = c.tag;
    page.VersionText = c.version;
    const QString pdf = Export(page);
    EXPECT_EQ(PdfInfoField(pdf, "Title"), c.title);
    EXPECT_EQ(PdfInfoField(pdf, "Author"), "VESTRIN");
    EXPECT_EQ(PdfInfoField(pdf, "Subject"), page.Subject);
    EXPECT_EQ(PdfInfoField(pdf, "Creator"), c.creator);
    EXPECT_EQ(PdfInfoField(pdf, "Page size"), "596 x 842 pts (A4)");
    EXPECT_EQ(PdfInfoField(pdf, "Pages"), "1");
  }
}

TEST_F(ReportExport, EmbedsTheArialCompatibleFont) {
  const QString fonts = RunTool("pdffonts", {Export(ConfiguredKr71300Page())});
  // The first two lines of pdffonts are the column names and a row of dashes.
  const QStringList rows = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
  // Without this check an empty list would skip the loop and the test would pass without having
  // seen a font.
  ASSERT_FALSE(rows.isEmpty()) << fonts.toStdString();
  for (const QString& row : rows) {
    EXPECT_TRUE(row.contains("LiberationSans") || row.contains("Arial")) << row.toStdString();
    // A type such as "CID TrueType" is two words, so columns are counted from the end, where
    // "object ID" gives two numbers. Such a row has nine columns: "emb" is the fifth from the end,
    // index 9 - 5 = 4.
    const QStringList cols = row.split(' ', Qt::SkipEmptyParts);
    // name, type words ..., encoding, emb, sub, uni, object, generation
    ASSERT_GE(cols.size(), 7);
    EXPECT_EQ(cols[cols.size() - 5], "yes") << "not embedded: " << row.toStdString();
  }
}

TEST_F(ReportExport, FooterOnlyWithACompany) {
  // The band runs from 760 to 804 points below the paper's top edge and holds the footer line at
  // 36 + 728 = 764.
  const double footerTop = 36 + 724, footerBottom = 36 + 768;  // line at 728, text below
  const QString without = Export(ConfiguredKr71300Page(), "without.pdf");
  // The two thresholds lie far apart, 200 for an empty band and 100 for a printed one, so light
  // smoothing cannot turn one result into the other.
  EXPECT_GT(DarkestIn(without, footerTop, footerBottom), 200) << "no footer line or text";

  TReportPage page = ConfiguredKr71300Page();
  page.CompanyLine = ReportCompanyLine("Muster GmbH", "Hauptstr. 1||12345 Musterstadt");
  const QString with = Export(page, "with.pdf");
  EXPECT_GE(FindLine(PdfTextLines(with), {"Muster GmbH, Hauptstr. 1, 12345 Musterstadt"}), 0);
  EXPECT_LT(DarkestIn(with, footerTop, footerBottom), 100);
}

TEST(ReportCompanyLine, JoinsTheNonEmptyAddressFields) {
  // Without a company the address is dropped too. Empty fields between or after the bars leave no
  // stray comma, and of eleven fields the first ten are used.
  const struct {
    const char *company, *address, *line;
  } cases[] = {
      {"", "Street 1|Town", ""},
      {"ACME", "", "ACME"},
      {"ACME", "Street 1||Town|", "ACME, Street 1, Town"},
      {"ACME", "1|2|3|4|5|6|7|8|9|10|11", "ACME, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportCompanyLine(c.company, c.address), c.line);
}

// An unwritable target gets the page's message (the user's language) with the
// path, and leaves no file behind, nor a damaged older one.
TEST_F(ReportExport, UnwritableTargetsFailCleanly) {
  const TReportPage page = ConfiguredKr71300Page();
  // Two different obstacles: the parent folder of `gone` does not exist, while `folder` is a
  // directory that already has the name of the report.
  const QString gone = dir_.filePath("gone/report.pdf");
  const QString folder = dir_.filePath("folder.pdf");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("folder.pdf"));
  for (const QString& path : {gone, folder}) {
    QString error;
    EXPECT_FALSE(WriteReportPdf(page, path, &error)) << path.toStdString();
    EXPECT_TRUE(error.startsWith("Fehler beim Schreiben der Datei!\n")) << error.toStdString();
    // The path is compared with native separators, the form in which the message shows it to the
    // user.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(gone));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ReportExport, AFullDiskKeepsTheOlderReport) {
  const QString path = dir_.filePath("report.pdf");
  {
    // The inner block closes the file, so the older text is on disk before the export starts.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older report");
  }
  bool written = true;
  QString error;
  {
    // The limit holds for every file this process writes, so its scope covers just the export. A
    // page with an embedded font needs far more than 1000 bytes, so writing breaks off partway.
    FileSizeLimit limit(1000);
    written = WriteReportPdf(ConfiguredKr71300Page(), path, &error);
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.startsWith("Fehler beim Schreiben der Datei!")) << error.toStdString();
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("older report"));
  // The older report must be the only file left, which also rules out a half-written temporary
  // file beside it.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"report.pdf"}) << "no leftovers";
}

TEST_F(ReportExport, AFolderWithoutWritePermissionFailsCleanly) {
  // Permission bits do not stop root, so the export would succeed there and the test would prove
  // nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  const QString locked = dir_.filePath("locked");
  ASSERT_TRUE(QDir(dir_.path()).mkdir("locked"));
  // Read and execute permission remain, so the folder can still be entered and listed for the
  // check below. From here to the restoring call there are only EXPECT checks, so a failure does
  // not skip it.
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
  QString error;
  EXPECT_FALSE(WriteReportPdf(ConfiguredKr71300Page(), locked + "/report.pdf", &error));
  EXPECT_TRUE(error.startsWith("Fehler beim Schreiben der Datei!")) << error.toStdString();
  EXPECT_TRUE(QDir(locked).entryList(QDir::Files).isEmpty());
  QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The page's proposal goes into the folder the dialog used last; a page
// without one leaves the last choice.
TEST_F(ReportExport, TheDialogProposesThePagesFileNameInItsLastFolder) {
  // The hook notes the proposal and cancels, so four calls run without writing a file.
  QStringList proposed;
  SetFileDialogHook([&](FileDialogKind, const TFileDialog& d) {
    proposed << d.FileName;
    return QString();  // Cancel
  });
  TReportPage page = ConfiguredKr71300Page();
  page.FileName = "TT_101_71300_2026-12-14.pdf";
  TFileDialog dialog;
  ExportReportPdf(nullptr, page, &dialog);  // never used: the name alone
  dialog.InitialDir = dir_.path();
  ExportReportPdf(nullptr, page, &dialog);
  dialog.InitialDir.clear();
  dialog.FileName = "/elsewhere/old.pdf";
  ExportReportPdf(nullptr, page, &dialog);  // the folder of the last file
  page.FileName.clear();
  // With no file name on the page, the dialog keeps what the third call put there. The fourth
  // entry therefore equals the third, although that dialog was cancelled.
  ExportReportPdf(nullptr, page, &dialog);
  EXPECT_EQ(proposed, (QStringList{"TT_101_71300_2026-12-14.pdf",
                                   dir_.filePath("TT_101_71300_2026-12-14.pdf"),
                                   "/elsewhere/TT_101_71300_2026-12-14.pdf",
                                   "/elsewhere/TT_101_71300_2026-12-14.pdf"}));
  // The hook refers to the local `proposed`, so it is removed before that list goes out of scope.
  SetFileDialogHook(nullptr);
}

TEST_F(ReportExport, MenuCommandUsesTheReportDialogAndReportsFailures) {
  QStringList messages;
  SetMessageHook([&](const QString& text, QMessageBox::Icon) { messages << text; });
  // Captured by reference: each round below sets the path that the dialog will return, and an
  // empty one means Cancel.
  QString answer;
  int asked = 0;
  SetFileDialogHook([&](FileDialogKind kind, const TFileDialog&) {
    EXPECT_EQ(kind, FileDialogKind::Save);
    ++asked;
    return answer;
  });
  const TReportPage page = ConfiguredKr71300Page();

  answer.clear();  // Cancel
  ExportReportPdf(nullptr, page);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(messages.isEmpty());

  answer = dir_.filePath("chosen.pdf");
  ExportReportPdf(nullptr, page);
  EXPECT_TRUE(QFileInfo::exists(answer));
  EXPECT_TRUE(messages.isEmpty());

  answer = dir_.filePath("gone/chosen.pdf");
  ExportReportPdf(nullptr, page);
  // ASSERT, because messages[0] must not be read from an empty list. Exactly one message also
  // shows that the two rounds before stayed silent.
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(page.WriteError));
}
