#pragma once
// The labelled lines of a model's configuration (ConfigFields.h) as rows of
// its report page.

#include <vector>

#include "ConfigFields.h"
#include "ReportPage.h"

inline void AppendReportRows(std::vector<TReportRow>& rows,
                             const std::vector<TConfigReportRow>& lines) {
  for (const TConfigReportRow& l : lines)
    rows.emplace_back(l.Label, l.Value, l.Third, l.PrintAdvance);
}
