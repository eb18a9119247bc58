#pragma once
// Pictures of a model's configuration report, drawn again for the page rather
// than copied from the screen, so the PDF and the paper get sharp lines at
// any size.

#include <cstdint>

#include "DiagramGeometry.h"
#include "ReportPage.h"

// One DIP-switch bank; `highlight` marks the switches the device reads.
TReportPicture DipBankPicture(uint32_t switches, uint32_t highlight = 0);
// The transfer-function diagram in the size the window shows it.
TReportPicture DiagramPicture(const TDiagramInput& diagram);
