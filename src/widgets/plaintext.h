#pragma once
// Text from outside the program (price lists, downloads, file names, the
// error texts of libraries) is shown as it stands. Qt takes a text with a "<"
// in it for rich text: a price-list cell could then become a link that opens
// a local file, or name a file in an <img> tag that Qt opens to draw it (a
// FIFO there blocks the window for good). Every label, tooltip and message
// that may show such text goes through these.
#include <QString>

class QLabel;
class QWidget;

namespace pricora {

// A label that shows `text`, and any text it is given later, as plain text.
QLabel* NewPlainLabel(const QString& text, QWidget* parent);

// A tooltip that shows `text` literally. Tooltips take no text format of
// their own, so the text is escaped into rich text that says just that.
QString PlainToolTip(const QString& text);

}  // namespace pricora
