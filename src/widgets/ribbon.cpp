/*
 * Lays out and paints the ribbon with fixed pixel sizes, so that its height stays the same
 * whatever it holds. The toolbar makes panes, and a pane makes its own buttons, radio buttons and
 * check boxes; each gets a Qt parent, which deletes it. A pane fills from left to right, and its
 * current column and item count decide where the next small item goes, so the order of the Add
 * calls is the order on screen. Buttons paint themselves through the shared helpers below and keep
 * only a plain pointer to their image list, which must therefore outlive them.
 */
#include "widgets/ribbon.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/imagelist.h"
#include "widgets/mnemonic.h"

namespace pricora {

namespace {

// Geometry. Everything has to fit the toolbar's fixed 112 pixels: a 24-pixel
// tab header, then the panes with three 22-pixel rows of small items above a
// 16-pixel caption.
constexpr int kToolbarHeight = 112;
constexpr int kHeaderHeight = 24;
constexpr int kCaptionHeight = 16;
// Three rows take 66 pixels. With the header's 24, the caption's 16, 2 pixels of margin around the
// panes and 3 inside each pane, that makes 111 of the toolbar's 112, so a row cannot grow by even
// one pixel without other sizes giving way.
constexpr int kSmallItemHeight = 22;
constexpr int kLargeImage = 32;
constexpr int kSmallImage = 16;
// Used twice in a pane's caption row, for the arrow button and for the spacer opposite it; the two
// must stay equal.
constexpr int kMoreSize = 14;

// Every colour comes from the palette, so that a dark theme gets a dark
// ribbon with light text rather than light text on white.
QColor LineColour(const QWidget& w) { return w.palette().color(QPalette::Mid); }
QColor CaptionColour(const QWidget& w) { return w.palette().color(QPalette::PlaceholderText); }
QColor Highlight(const QWidget& w, int alpha) {
  QColor c = w.palette().color(QPalette::Highlight);
  c.setAlpha(alpha);
  return c;
}

// The flat ribbon look shared by large and small buttons: nothing at rest, a
// light frame under the mouse, a darker one while pressed or checked, and a
// dotted focus frame for keyboard users.
void PaintButtonFrame(QPainter& p, const QAbstractButton& b) {
  // The half-pixel inset puts the one-pixel outline on pixel centres: a button 60 wide is framed
  // from 0.5 to 59.5. On whole coordinates antialiasing would smear the line over two pixels and
  // the widget's edge would clip it.
  const QRectF r = QRectF(b.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  // Pressed or checked wins over hover, and a checked button keeps its frame while disabled; hover
  // alone shows on enabled buttons only.
  const bool down = b.isDown() || b.isChecked();
  const bool hover = b.isEnabled() && b.underMouse();
  if (down || hover) {
    p.setPen(Highlight(b, down ? 200 : 120));
    p.setBrush(Highlight(b, down ? 90 : 40));
    p.drawRoundedRect(r, 2, 2);
  }
  if (b.hasFocus()) {
    QPen pen(Highlight(b, 255), 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
  }
}

void PaintImage(QPainter& p, const ImageList* images, int index, const QRect& target,
                bool enabled) {
  // Without a list, or without a pixmap for the index, the image's place stays empty and the
  // caption does not move.
  if (!images) return;
  QPixmap pixmap = images->Pixmap(index, target.width());
  if (pixmap.isNull()) return;
  // The saved state keeps the reduced opacity from reaching the caption, which is drawn next with
  // the same painter.
  p.save();
  if (!enabled) p.setOpacity(0.35);
  p.drawPixmap(target, pixmap);
  p.restore();
}

QColor TextColour(const QWidget& w) {
  // An enabled button takes the Active colour even in a window that is not active, so captions do
  // not change when the window loses focus.
  return w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled,
                           QPalette::ButtonText);
}

// Space activates a focused button already; Return and Enter do too in the
// ribbon, which has no default button to compete with.
bool ActivateOnReturn(QAbstractButton& b, QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // click() takes the same path as the mouse, toggling a checkable button and emitting clicked.
    // The key counts as handled even when the button is disabled, so the caller does not pass it
    // on.
    if (b.isEnabled()) b.click();
    return true;
  }
  return false;
}

// The small corner arrow of a pane's more-options button, drawn in code.
QIcon MoreOptionsIcon(const QColor& colour) {
  QPixmap pm(10, 10);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(colour, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(2, 2), QPointF(8, 8));
  p.drawPolyline(QPolygonF({QPointF(8, 3.5), QPointF(8, 8), QPointF(3.5, 8)}));
  // Painting has to end before the pixmap is copied into the icon, as no painter may still be at
  // work on it.
  p.end();
  return QIcon(pm);
}

}  // namespace

// ---------------------------------------------------------------------------

RibbonButton::RibbonButton(const QString& caption, const ImageList* images, int image_index,
                           QWidget* parent)
    : QToolButton(parent), images_(images), image_index_(image_index), marked_caption_(caption) {
  // text() stays the caption a user reads, so that code comparing captions is
  // not thrown by the mnemonic marker; the marker only draws and binds Alt+key.
  setText(StripMnemonic(caption));
  setAccessibleName(text());
  // This must follow setText(), which replaces the shortcut with whatever marker its own text
  // holds, here none. "&Fetch" gives Alt+F, a caption without a marker an empty shortcut. A later
  // setText() would clear the shortcut again and leave the drawn marked_caption_ as it was.
  setShortcut(QKeySequence::mnemonic(caption));
  setAutoRaise(true);
  // Has Qt repaint the button when the mouse enters or leaves, which the hover frame depends on.
  setAttribute(Qt::WA_Hover);
  setFocusPolicy(Qt::TabFocus);
}

// Both flags swallow the "&" when drawing and differ only in the underline, so the marked caption
// fits the width measured from text().
int RibbonButton::MnemonicFlag() const {
  // The style decides whether mnemonics are underlined all the time.
  return style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic;
}

void RibbonButton::SetImageIndex(int index) {
  // The image's size is fixed and the index plays no part in sizeHint(), so a repaint is enough
  // and no new layout is needed.
  image_index_ = index;
  update();
}

void RibbonButton::keyPressEvent(QKeyEvent* event) {
  if (!ActivateOnReturn(*this, event)) QToolButton::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

RibbonLargeButton::RibbonLargeButton(const QString& caption, const ImageList* images,
                                     int image_index, QWidget* parent)
    : RibbonButton(caption, images, image_index, parent) {
  setToolTip(text());
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // The flag is read at each click, so SetDropdown() may be called at any time. clicked is still
  // emitted for a drop-down button, so a handler connected to both signals runs twice.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (dropdown_) emit DropdownClicked();
  });
}

void RibbonLargeButton::SetDropdown(bool dropdown) {
  dropdown_ = dropdown;
  // The arrow adds 10 pixels to the caption's width in sizeHint(), so the layout has to ask again.
  updateGeometry();
  update();
}

QSize RibbonLargeButton::sizeHint() const {
  QFontMetrics fm(font());
  // The 10 pixels for the arrow must match those in paintEvent(). A caption 60 pixels wide gives a
  // button of 72, or 82 with the arrow; one of 20 pixels gets the least width, 44.
  int text_w = fm.horizontalAdvance(text()) + (dropdown_ ? 10 : 0);
  int w = std::max(kLargeImage + 12, text_w + 12);
  int h = 4 + kLargeImage + 3 + fm.height() + 4;
  return {w, h};
}

void RibbonLargeButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  PaintButtonFrame(p, *this);

  const QRect image_rect((width() - kLargeImage) / 2, 4, kLargeImage, kLargeImage);
  PaintImage(p, images_, image_index_, image_rect, isEnabled());

  QFontMetrics fm(font());
  const int text_w = fm.horizontalAdvance(text());
  const int total_w = text_w + (dropdown_ ? 10 : 0);
  // Caption and arrow are centred as one group. In a button 82 wide with a 60-pixel caption, the
  // text starts at 6 and the triangle runs from 69.5 to 76.5.
  const int text_x = (width() - total_w) / 2;
  // QRect::bottom() is the last row inside the image, 4 + 32 - 1 = 35, so the caption starts at
  // 38. Height beyond the size hint falls below the caption, as image and text hang from the top.
  const int text_y = image_rect.bottom() + 3;
  p.setPen(TextColour(*this));
  p.drawText(QRect(text_x, text_y, text_w, fm.height()), Qt::AlignCenter | MnemonicFlag(),
             marked_caption_);
  if (dropdown_) {
    // A small downward triangle after the caption marks the drop-down.
    const qreal ax = text_x + text_w + 3.5;
    const qreal ay = text_y + fm.height() / 2.0 - 1.5;
    QPainterPath arrow;
    arrow.moveTo(ax, ay);
    arrow.lineTo(ax + 7, ay);
    arrow.lineTo(ax + 3.5, ay + 4);
    arrow.closeSubpath();
    p.fillPath(arrow, TextColour(*this));
  }
}

// ---------------------------------------------------------------------------

RibbonSmallButton::RibbonSmallButton(const QString& caption, const ImageList* images,
                                     int image_index, QWidget* parent)
    : RibbonButton(caption, images, image_index, parent) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize RibbonSmallButton::sizeHint() const {
  QFontMetrics fm(font());
  // These widths mirror paintEvent(): the text starts at 4 + 16 + 5 = 25, where image_rect.right()
  // + 6 = 19 + 6 also lands. A 50-pixel caption gives a width of 82.
  return {4 + kSmallImage + 5 + fm.horizontalAdvance(text()) + 7, kSmallItemHeight};
}

void RibbonSmallButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  PaintButtonFrame(p, *this);
  const QRect image_rect(4, (height() - kSmallImage) / 2, kSmallImage, kSmallImage);
  PaintImage(p, images_, image_index_, image_rect, isEnabled());
  p.setPen(TextColour(*this));
  p.drawText(QRect(image_rect.right() + 6, 0, width() - image_rect.right() - 6, height()),
             Qt::AlignLeft | Qt::AlignVCenter | MnemonicFlag(), marked_caption_);
}

// ---------------------------------------------------------------------------

RibbonPane::RibbonPane(const QString& caption, QWidget* parent) : QWidget(parent) {
  setAccessibleName(caption);
  // A fixed width keeps the pane as narrow as its items; spare width goes to the toolbar's closing
  // stretch.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* outer = new QVBoxLayout(this);
  // The right margin leaves room for the separator line this pane draws.
  outer->setContentsMargins(3, 2, 4, 1);
  outer->setSpacing(0);

  items_ = new QHBoxLayout();
  items_->setContentsMargins(0, 0, 0, 0);
  items_->setSpacing(2);
  outer->addLayout(items_, 1);

  auto* caption_row = new QHBoxLayout();
  caption_row->setContentsMargins(0, 0, 0, 0);
  caption_row->setSpacing(2);
  // A spacer as wide as the arrow keeps the caption centred under the items.
  caption_row->addSpacing(kMoreSize);
  caption_ = new QLabel(caption, this);
  caption_->setAlignment(Qt::AlignCenter);
  caption_->setForegroundRole(QPalette::PlaceholderText);
  caption_->setFixedHeight(kCaptionHeight);
  caption_row->addWidget(caption_, 1);

  more_ = new QToolButton(this);
  more_->setAutoRaise(true);
  more_->setIcon(MoreOptionsIcon(CaptionColour(*this)));
  more_->setIconSize(QSize(10, 10));
  more_->setFixedSize(kMoreSize, kMoreSize);
  more_->setAccessibleName(tr("More options"));
  more_->setToolTip(tr("More options"));
  more_->setFocusPolicy(Qt::TabFocus);
  // The hidden arrow keeps its space, so the spacer on the left still balances it and
  // SetShowMoreOptions() does not shift the caption.
  QSizePolicy keep = more_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  more_->setSizePolicy(keep);
  more_->hide();
  caption_row->addWidget(more_, 0, Qt::AlignVCenter);
  connect(more_, &QToolButton::clicked, this, &RibbonPane::MoreOptionsClicked);
  outer->addLayout(caption_row);
}

QString RibbonPane::Caption() const { return caption_->text(); }

RibbonLargeButton* RibbonPane::AddLargeButton(const QString& caption, const ImageList* images,
                                              int image) {
  auto* button = new RibbonLargeButton(caption, images, image, this);
  items_->addWidget(button);
  // Small items after a large button begin a column of their own.
  column_ = nullptr;
  column_items_ = 0;
  return button;
}

RibbonSmallButton* RibbonPane::AddSmallButton(const QString& caption, const ImageList* images,
                                              int image, bool new_column) {
  auto* button = new RibbonSmallButton(caption, images, image, this);
  AddSmall(button, new_column);
  return button;
}

QRadioButton* RibbonPane::AddRadioButton(const QString& caption, bool new_column) {
  auto* radio = new QRadioButton(caption, this);
  radio->setAccessibleName(StripMnemonic(caption));
  radio->setFixedHeight(kSmallItemHeight);
  // Radio buttons exclude each other by themselves only under a common parent, and each column is
  // a parent of its own. The group, made with the first radio button, keeps them exclusive across
  // columns.
  if (!radios_) {
    radios_ = new QButtonGroup(this);
    radios_->setExclusive(true);
  }
  radios_->addButton(radio);
  AddSmall(radio, new_column);
  return radio;
}

QCheckBox* RibbonPane::AddCheckbox(const QString& caption, bool new_column) {
  auto* box = new QCheckBox(caption, this);
  box->setAccessibleName(StripMnemonic(caption));
  box->setFixedHeight(kSmallItemHeight);
  AddSmall(box, new_column);
  return box;
}

// Puts `item` into the current column, or into a new one when there is none, when asked to, or
// when three items are in it: five items in a row give columns of three and two. Returns the
// column's widget, which becomes the item's parent through the layout.
QWidget* RibbonPane::AddSmall(QWidget* item, bool new_column) {
  if (!column_ || new_column || column_items_ >= 3) {
    column_ = new QWidget(this);
    auto* layout = new QVBoxLayout(column_);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    items_->addWidget(column_);
    column_items_ = 0;
  }
  // The cast holds because column_ is only ever set here, with a QVBoxLayout, or cleared by
  // AddLargeButton().
  auto* layout = static_cast<QVBoxLayout*>(column_->layout());
  // Items stack from the top; the stretch stays below them.
  layout->insertWidget(column_items_, item, 0, Qt::AlignLeft);
  // The count doubles as the next index in front of the stretch: the third item goes in at 2 and
  // pushes the stretch to 3.
  ++column_items_;
  return column_;
}

void RibbonPane::SetShowMoreOptions(bool show) { more_->setVisible(show); }

void RibbonPane::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(LineColour(*this));
  const int x = width() - 1;
  p.drawLine(x, 4, x, height() - 4);
}

// ---------------------------------------------------------------------------

RibbonToolbar::RibbonToolbar(QWidget* parent) : QWidget(parent) {
  setFixedHeight(kToolbarHeight);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(4, 2, 4, 0);
  header->setSpacing(6);
  menu_button_ = new QToolButton(this);
  menu_button_->setText(QStringLiteral("="));
  menu_button_->setAccessibleName(QStringLiteral("="));
  menu_button_->setAccessibleDescription(tr("Menu"));
  menu_button_->setToolTip(tr("Menu"));
  menu_button_->setFocusPolicy(Qt::TabFocus);
  menu_button_->setFixedSize(36, kHeaderHeight - 4);
  // Unlike the rest of the ribbon, this button has fixed colours, so its white text keeps the same
  // blue behind it under a light or a dark palette.
  menu_button_->setStyleSheet(QStringLiteral(
      "QToolButton { background: #2b6cb0; color: white; border: none; border-radius: 2px;"
      " font-weight: bold; }"
      "QToolButton:hover { background: #3a7cc2; }"
      "QToolButton:pressed, QToolButton:open { background: #1e4e8c; }"
      "QToolButton:focus { border: 1px dotted white; }"
      "QToolButton::menu-indicator { image: none; width: 0px; }"));
  header->addWidget(menu_button_, 0, Qt::AlignBottom);

  tab_ = new QLabel(this);
  // The tab fills the header strip below its 2-pixel top margin down to the last row, where
  // paintEvent() leaves the line open for it.
  tab_->setFixedHeight(kHeaderHeight - 2);
  // A selected tab: framed on three sides and open towards the panes.
  tab_->setStyleSheet(
      QStringLiteral("QLabel { background: palette(base); color: palette(text);"
                     " border: 1px solid palette(mid); border-bottom: none;"
                     " border-top: 2px solid palette(highlight); padding: 0px 12px; }"));
  header->addWidget(tab_, 0, Qt::AlignBottom);
  header->addStretch(1);
  auto* header_box = new QWidget(this);
  header_box->setFixedHeight(kHeaderHeight);
  // Setting the layout makes header_box the parent of the menu button and the tab. The tab's
  // geometry is then relative to the strip, which is why paintEvent() shifts it by the parent's
  // position.
  header_box->setLayout(header);
  outer->addWidget(header_box);

  panes_ = new QHBoxLayout();
  panes_->setContentsMargins(2, 1, 2, 1);
  panes_->setSpacing(0);
  // This stretch must stay the last entry: it pushes the panes to the left, and AddPane() inserts
  // in front of it.
  panes_->addStretch(1);
  outer->addLayout(panes_, 1);
}

void RibbonToolbar::SetTabCaption(const QString& caption) {
  tab_->setText(caption);
  tab_->setAccessibleName(caption);
}

QString RibbonToolbar::TabCaption() const { return tab_->text(); }

QWidget* RibbonToolbar::TabHeader() const { return tab_; }

void RibbonToolbar::SetMenu(QMenu* menu) {
  // The tool button does not take ownership of the menu, so the caller has to see to its lifetime.
  menu_button_->setMenu(menu);
  menu_button_->setPopupMode(QToolButton::InstantPopup);
}

RibbonPane* RibbonToolbar::AddPane(const QString& caption) {
  auto* pane = new RibbonPane(caption, this);
  // With two panes present the layout counts three entries, so the new pane goes in at index 2 and
  // the stretch moves to 3.
  panes_->insertWidget(panes_->count() - 1, pane);  // before the closing stretch
  return pane;
}

void RibbonToolbar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Base));
  p.setPen(LineColour(*this));
  // The line under the tab header, open below the selected tab, and the
  // toolbar's lower edge.
  const QRect tab = tab_->geometry().translated(tab_->parentWidget()->pos());
  // Row 23, the last one of the header strip. The strip fills no background of its own, so the
  // line painted here shows through it.
  const int y = kHeaderHeight - 1;
  p.drawLine(0, y, tab.left(), y);
  p.drawLine(tab.right(), y, width(), y);
  p.drawLine(0, height() - 1, width(), height() - 1);
}

}  // namespace pricora
