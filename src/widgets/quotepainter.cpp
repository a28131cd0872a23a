/*
 * Draws a quote on a paged device by running the same top-to-bottom flow twice: first without a
 * painter to count the pages, then with one to paint them, so that each footer can name the total.
 * The parts of the sheet share a cursor, y_, which they draw from and move down, and Need turns
 * the page when the next piece does not fit. Positions are computed whether or not there is a
 * painter; only the drawing is skipped. PaintQuote compares the page counts of the two runs, and
 * QuotePdf sends the same painting into a memory buffer.
 */
#include "widgets/quotepainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgRenderer>
#include <algorithm>

#include "widgets/quotelayout.h"
#include "widgets/sheetpainter.h"

namespace pricora {

namespace {

using quotelayout::Font;
using quotelayout::kPad;
using quotelayout::Logo;
using quotelayout::Q;
using quotelayout::SetTable;
using quotelayout::Spacing;
using quotelayout::Table;
using quotelayout::Width;
using quotelayout::Wrap;

// Every size is in points: the painter is scaled so that one unit is one
// point whatever the device's resolution.
constexpr double kFooterRoom = 22;
const QColor kInk(0x22, 0x22, 0x22);
const QColor kGrey(0x6b, 0x6b, 0x6b);
const QColor kBrand(0x1f, 0x4e, 0x79);
const QColor kTitleFill(0xe4, 0xea, 0xf1);
const QColor kStripe(0xf4, 0xf6, 0xf8);
const QColor kRule(0xb0, 0xb8, 0xc4);
const QColor kSaving(0x1e, 0x6b, 0x34);

// Good for one run, as the cursor and the page number are not reset. It keeps references to the
// document and the logo, which must outlive it. Any change to y_ must happen with and without a
// painter, or the two runs break pages at different places.
class Flow {
 public:
  Flow(const QuoteDocument& doc, const Logo& logo, QRectF area, QPainter* painter,
       QPagedPaintDevice* device, int pages)
      : doc_(doc), logo_(logo), area_(area), p_(painter), device_(device), pages_(pages) {
    y_ = area_.top();
  }

  // The number of pages; 0 when a page could not be begun.
  int Run() {
    Letterhead();
    Heading();
    for (const DocumentSection& section : doc_.sections) Section(section);
    for (const DocumentBlock& block : doc_.closing) Closing(block);
    Acceptance();
    // Need draws the footer of each page it leaves, so the last page's footer is still due here.
    Footer();
    return ok_ ? page_ + 1 : 0;
  }

 private:
  double W() const { return area_.width(); }
  double L() const { return area_.left(); }
  // The lowest point for content: in an area 800 high it is 778, and the rest is the footer's.
  double Bottom() const { return area_.bottom() - kFooterRoom; }

  // A new page when `height` does not fit below; one that does not fit on
  // an empty page either goes on regardless.
  void Need(double height) {
    // With Bottom() at 778, a block of 100 at 700 moves to the next page. At the top of a page a
    // break would gain no room and leave an empty page behind.
    if (y_ + height <= Bottom() || y_ <= area_.top()) return;
    // The footer must come before newPage(), while the device is still on the old page, and before
    // page_ goes up, so that it carries the old number.
    Footer();
    // A failure does not stop the run; it is kept in ok_ and makes Run return 0.
    if (p_ != nullptr && !device_->newPage()) ok_ = false;
    ++page_;
    y_ = area_.top();
  }

  void Footer() {
    if (p_ == nullptr) return;
    const QFont font = Font(8);
    // Measured up from the bottom of the area, inside the room that Bottom() keeps clear, so the
    // footer does not touch y_.
    const double top = area_.bottom() - Spacing(font);
    p_->setPen(QPen(kRule, 0.5));
    p_->drawLine(QPointF(L(), top - 5), QPointF(area_.right(), top - 5));
    Text(QRectF(L(), top, W(), Spacing(font)), font, kGrey, Qt::AlignRight,
         Q(doc_.footer) + QString(" \u00b7 Page %1 of %2").arg(page_ + 1).arg(pages_));
  }

  void Text(const QRectF& box, const QFont& font, const QColor& color, Qt::Alignment align,
            const QString& text) {
    if (p_ == nullptr) return;
    p_->setFont(font);
    p_->setPen(color);
    p_->drawText(box, align | Qt::AlignTop, text);
  }

  // `lines` (wrapped already) one under another from `top`; their height.
  double Lines(double x, double top, double width, const QStringList& lines, const QFont& font,
               const QColor& color, Qt::Alignment align = Qt::AlignLeft) {
    // The height is returned even when Text draws nothing, which keeps the counting run in step.
    // Three lines with a spacing of 11 give 33.
    const double h = Spacing(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      Text(QRectF(x, top + static_cast<double>(i) * h, width, h), font, color, align, lines[i]);
    }
    return static_cast<double>(lines.size()) * h;
  }

  QStringList WrapAll(const std::vector<std::string>& texts, const QFont& font, double width) {
    QStringList out;
    for (const std::string& text : texts) out << Wrap(font, Q(text), width);
    return out;
  }

  // The logo with the company's name beside it on the left; the address
  // and the contacts side by side on the right; a rule under them.
  void Letterhead() {
    if (!logo_.Shown() && doc_.company.empty() && doc_.company_address.empty() &&
        doc_.company_contacts.empty()) {
      return;
    }
    const double top = y_;
    const QFont small = Font(8);
    auto widest = [&](const std::vector<std::string>& lines) {
      double w = 0;
      for (const std::string& line : lines) w = std::max(w, Width(small, Q(line)) + 1);
      // The 1 point added above keeps rounding from wrapping the widest line. Each column is held
      // to 30% of the width, and longer lines wrap.
      return std::min(w, W() * 0.3);
    };
    const double contacts_w = widest(doc_.company_contacts);
    const double address_w = widest(doc_.company_address);
    const double contacts_x = area_.right() - contacts_w;
    // The gap of 20 is there only when both columns are. With the right edge at 500, contacts 100
    // wide start at 400, and an address 120 wide starts at 260.
    const double address_x = contacts_x - (contacts_w > 0 && address_w > 0 ? 20 : 0) - address_w;
    double bottom = top;
    bottom = std::max(bottom, top + Lines(address_x, top, address_w,
                                          WrapAll(doc_.company_address, small, address_w),
                                          small, kGrey));
    bottom = std::max(bottom, top + Lines(contacts_x, top, contacts_w,
                                          WrapAll(doc_.company_contacts, small, contacts_w),
                                          small, kGrey));
    double name_x = L();
    if (logo_.Shown()) {
      if (p_ != nullptr) {
        const QRectF box(QPointF(L(), top), logo_.size);
        if (logo_.svg) {
          logo_.svg->render(p_, box);
        } else {
          p_->drawImage(box, logo_.image);
        }
      }
      // Done outside the painter check, since the name's width, and so its number of lines,
      // depends on it.
      name_x += logo_.size.width() + 12;
      bottom = std::max(bottom, top + logo_.size.height());
    }
    const QFont name = Font(15, true);
    // The name ends 16 short of the address but gets at least 80. With the address at 260 and a
    // logo 132 wide at 0, the name starts at 144 and has 100.
    const double name_w = std::max(80.0, address_x - 16 - name_x);
    const QStringList lines = Wrap(name, Q(doc_.company), name_w);
    const double name_h = static_cast<double>(lines.size()) * Spacing(name);
    // Beside a logo the name stands at its middle.
    const double name_y =
        logo_.Shown() ? top + std::max(0.0, (logo_.size.height() - name_h) / 2) : top;
    Lines(name_x, name_y, name_w, lines, name, kBrand);
    y_ = std::max(bottom, name_y + name_h) + 8;
    if (p_ != nullptr) {
      p_->setPen(QPen(kBrand, 0.8));
      p_->drawLine(QPointF(L(), y_), QPointF(area_.right(), y_));
    }
    y_ += 12;
  }

  // Who the quote is for on the left; the title over the quote's number and
  // dates on the right; the currency and the VAT in a band under them.
  void Heading() {
    const double top = y_;
    const QFont title = Font(17, true);
    const QFont caption = Font(8);
    const QFont plain = Font(9);
    double label_w = 0;
    double value_w = 0;
    for (const auto& [label, value] : doc_.facts) {
      label_w = std::max(label_w, Width(caption, Q(label)));
      value_w = std::max(value_w, Width(plain, Q(value)) + 1);
    }
    // As wide as the wider of the title and the facts, up to 45% of the sheet. At a width of 500
    // with labels of 60 and values of 70 the facts need 142, under the cap of 225.
    const double block_w =
        std::min(W() * 0.45, std::max(Width(title, Q(doc_.title)) + 1, label_w + 12 + value_w));
    // At the cap the values give way and wrap, while the labels keep their width: 225 less 60 and
    // 12 leaves 153 for the values.
    value_w = std::min(value_w, block_w - label_w - 12);
    const double x = area_.right() - block_w;
    double right = top + Lines(x, top, block_w, Wrap(title, Q(doc_.title), block_w), title, kBrand);
    right += 4;
    for (const auto& [label, value] : doc_.facts) {
      // Moves the smaller label down by the difference in ascent, so that it shares a baseline
      // with the first line of its value.
      const double offset = QFontMetricsF(plain).ascent() - QFontMetricsF(caption).ascent();
      Text(QRectF(x, right + offset, label_w, Spacing(caption)), caption, kGrey, Qt::AlignLeft,
           Q(label));
      right += Lines(x + label_w + 12, right, value_w, Wrap(plain, Q(value), value_w), plain, kInk) + 2;
    }

    const double left_w = x - L() - 16;
    double left = top + 4;
    left += Lines(L(), left, left_w, {Q(doc_.customer_caption)}, caption, kGrey) + 1;
    const QFont name = Font(11.5, true);
    left += Lines(L(), left, left_w, Wrap(name, Q(doc_.customer), left_w), name, kInk);
    left += Lines(L(), left, left_w, WrapAll(doc_.customer_lines, plain, left_w), plain, kInk);
    // The two sides grow independently, so what follows starts below the longer one.
    y_ = std::max(left, right) + 10;

    if (doc_.prices.empty()) return;
    // On one line where they fit, else one under another.
    const QFont font = Font(9);
    QStringList parts;
    for (const std::string& line : doc_.prices) parts << Q(line);
    const QString joined = parts.join("   \u00b7   ");
    // The band's text starts 12 in from the left, so a width of W() - 20 leaves 8 free on the
    // right.
    const QStringList lines = Width(font, joined) <= W() - 20
                                  ? QStringList{joined}
                                  : WrapAll(doc_.prices, font, W() - 20);
    const double h = static_cast<double>(lines.size()) * Spacing(font) + 10;
    // Asked for before the fills, because the band is painted as one piece and y_ may move to a
    // new page here.
    Need(h);
    if (p_ != nullptr) {
      p_->fillRect(QRectF(L(), y_, W(), h), kStripe);
      p_->fillRect(QRectF(L(), y_, 2.5, h), kBrand);
    }
    Lines(L() + 12, y_ + 5, W() - 20, lines, font, kInk);
    y_ += h + 12;
  }

  // Draws at y_ without asking for room, so callers must do that first. Row 0 is the title row; it
  // is bold and filled whatever `stripe` says.
  void Row(const Table& t, size_t row, bool stripe) {
    const double h = t.heights[row];
    if (p_ != nullptr && (row == 0 || stripe)) {
      p_->fillRect(QRectF(L(), y_, t.Width(), h), row == 0 ? kTitleFill : kStripe);
    }
    double x = L();
    const QFont font = Font(t.size, row == 0);
    for (size_t c = 0; c < t.widths.size(); ++c) {
      // The offset and the width repeat the padding SetTable allowed for; the lines were wrapped
      // to this width and are not wrapped again.
      Lines(x + kPad, y_ + 2.5, t.widths[c] - 2 * kPad, t.cells[row][c], font, kInk,
            t.right[c] ? Qt::AlignRight : Qt::AlignLeft);
      x += t.widths[c];
    }
    y_ += h;
  }

  // A part of the sheet: "or" before a second choice, the heading with its
  // caption, the table (its titles again on each page it runs onto), and the
  // totals and remarks, which the last line never leaves.
  void Section(const DocumentSection& s) {
    const Table t = SetTable(s.table, W());
    const QFont heading = Font(12, true);
    const QFont caption = Font(8.5, false, true);
    const double lead = s.lead_in.empty() ? 0 : 18;
    // The caption beside the heading where it fits, else under it.
    const double heading_w = Width(heading, Q(s.heading));
    const bool beside = heading_w + 10 + Width(caption, Q(s.caption)) <= W();
    const double head =
        Spacing(heading) + (beside || s.caption.empty() ? 0 : Spacing(caption)) + 4;
    // The first row below the titles, or 0 for a table that has only its titles.
    const double first = t.heights.size() > 1 ? t.heights[1] : 0;
    // The lead-in, heading, titles and first row are asked for together, so that where they do not
    // fit the break comes before the lead-in. The table must have its title row, as heights[0] is
    // read.
    Need(lead + head + t.heights[0] + first);
    if (!s.lead_in.empty()) {
      const QFont font = Font(10, false, true);
      const QString text = Q(s.lead_in);
      // The 16 leaves 8 on either side of the text between the two rules. At a width of 500 and a
      // text of 24, the rules run from 0 to 230 and from 270 to 500.
      const double w = Width(font, text) + 16;
      const double mid = y_ + 4 + Spacing(font) / 2;
      if (p_ != nullptr) {
        p_->setPen(QPen(kRule, 0.6));
        p_->drawLine(QPointF(L(), mid), QPointF(L() + (W() - w) / 2, mid));
        p_->drawLine(QPointF(L() + (W() + w) / 2, mid), QPointF(area_.right(), mid));
      }
      Text(QRectF(L(), y_ + 4, W(), Spacing(font)), font, kGrey, Qt::AlignHCenter, text);
      y_ += lead;
    }
    Lines(L(), y_, W(), {Q(s.heading)}, heading, kBrand);
    if (beside) {
      const double offset = QFontMetricsF(heading).ascent() - QFontMetricsF(caption).ascent();
      Lines(L() + heading_w + 10, y_ + offset, W() - heading_w - 10, {Q(s.caption)}, caption, kGrey);
    } else if (!s.caption.empty()) {
      Lines(L(), y_ + Spacing(heading), W(), Wrap(caption, Q(s.caption), W()), caption, kGrey);
    }
    y_ += head;
    const QFont remark = Font(9.5, true);
    // What has to stay with the last row: the gap of 4, the totals and the remarks. The remarks
    // are wrapped here with the same font and width as when they are drawn below, so the two must
    // change together.
    double after = 4 + TotalsHeight(s.totals);
    for (const std::string& text : s.remarks) {
      after += static_cast<double>(Wrap(remark, Q(text), t.Width()).size()) * Spacing(remark) + 4;
    }
    Row(t, 0, false);
    const size_t rows = t.heights.size();
    for (size_t r = 1; r < rows; ++r) {
      // Only the last row carries `after`. A last row of 14 with 60 to follow needs 74, so with 70
      // left it moves to the next page and takes the totals along.
      const double need = t.heights[r] + (r + 1 == rows ? after : 0);
      if (y_ + need > Bottom()) {
        // The titles are counted in because they are repeated above the row. y_ is already below
        // the top of the page, since a title row was drawn on it, so Need does turn the page.
        Need(t.heights[0] + need);
        Row(t, 0, false);
      }
      // Stripes rows 2, 4 and so on by their number in the table, so a page break does not shift
      // the pattern; row 1 stays plain under the filled titles.
      Row(t, r, r % 2 == 0);
    }
    if (p_ != nullptr) {
      p_->setPen(QPen(kRule, 0.5));
      p_->drawLine(QPointF(L(), y_), QPointF(L() + t.Width(), y_));
    }
    y_ += 4;
    Totals(s.totals, L() + t.Width());
    for (const std::string& text : s.remarks) {
      const QStringList lines = Wrap(remark, Q(text), t.Width());
      // After a last row that fitted with `after`, this room is already kept; a table with only
      // titles has not reserved any, so it is asked for here.
      Need(static_cast<double>(lines.size()) * Spacing(remark) + 4);
      y_ += Lines(L(), y_ + 4, t.Width(), lines, remark, kSaving, Qt::AlignRight) + 4;
    }
    y_ += 10;
  }

  double TotalsHeight(const std::vector<DocumentTotal>& totals) const {
    double height = 0;
    for (const DocumentTotal& t : totals) {
      // Must match how far Totals moves y_: a strong total takes 4 above and 2 below, a plain one
      // 2 below. Two plain totals with a spacing of 11 and a strong one with 12 make 13 + 13 + 18
      // = 44.
      height += Spacing(t.strong ? Font(10, true) : Font(9)) + (t.strong ? 6 : 2);
    }
    return height;
  }

  // Label and amount in two columns ending at `right`, the strong total
  // bold over a rule.
  void Totals(const std::vector<DocumentTotal>& totals, double right) {
    if (totals.empty()) return;
    const QFont plain = Font(9);
    const QFont strong = Font(10, true);
    double label_w = 0;
    double amount_w = 0;
    for (const DocumentTotal& t : totals) {
      const QFont& f = t.strong ? strong : plain;
      label_w = std::max(label_w, Width(f, Q(t.label)) + 1);
      amount_w = std::max(amount_w, Width(f, Q(t.amount)) + 1);
    }
    // Labels are held to 60% of the width and shortened with an ellipsis when drawn; amounts are
    // not cut.
    label_w = std::min(label_w, W() * 0.6);
    // One request for the whole block, so that a page break comes before the first total rather
    // than between two.
    Need(TotalsHeight(totals));
    // Ends kPad short of `right`, where the text of a right-aligned last column ends too, so the
    // totals line up under it.
    const double amount_x = right - kPad - amount_w;
    const double label_x = amount_x - 24 - label_w;
    for (const DocumentTotal& t : totals) {
      const QFont& f = t.strong ? strong : plain;
      if (t.strong) {
        if (p_ != nullptr) {
          p_->setPen(QPen(kBrand, 0.8));
          p_->drawLine(QPointF(label_x, y_ + 2), QPointF(right, y_ + 2));
        }
        y_ += 4;
      }
      const double h = Spacing(f);
      Text(QRectF(label_x, y_, label_w, h), f, kInk, Qt::AlignRight,
           QFontMetricsF(f).elidedText(Q(t.label), Qt::ElideRight, label_w));
      Text(QRectF(amount_x, y_, amount_w, h), f, kInk, Qt::AlignRight, Q(t.amount));
      y_ += h + 2;
    }
  }

  void Closing(const DocumentBlock& block) {
    const QFont heading = Font(10, true);
    const QFont font = Font(9);
    const QStringList lines = WrapAll(block.lines, font, W());
    const double h = Spacing(font);
    // Keeps the heading with the first line of its text. The lines after it ask for room one by
    // one, so a long block can run onto the next page.
    Need((block.heading.empty() ? 0 : Spacing(heading) + 3) + h);
    if (!block.heading.empty()) y_ += Lines(L(), y_, W(), {Q(block.heading)}, heading, kInk) + 3;
    for (const QString& line : lines) {
      Need(h);
      y_ += Lines(L(), y_, W(), {line}, font, kInk);
    }
    y_ += 8;
  }

  // "Accepted for …", room to sign, and a line over each field's name.
  void Acceptance() {
    if (doc_.acceptance.empty()) return;
    const QFont heading = Font(10, true);
    const QFont label = Font(8);
    const double room = 24;
    Need(4 + Spacing(heading) + room + Spacing(label) + 4);
    y_ += 4;
    y_ += Lines(L(), y_, W(), Wrap(heading, Q(doc_.acceptance), W()), heading, kInk) + room;
    const size_t n = doc_.sign_fields.size();
    const double gap = 18;
    // Three fields on 500 get (500 - 36) / 3, about 154.7 each, and start about 172.7 apart. No
    // fields give 0, which avoids the division and the unsigned n - 1.
    const double field = n == 0 ? 0 : (W() - gap * static_cast<double>(n - 1)) / static_cast<double>(n);
    for (size_t i = 0; i < n; ++i) {
      const double x = L() + static_cast<double>(i) * (field + gap);
      if (p_ != nullptr) {
        p_->setPen(QPen(kInk, 0.6));
        p_->drawLine(QPointF(x, y_), QPointF(x + field, y_));
      }
      Lines(x, y_ + 3, field, {Q(doc_.sign_fields[i])}, label, kGrey);
    }
    y_ += Spacing(label) + 4;
  }

  const QuoteDocument& doc_;
  const Logo& logo_;
  QRectF area_;
  QPainter* p_;
  // Used only together with the painter; both are null in the counting run.
  QPagedPaintDevice* device_;
  // 0 in the counting run, where no footer is drawn to show it.
  int pages_;
  // Counts from 0; the footer and Run add 1.
  int page_ = 0;
  double y_ = 0;
  bool ok_ = true;
};

}  // namespace

QPageLayout QuotePageLayout(const QuoteDocument& doc) { return SheetPageLayout(doc.landscape); }

bool PaintQuote(QPagedPaintDevice& device, const QuoteDocument& doc) {
  const Logo logo(doc.logo);
  const QRectF points = device.pageLayout().paintRect(QPageLayout::Point);
  // The painter's origin is the corner of the printable area, so the area starts at 0, 0 and the
  // margins are not added again.
  const QRectF area(0, 0, points.width(), points.height());
  const int pages = Flow(doc, logo, area, nullptr, nullptr, 0).Run();
  QPainter painter;
  if (!painter.begin(&device)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // Device dots per point: at 300 dots per inch this is about 4.17, so a length of 72 comes out as
  // one inch.
  const double scale = device.logicalDpiX() / 72.0;
  painter.scale(scale, scale);
  const int painted = Flow(doc, logo, area, &painter, &device, pages).Run();
  // end() is called first, whatever the count, so the document is finished either way. A page that
  // could not be begun makes `painted` 0, which cannot equal `pages`, as that is at least 1.
  return painter.end() && painted == pages;
}

QByteArray QuotePdf(const QuoteDocument& doc) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The writer has its own scope, so it is gone before the buffer is read; the buffer is made
    // first because the writer writes into it.
    QPdfWriter writer(&buffer);
    // Set before painting, since PaintQuote takes its area from the device's layout.
    writer.setPageLayout(QuotePageLayout(doc));
    writer.setResolution(300);
    writer.setTitle(Q(doc.pdf_title));
    writer.setCreator(Q(doc.author));
    // An empty array means failure; whatever was already written to the buffer is dropped.
    if (!PaintQuote(writer, doc)) return {};
  }
  return buffer.data();
}

}  // namespace pricora
