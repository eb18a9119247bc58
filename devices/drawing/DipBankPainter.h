#pragma once
// Drawing of one bank of ten DIP switches on the "IDB_DIP10" body (116 x 40).
// Switch n (1 ... 10) sits at x = 5 + 11 (n - 1) ... x + 7, y = 12 ... 28;
// the upper half means ON.

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <cstdint>

inline constexpr int kDipBankWidth = 116;
inline constexpr int kDipBankHeight = 40;

// Left column of switch n (1 ... 10).
inline constexpr int DipSwitchX(int n) { return 5 + 11 * (n - 1); }

// Draws the bank into target (default 0, 0, 116, 40). switches: bit n-1 set =
// switch n ON; highlight: ON switches whose bit is set here are drawn yellow.
void PaintDipBank(QPainter& p, uint32_t switches, uint32_t highlight = 0, const QRectF& target = {});
// The bank as a 116 x 40 image ("DrawDipBank"), with `devicePixelRatio`
// pixels per point on a high-density screen.
QImage RenderDipBank(uint32_t switches, uint32_t highlight = 0, qreal devicePixelRatio = 1.0);
