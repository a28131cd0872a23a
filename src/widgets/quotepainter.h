#pragma once
// Paints a quote's sheet (QuoteDocument) on a printer or a PDF writer: the
// letterhead with the logo, who the quote is for, each part's table with its
// totals, the closing blocks and the block to sign, and on every page a
// footer with the quote's number and "Page 1 of 2".
#include <QByteArray>
#include <QPageLayout>

#include "base/quotedocument.h"

class QPagedPaintDevice;

namespace pricora {

// The page of the sheet: A4 with margins of 15 mm, across for the document's
// wide tables.
QPageLayout QuotePageLayout(const QuoteDocument& doc);

// Paints `doc` within the page layout of `device`, which the caller has set.
// A table's long descriptions wrap; a table that breaks onto the next page
// repeats its titles there, and its totals are never parted. Returns false
// when nothing could be painted on the device.
bool PaintQuote(QPagedPaintDevice& device, const QuoteDocument& doc);

// `doc` as a PDF document at 300 dpi on QuotePageLayout(doc), its title
// `doc.pdf_title` and its creator `doc.author`; empty when it could not be
// drawn.
QByteArray QuotePdf(const QuoteDocument& doc);

}  // namespace pricora
