#pragma once
// Numbers the user edits or the program reads back (edits, grid cells,
// diagram labels, record texts): one way to write them and one way to read
// them, so that every shown value reads back to the number it shows.
//
// Written: fixed point, the locale's decimal separator, never a group
// separator. A German "1.300,0" would read back as 1.3 wherever a point is
// also accepted as the decimal separator, and a French narrow no-break space
// cannot be typed back at all.
// Read: the locale's decimal separator or a point; group separators are
// refused, so "1.500" in German is no number rather than 1500.

#include <QLocale>
#include <QString>
#include <optional>

// `value` with `decimals` decimals in `locale`'s notation, without grouping.
QString FormatNumber(double value, int decimals, const QLocale& locale = QLocale());

// The finite number `text` holds (blanks around it ignored), in `locale`'s
// notation or with a decimal point; nothing for anything else (empty text,
// letters, group separators, infinity, NaN).
std::optional<double> ParseNumber(const QString& text, const QLocale& locale = QLocale());
