#pragma once
// The report's typeface. The page is laid out for Arial; where Arial is not
// installed (Linux), the metric-compatible Liberation Sans takes its place so
// that every line keeps its width and position. The PDF embeds the font, so
// the file looks the same on every machine.

#include <QFont>

QFont ReportFont(double pointSize, bool bold = false);
