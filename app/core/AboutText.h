#pragma once
// Texts of the About window that are built from settings.
#include <QString>
#include <QStringList>

// Lines of the notice box: the rights line, the OEM company (an empty line
// when there is none) and each non-empty field of the OEM address split at
// "|", at most ten fields.
QStringList AboutNoticeLines(const QString& rightsLine, const QString& company,
                             const QString& address);

// Replaces the first "%s" of a resource text with `arg`. A translation
// without the placeholder is shown as it is rather than garbled.
QString FormatText(const QString& text, const QString& arg);
