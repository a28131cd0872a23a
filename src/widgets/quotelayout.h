#pragma once
// The type and the measures of a quote's sheet: its fonts, texts wrapped to
// a width, tables set to the page, and the logo read from its bytes. Every
// size is in points.
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "base/textgrid.h"

class QSvgRenderer;

namespace pricora::quotelayout {

// A table cell's room on either side of its text.
inline constexpr double kPad = 5;

// DejaVu Sans at `size`, set so that a PDF reader finds and copies every
// word letter by letter.
QFont Font(double size, bool bold = false, bool italic = false);
QString Q(const std::string& text);
double Spacing(const QFont& font);
double Width(const QFont& font, const QString& text);

// `text` in lines no wider than `width`: broken at spaces, and inside a word
// only where the word alone is wider; each line break of the text kept.
QStringList Wrap(const QFont& font, const QString& text, double width);

// The logo as its bytes give it: SVG drawn as lines and shapes, PNG or JPEG
// as a picture; nothing shown when the bytes are neither.
struct Logo {
  QImage image;
  std::shared_ptr<QSvgRenderer> svg;
  QSizeF size;  // at most 150 x 44, its proportions kept

  explicit Logo(const std::string& bytes);
  bool Shown() const { return !size.isEmpty(); }
};

// A table as it is set: its type size, column widths, and each row's cells
// in lines, the title row first.
struct Table {
  double size = 9;
  std::vector<double> widths;
  std::vector<bool> right;
  std::vector<std::vector<QStringList>> cells;
  std::vector<double> heights;
  double Width() const;
};

// `grid` set `width` wide: amounts and titles whole, in the largest type
// (9 points down to 6) that leaves each text column 110 points; the text
// columns share the rest and wrap. Money columns stand as wide as the
// widest of them where that fits.
Table SetTable(const TextGrid& grid, double width);

}  // namespace pricora::quotelayout
