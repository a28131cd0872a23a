#include "widgets/sheetpainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QStringList>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string_view>

namespace pricora {

namespace {

// Every size below is in points: the painter is scaled so that one unit is one
// point whatever the device's resolution.
constexpr double kTitleSize = 16;
constexpr double kPageNameSize = 13;
constexpr double kTextSize = 10;
constexpr double kTableSize = 9;
constexpr double kSmallestTableSize = 6;
constexpr double kCellPadding = 5;
constexpr double kFooterSize = 8;
constexpr double kNarrowestAmount = 48;
// Below this size a table's long texts wrap, onto kMostLines lines at most,
// and a text column is never narrower than kNarrowestText (or its title).
constexpr double kWrapFromSize = 8;
constexpr int kMostLines = 5;
constexpr double kNarrowestText = 90;

QFont SheetFont(double size, bool bold = false) {
  QFont font("DejaVu Sans");
  font.setPixelSize(std::max(1, static_cast<int>(size + 0.5)));
  font.setBold(bold);
  // No "fi" and the like joined into one ligature glyph: a PDF reader could
  // not find or copy such words letter by letter.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The table's type size, column widths and row heights for a page `width` wide.
struct TableLayout {
  double size = kTableSize;
  std::vector<double> widths;
  // Text columns wrap onto more lines where the page is too narrow for them.
  bool wrap = false;
  double line_height = 0;
  // Per row of the table, the title row first.
  std::vector<double> row_heights;
};

std::vector<double> NaturalWidths(const TextGrid& table, double size) {
  const QFontMetricsF plain(SheetFont(size));
  const QFontMetricsF bold(SheetFont(size, true));
  std::vector<double> widths;
  for (int col = 0; col < table.ColCount(); ++col) {
    double w = bold.horizontalAdvance(Q(table.ColumnTitle(col)));
    for (int row = 1; row < table.RowCount(); ++row) {
      w = std::max(w, plain.horizontalAdvance(Q(table.Cell(col, row))));
    }
    widths.push_back(w + 2 * kCellPadding);
  }
  return widths;
}

// Amount columns as wide as the widest of them, so that the figures stand in
// even columns; where that does not fit, each keeps its own width.
std::vector<double> EvenAmountWidths(std::vector<double> widths, const std::vector<bool>& amounts,
                                     double width) {
  double widest = kNarrowestAmount;
  for (size_t col = 0; col < widths.size(); ++col) {
    if (amounts[col]) widest = std::max(widest, widths[col]);
  }
  std::vector<double> even = widths;
  for (size_t col = 0; col < even.size(); ++col) {
    if (amounts[col]) even[col] = widest;
  }
  return std::accumulate(even.begin(), even.end(), 0.0) <= width ? even : widths;
}

// `text` broken at spaces into lines no wider than `width`, at most `lines`
// of them; what does not fit is cut short with "…".
QString WrapLines(const QFontMetricsF& metrics, const QString& text, double width, int lines) {
  const QStringList words = text.split(' ', Qt::SkipEmptyParts);
  QStringList out;
  QString line;
  for (qsizetype i = 0; i < words.size(); ++i) {
    const QString longer = line.isEmpty() ? words[i] : line + ' ' + words[i];
    if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
      line = longer;
      continue;
    }
    if (out.size() == lines - 1) {
      // The last line takes the rest, to be cut short below.
      line = longer;
      for (qsizetype k = i + 1; k < words.size(); ++k) line += ' ' + words[k];
      break;
    }
    out << line;
    line = words[i];
  }
  out << line;
  for (QString& l : out) l = metrics.elidedText(l, Qt::ElideRight, width);
  return out.join('\n');
}

double Sum(const std::vector<double>& widths) {
  return std::accumulate(widths.begin(), widths.end(), 0.0);
}

// Amounts and titles whole, the text columns narrowed to share what is left
// and their cells wrapped: nothing when even a text column as narrow as its
// title (or kNarrowestText) leaves no room.
std::optional<std::vector<double>> WrappedWidths(const TextGrid& table,
                                                 const std::vector<double>& natural,
                                                 const std::vector<bool>& amounts, double size,
                                                 double width) {
  const QFontMetricsF bold(SheetFont(size, true));
  std::vector<double> widths = natural;
  double fixed = 0;
  double excess = 0;
  std::vector<double> least(natural.size(), 0);
  for (size_t col = 0; col < natural.size(); ++col) {
    if (amounts[col]) {
      fixed += natural[col];
      continue;
    }
    least[col] = std::min(natural[col],
                          std::max(kNarrowestText, bold.horizontalAdvance(Q(table.ColumnTitle(
                                                       static_cast<int>(col)))) +
                                                       2 * kCellPadding));
    fixed += least[col];
    excess += natural[col] - least[col];
  }
  if (fixed > width) return std::nullopt;
  // What is left goes to each text column in the measure it needs more.
  const double share = excess > 0 ? std::min(1.0, (width - fixed) / excess) : 0;
  for (size_t col = 0; col < natural.size(); ++col) {
    if (!amounts[col]) widths[col] = least[col] + (natural[col] - least[col]) * share;
  }
  return widths;
}

TableLayout LayOutTable(const TextGrid& table, double width) {
  TableLayout layout;
  const std::vector<bool> amounts = RightAlignedColumns(table);
  bool fits = false;
  for (double size = kTableSize; size >= kSmallestTableSize && !fits; size -= 0.5) {
    layout.size = size;
    const std::vector<double> natural = NaturalWidths(table, size);
    layout.widths = EvenAmountWidths(natural, amounts, width);
    fits = Sum(layout.widths) <= width;
    // Below a readable size, long texts wrap rather than the type shrinking
    // further, and amounts and titles are never cut.
    if (!fits && size <= kWrapFromSize) {
      if (auto wrapped = WrappedWidths(table, natural, amounts, size, width)) {
        layout.widths = std::move(*wrapped);
        layout.wrap = true;
        fits = true;
      }
    }
  }
  const double total = Sum(layout.widths);
  if (total > width) {
    for (double& w : layout.widths) w *= width / total;
  }
  const QFontMetricsF metrics(SheetFont(layout.size));
  layout.line_height = metrics.lineSpacing();
  const double single = metrics.height() + 5;
  layout.row_heights.assign(static_cast<size_t>(std::max(1, table.RowCount())), single);
  if (layout.wrap) {
    for (int row = 1; row < table.RowCount(); ++row) {
      qsizetype lines = 1;
      for (int col = 0; col < table.ColCount(); ++col) {
        if (amounts[static_cast<size_t>(col)]) continue;
        const double w = layout.widths[static_cast<size_t>(col)] - 2 * kCellPadding;
        lines = std::max(lines, WrapLines(metrics, Q(table.Cell(col, row)), w, kMostLines)
                                        .count('\n') + 1);
      }
      layout.row_heights[static_cast<size_t>(row)] =
          single + static_cast<double>(lines - 1) * layout.line_height;
    }
  }
  return layout;
}

class SheetPainter {
 public:
  SheetPainter(QPainter& painter, const PrintSheet& sheet, QRectF area)
      : p_(painter), sheet_(sheet), area_(area) {
    table_ = LayOutTable(sheet.table, area.width());
    amounts_ = RightAlignedColumns(sheet.table);
  }

  // Rows of the table on each page: the first page below the heading, every
  // further one from the top; the VAT line needs room after the last row.
  std::vector<std::pair<int, int>> PageRows() const {
    std::vector<std::pair<int, int>> pages;
    const int rows = sheet_.table.RowCount() - 1;
    double top = HeadingHeight();
    int first = 1;
    const double footer_room = 2 * kFooterSize;
    double last_used = 0;
    do {
      double used = top + Height(0);
      int count = 0;
      // At least one row a page, however tall.
      while (first + count <= rows &&
             (count == 0 || used + Height(first + count) <= area_.height() - footer_room)) {
        used += Height(first + count);
        ++count;
      }
      pages.emplace_back(first, count);
      first += count;
      last_used = used;
      top = 0;
    } while (first <= rows);
    if ((sheet_.vat || !sheet_.notes.empty()) &&
        last_used + VATHeight() > area_.height() - footer_room)
      pages.emplace_back(first, 0);
    return pages;
  }

  void PaintPage(int page, int pages, int first_row, int row_count) {
    double y = area_.top();
    if (page == 0) y = PaintHeading();
    y = PaintTable(y, first_row, row_count);
    if (page == pages - 1) {
      p_.setFont(SheetFont(kTextSize));
      p_.setPen(Qt::black);
      y += 12;
      if (sheet_.vat) {
        p_.drawText(QRectF(area_.left(), y, area_.width(), LineHeight(kTextSize)),
                    Qt::AlignLeft | Qt::AlignTop, Q(*sheet_.vat));
        y += LineHeight(kTextSize) + 6;
      }
      for (const std::string& line : sheet_.notes) {
        p_.drawText(QRectF(area_.left(), y, area_.width(), LineHeight(kTextSize)),
                    Qt::AlignLeft | Qt::AlignTop, Q(line));
        y += LineHeight(kTextSize) + 2;
      }
    }
    if (pages > 1) {
      p_.setFont(SheetFont(kFooterSize));
      p_.setPen(QColor(90, 90, 90));
      p_.drawText(QRectF(area_.left(), area_.bottom() - kFooterSize * 1.5, area_.width(),
                         kFooterSize * 1.5),
                  Qt::AlignRight | Qt::AlignBottom,
                  QString("Page %1 of %2").arg(page + 1).arg(pages));
    }
  }

 private:
  double LineHeight(double size) const { return QFontMetricsF(SheetFont(size)).height(); }
  double Height(int row) const { return table_.row_heights[static_cast<size_t>(row)]; }
  // The VAT line and the closing notes after the table.
  double VATHeight() const {
    return 12 + (sheet_.vat ? LineHeight(kTextSize) + 6 : 0) +
           static_cast<double>(sheet_.notes.size()) * (LineHeight(kTextSize) + 2);
  }

  double HeadingHeight() const {
    return LineHeight(kTitleSize) + 8 + 10 + LineHeight(kPageNameSize) + 6 +
           static_cast<double>(sheet_.inputs.size()) * (LineHeight(kTextSize) + 2) + 12;
  }

  // Program and date, a rule, the page's name and its inputs. Returns where
  // the table starts.
  double PaintHeading() {
    double y = area_.top();
    const double title_h = LineHeight(kTitleSize);
    p_.setPen(QColor(0x1f, 0x4e, 0x79));
    p_.setFont(SheetFont(kTitleSize, true));
    p_.drawText(QRectF(area_.left(), y, area_.width(), title_h), Qt::AlignLeft | Qt::AlignBottom,
                Q(sheet_.program));
    p_.setPen(Qt::black);
    p_.setFont(SheetFont(kTextSize));
    p_.drawText(QRectF(area_.left(), y, area_.width(), title_h), Qt::AlignRight | Qt::AlignBottom,
                Q(sheet_.date));
    y += title_h + 8;
    p_.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 0.8));
    p_.drawLine(QPointF(area_.left(), y), QPointF(area_.right(), y));
    y += 10;
    p_.setPen(Qt::black);
    p_.setFont(SheetFont(kPageNameSize, true));
    p_.drawText(QRectF(area_.left(), y, area_.width(), LineHeight(kPageNameSize)),
                Qt::AlignLeft | Qt::AlignVCenter, Q(sheet_.page));
    y += LineHeight(kPageNameSize) + 6;
    p_.setFont(SheetFont(kTextSize));
    for (const std::string& line : sheet_.inputs) {
      p_.drawText(QRectF(area_.left(), y, area_.width(), LineHeight(kTextSize)),
                  Qt::AlignLeft | Qt::AlignVCenter, Q(line));
      y += LineHeight(kTextSize) + 2;
    }
    return y + 12;
  }

  void PaintRow(double y, int row, bool title) {
    const TextGrid& t = sheet_.table;
    double x = area_.left();
    const QFontMetricsF metrics(p_.font());
    for (int col = 0; col < t.ColCount(); ++col) {
      const double w = table_.widths[static_cast<size_t>(col)];
      const QRectF cell(x + kCellPadding, y, w - 2 * kCellPadding, Height(title ? 0 : row));
      const QString text = title ? Q(t.ColumnTitle(col)) : Q(t.Cell(col, row));
      const bool right = amounts_[static_cast<size_t>(col)];
      const Qt::Alignment align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
      if (table_.wrap && !title && !right) {
        p_.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                    WrapLines(metrics, text, cell.width(), kMostLines));
      } else {
        p_.drawText(cell, align, metrics.elidedText(text, Qt::ElideRight, cell.width()));
      }
      x += w;
    }
  }

  double PaintTable(double y, int first_row, int row_count) {
    const double width = std::accumulate(table_.widths.begin(), table_.widths.end(), 0.0);
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(0xe4, 0xea, 0xf1));
    p_.drawRect(QRectF(area_.left(), y, width, Height(0)));
    p_.setBrush(Qt::NoBrush);
    p_.setPen(Qt::black);
    p_.setFont(SheetFont(table_.size, true));
    PaintRow(y, 0, true);
    y += Height(0);
    p_.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 0.8));
    p_.drawLine(QPointF(area_.left(), y), QPointF(area_.left() + width, y));
    p_.setFont(SheetFont(table_.size));
    for (int row = first_row; row < first_row + row_count; ++row) {
      // Every other row shaded, so that a figure is read in its own row.
      if ((row - 1) % 2 == 1) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0xf4, 0xf6, 0xf8));
        p_.drawRect(QRectF(area_.left(), y, width, Height(row)));
        p_.setBrush(Qt::NoBrush);
      }
      p_.setPen(Qt::black);
      PaintRow(y, row, false);
      y += Height(row);
    }
    p_.setPen(QPen(QColor(0xb0, 0xb8, 0xc4), 0.5));
    p_.drawLine(QPointF(area_.left(), y), QPointF(area_.left() + width, y));
    return y;
  }

  QPainter& p_;
  const PrintSheet& sheet_;
  QRectF area_;
  TableLayout table_;
  std::vector<bool> amounts_;
};

}  // namespace

bool PaintSheet(QPagedPaintDevice& device, const PrintSheet& sheet) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double scale = device.logicalDpiX() / 72.0;
  painter.scale(scale, scale);
  const QRectF points = device.pageLayout().paintRect(QPageLayout::Point);
  SheetPainter sheet_painter(painter, sheet, QRectF(0, 0, points.width(), points.height()));
  const auto pages = sheet_painter.PageRows();
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !device.newPage()) return false;
    sheet_painter.PaintPage(static_cast<int>(i), static_cast<int>(pages.size()), pages[i].first,
                            pages[i].second);
  }
  return painter.end();
}

QPageLayout SheetPageLayout(bool landscape) {
  return QPageLayout(QPageSize(QPageSize::A4),
                     landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(15, 15, 15, 15));
}

QByteArray SheetPdf(const PrintSheet& sheet, const QPageLayout& layout, const QString& title) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(layout);
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator("Pricora");
    if (!PaintSheet(writer, sheet)) return {};
  }
  return buffer.data();
}

}  // namespace pricora
