#include "widgets/sheetpainter.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <numeric>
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

// The table's type size and column widths for a page `width` wide.
struct TableLayout {
  double size = kTableSize;
  std::vector<double> widths;
  double row_height = 0;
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

TableLayout LayOutTable(const TextGrid& table, double width) {
  TableLayout layout;
  const std::vector<bool> amounts = AmountColumns(table);
  for (double size = kTableSize; size >= kSmallestTableSize; size -= 0.5) {
    layout.size = size;
    layout.widths = EvenAmountWidths(NaturalWidths(table, size), amounts, width);
    if (std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0) <= width) break;
  }
  const double total = std::accumulate(layout.widths.begin(), layout.widths.end(), 0.0);
  if (total > width) {
    for (double& w : layout.widths) w *= width / total;
  }
  layout.row_height = QFontMetricsF(SheetFont(layout.size)).height() + 5;
  return layout;
}

class SheetPainter {
 public:
  SheetPainter(QPainter& painter, const PrintSheet& sheet, QRectF area)
      : p_(painter), sheet_(sheet), area_(area) {
    table_ = LayOutTable(sheet.table, area.width());
    amounts_ = AmountColumns(sheet.table);
  }

  // Rows of the table on each page: the first page below the heading, every
  // further one from the top; the VAT line needs room after the last row.
  std::vector<std::pair<int, int>> PageRows() const {
    std::vector<std::pair<int, int>> pages;
    const int rows = sheet_.table.RowCount() - 1;
    double top = HeadingHeight();
    int first = 1;
    const double footer_room = 2 * kFooterSize;
    do {
      const double room = area_.height() - top - footer_room - table_.row_height;
      const int fit = std::max(1, static_cast<int>(room / table_.row_height));
      const int count = std::min(fit, rows - (first - 1));
      pages.emplace_back(first, count);
      first += count;
      top = 0;
    } while (first <= rows);
    const double last_top = pages.size() == 1 ? HeadingHeight() : 0;
    const double used = last_top + table_.row_height * (pages.back().second + 1);
    if ((sheet_.vat || !sheet_.notes.empty()) &&
        used + VATHeight() > area_.height() - footer_room)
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
      const QRectF cell(x + kCellPadding, y, w - 2 * kCellPadding, table_.row_height);
      const QString text = title ? Q(t.ColumnTitle(col)) : Q(t.Cell(col, row));
      const bool right = amounts_[static_cast<size_t>(col)];
      p_.drawText(cell, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                  metrics.elidedText(text, Qt::ElideRight, cell.width()));
      x += w;
    }
  }

  double PaintTable(double y, int first_row, int row_count) {
    const double width = std::accumulate(table_.widths.begin(), table_.widths.end(), 0.0);
    const double h = table_.row_height;
    p_.setPen(Qt::NoPen);
    p_.setBrush(QColor(0xe4, 0xea, 0xf1));
    p_.drawRect(QRectF(area_.left(), y, width, h));
    p_.setBrush(Qt::NoBrush);
    p_.setPen(Qt::black);
    p_.setFont(SheetFont(table_.size, true));
    PaintRow(y, 0, true);
    y += h;
    p_.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 0.8));
    p_.drawLine(QPointF(area_.left(), y), QPointF(area_.left() + width, y));
    p_.setFont(SheetFont(table_.size));
    for (int row = first_row; row < first_row + row_count; ++row) {
      // Every other row shaded, so that a figure is read in its own row.
      if ((row - 1) % 2 == 1) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(0xf4, 0xf6, 0xf8));
        p_.drawRect(QRectF(area_.left(), y, width, h));
        p_.setBrush(Qt::NoBrush);
      }
      p_.setPen(Qt::black);
      PaintRow(y, row, false);
      y += h;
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

}  // namespace pricora
