#pragma once
// Document information (title, author, subject, creator) of a finished PDF.
// Qt's PDF writer only knows title and creator, so the complete dictionary is
// added as an incremental update: a new version of the information object,
// a one-entry cross-reference section and a trailer that points back to the
// original one. The original bytes stay untouched, so every reader sees a
// well-formed file whatever Qt wrote before.

#include <QByteArray>
#include <QString>

struct TPdfDocInfo {
  QString Title;
  QString Author;
  QString Subject;
  QString Creator;
  QString Producer;
  QByteArray CreationDate;  // "D:20240131120000Z" style; empty: taken over from the file
};

// Appends the update to `pdf`. Returns false (and leaves `pdf` unchanged) when
// the file has no classic trailer to build on.
bool AppendPdfDocInfo(QByteArray& pdf, const TPdfDocInfo& info);

// A PDF text string: UTF-16BE with byte-order mark, written as hex so that no
// character of a tag or caption can end the string early.
QByteArray PdfTextString(const QString& text);
