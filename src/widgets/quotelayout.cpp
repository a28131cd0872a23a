/*
 * Measures and breaks text for a quote's sheet before anything is drawn. SetTable picks a type
 * size and column widths by measuring with Width, then passes each cell through Wrap to get its
 * lines and each row's height. Wrap and SetTable must measure with the same fonts the painter
 * draws with, or the text no longer fits its place. Logo decodes the image bytes and fixes the
 * size at which it is shown.
 */
#include "widgets/quotelayout.h"

#include <QByteArray>
#include <QFontMetricsF>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <numeric>

#include "base/tabletext.h"

namespace pricora::quotelayout {

namespace {

constexpr double kTableSize = 9;
constexpr double kSmallestTableSize = 6;
constexpr double kNarrowestText = 110;
constexpr double kLogoWidth = 150;
constexpr double kLogoHeight = 44;

}  // namespace

QFont Font(double size, bool bold, bool italic) {
  QFont font("DejaVu Sans");
  // Rounds to whole pixels, so 8.5 gives 9 and 11.5 gives 12, and keeps to at least 1, as Qt
  // refuses a pixel size of 0. The painter's unit is one point, so a pixel here is a point.
  font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  font.setBold(bold);
  font.setItalic(italic);
  // No "fi" and the like joined into one glyph: a PDF reader could not find
  // or copy such words letter by letter.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

double Spacing(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }
double Width(const QFont& font, const QString& text) {
  return QFontMetricsF(font).horizontalAdvance(text);
}

QStringList Wrap(const QFont& font, const QString& text, double width) {
  QStringList out;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& part : text.split('\n')) {
    // An empty part still gives one empty line, so an empty text counts as one line high and blank
    // lines keep their room.
    if (part.isEmpty()) {
      out << QString();
      continue;
    }
    QTextLayout layout(part, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      // The width must be set before textStart and textLength are read, because setting it is what
      // fills the line. It is kept at 1 or more for columns narrower than their padding.
      line.setLineWidth(std::max(1.0, width));
      // Trimming drops the blank at which the line was broken, so that right-aligned lines end
      // flush.
      out << part.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return out;
}

Logo::Logo(const std::string& bytes) {
  if (bytes.empty()) return;
  const QByteArray data = QByteArray::fromStdString(bytes);
  QSizeF natural;
  // SVG is text: its first sign, after a byte order mark and blanks, opens a tag.
  QByteArray start = data.left(64);
  // trimmed() strips only blanks, so the byte order mark has to go first or the "<" would not be
  // found.
  if (start.startsWith("\xEF\xBB\xBF")) start.remove(0, 3);
  if (start.trimmed().startsWith('<')) {
    svg = std::make_shared<QSvgRenderer>(data);
    if (svg->isValid()) {
      natural = svg->viewBoxF().size();
      if (natural.isEmpty()) natural = svg->defaultSize();
    }
    // `size` stays at QSizeF's invalid default when nothing usable was read, and Shown() is then
    // false.
    if (natural.isEmpty()) svg.reset();
  } else if (image.loadFromData(data)) {
    natural = image.size();
  }
  if (natural.isEmpty()) return;
  // Scales small logos up as well as large ones down: 300 x 100 becomes 132 x 44, and 30 x 11
  // becomes 120 x 44.
  size = natural.scaled(kLogoWidth, kLogoHeight, Qt::KeepAspectRatio);
}

double Table::Width() const { return std::accumulate(widths.begin(), widths.end(), 0.0); }

Table SetTable(const TextGrid& grid, double width) {
  Table t;
  t.right = RightAlignedColumns(grid);
  const size_t cols = static_cast<size_t>(grid.ColCount());
  const size_t texts = static_cast<size_t>(std::count(t.right.begin(), t.right.end(), false));
  for (double size = kTableSize; size >= kSmallestTableSize; size -= 1) {
    t.size = size;
    t.widths.assign(cols, 0);
    double money = 0;
    for (size_t c = 0; c < cols; ++c) {
      if (!t.right[c]) continue;
      // Titles are measured in bold because row 0 is set in bold; the cells below are measured in
      // the regular type.
      double w = Width(Font(size, true), Q(grid.ColumnTitle(static_cast<int>(c))));
      for (int r = 1; r < grid.RowCount(); ++r) {
        w = std::max(w, Width(Font(size), Q(std::string(grid.Cell(static_cast<int>(c), r)))));
      }
      // The padding is taken off again before wrapping, which leaves 1 point to spare so that
      // rounding does not break an amount.
      t.widths[c] = w + 2 * kPad + 1;
      if (grid.ColumnKindAt(static_cast<int>(c)) == ColumnKind::kMoney) money = std::max(money, t.widths[c]);
    }
    std::vector<double> even = t.widths;
    for (size_t c = 0; c < cols; ++c) {
      if (grid.ColumnKindAt(static_cast<int>(c)) == ColumnKind::kMoney) even[c] = money;
    }
    const double fixed_even = std::accumulate(even.begin(), even.end(), 0.0);
    // Money columns of 60 and 80 become 80 each if 160 plus 110 for each text column still fits;
    // otherwise each keeps its own width. Text columns are still 0 here.
    if (fixed_even + static_cast<double>(texts) * kNarrowestText <= width) t.widths = even;
    const double fixed = t.Width();
    const double left = width - fixed;
    // The size is taken once each text column gets 110 points, and at 6 in any case. At a width of
    // 500 with 160 fixed, two text columns get 170 each. With no text column the first size is
    // taken, and the division below is not reached.
    if (texts == 0 || left >= static_cast<double>(texts) * kNarrowestText ||
        size - 1 < kSmallestTableSize) {
      for (size_t c = 0; c < cols; ++c) {
        if (!t.right[c]) t.widths[c] = std::max(kNarrowestText, left / static_cast<double>(texts));
      }
      break;
    }
  }
  // Beyond the smallest type the columns are narrowed alike.
  if (t.Width() > width) {
    // A table 625 wide on 500 is scaled by 0.8. This comes before wrapping, so the cells are
    // broken to the final widths.
    const double scale = width / t.Width();
    for (double& w : t.widths) w *= scale;
  }
  const double line = Spacing(Font(t.size));
  for (int r = 0; r < grid.RowCount(); ++r) {
    std::vector<QStringList> row;
    qsizetype lines = 1;
    for (size_t c = 0; c < cols; ++c) {
      const QString text = r == 0 ? Q(grid.ColumnTitle(static_cast<int>(c)))
                                  : Q(std::string(grid.Cell(static_cast<int>(c), r)));
      row.push_back(Wrap(Font(t.size, r == 0), text, t.widths[c] - 2 * kPad));
      lines = std::max(lines, row.back().size());
    }
    t.cells.push_back(std::move(row));
    // The tallest cell sets the row's height; the extra 5 is 2.5 above and 2.5 below the text, as
    // the painter places it.
    t.heights.push_back(static_cast<double>(lines) * line + 5);
  }
  return t;
}

// Lays out the sheet from top to bottom, page after page. Without a painter
// it only counts the pages; with one it paints them, each footer saying how
// many there are. Both runs take the same decisions.

}  // namespace pricora::quotelayout
