#pragma once
// Paints a printed sheet (program, date, page, inputs in words, the grid as a
// table, the VAT line) on a printer or a PDF writer.
#include "base/tabletext.h"

class QPagedPaintDevice;

namespace pricora {

// Paints `sheet` within the page layout of `device`, which the caller has set
// (A4 for a PDF). The table's titles repeat on every further page a long table
// needs, and the pages are then numbered. Money and quantity columns (their kinds) are
// right-aligned. A table wider than the page is set in a smaller type, and
// only below the smallest readable size are its cells cut short. Returns false
// when nothing could be painted on the device.
bool PaintSheet(QPagedPaintDevice& device, const PrintSheet& sheet);

}  // namespace pricora
