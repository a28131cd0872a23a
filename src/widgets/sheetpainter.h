#pragma once
// Paints a printed sheet (program, date, page, inputs in words, the grid as a
// table, the VAT line) on a printer or a PDF writer.
#include "base/tabletext.h"

#include <QByteArray>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace pricora {

// Paints `sheet` within the page layout of `device`, which the caller has set
// (A4 for a PDF). The table's titles repeat on every further page a long table
// needs, and the pages are then numbered. Money and quantity columns (their kinds) are
// right-aligned. A table wider than the page is set in a smaller type, and
// only below the smallest readable size are its cells cut short. Returns false
// when nothing could be painted on the device.
bool PaintSheet(QPagedPaintDevice& device, const PrintSheet& sheet);

// A4 with margins of 15 mm, portrait or (for wide tables) landscape: the page
// every sheet of the program is set on.
QPageLayout SheetPageLayout(bool landscape = false);
// `sheet` as a PDF document at 300 dpi on `layout`, its title `title` and
// its creator Pricora; empty when it could not be drawn.
QByteArray SheetPdf(const PrintSheet& sheet, const QPageLayout& layout, const QString& title);

}  // namespace pricora
