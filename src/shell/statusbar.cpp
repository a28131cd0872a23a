/*
 * Lays panels side by side and paints them. Setting a text or width only stores it and schedules a
 * repaint; paintEvent then fills the background, bevels the raised panels and leaves each interior
 * to the draw_panel callback.
 */
#include "shell/statusbar.h"

#include <QPainter>
#include <QStyleOption>

namespace pricora {

OwnerDrawStatusBar::OwnerDrawStatusBar(int panel_count, QWidget* parent)
    : QWidget(parent), panels_(static_cast<size_t>(panel_count)) {
  setFixedHeight(23);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void OwnerDrawStatusBar::SetPanelText(int index, const QString& text) {
  PanelAt(index).text = text;
  RedrawPanel(index);
}

void OwnerDrawStatusBar::SetPanelWidth(int index, int width) {
  PanelAt(index).width = width;
  // The whole bar, since the panels to the right of this one move too.
  update();
}

QRect OwnerDrawStatusBar::PanelRect(int index) const {
  int left = 0;
  // Positions are summed, not stored: after widths 50 and 70 in a 300-pixel bar, a last panel
  // starts at 120 and gets 180.
  for (int i = 0; i < index; ++i) left += PanelAt(i).width;
  // The last panel takes what is left of the bar.
  int width = index == PanelCount() - 1 ? std::max(0, this->width() - left) : PanelAt(index).width;
  return QRect(left, 0, width, height());
}

void OwnerDrawStatusBar::RedrawPanel(int index) { update(PanelRect(index)); }

void OwnerDrawStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  for (int i = 0; i < PanelCount(); ++i) {
    QRect r = PanelRect(i);
    if (PanelAt(i).raised) {
      painter.setPen(palette().light().color());
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.setPen(palette().dark().color());
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomRight());
    }
    if (draw_panel) {
      // Keeps a pen, font or clip set by the callback from reaching the next panel.
      painter.save();
      draw_panel(painter, i, r.adjusted(1, 1, -1, -1));
      painter.restore();
    }
  }
}

void OwnerDrawStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
}

}  // namespace pricora
