#include "widgets/statusbar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOption>
#include <QToolTip>

namespace pricora {

OwnerDrawStatusBar::OwnerDrawStatusBar(int panel_count, QWidget* parent)
    : QWidget(parent), panels_(static_cast<size_t>(panel_count)) {
  setFixedHeight(23);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Invisible stand-ins that carry each panel's text for screen readers; they
  // paint nothing and take no mouse events, so the bar looks and acts the same.
  for (int i = 0; i < panel_count; ++i) {
    auto* accessible = new QWidget(this);
    accessible->setObjectName(QString("StatusPanel%1").arg(i));
    accessible->setAttribute(Qt::WA_TransparentForMouseEvents);
    accessible->setFocusPolicy(Qt::NoFocus);
    accessibles_.push_back(accessible);
  }
}

void OwnerDrawStatusBar::SetPanelAccessibleText(int index, const QString& name,
                                                const QString& description) {
  QWidget* accessible = accessibles_[static_cast<size_t>(index)];
  if (accessible->accessibleName() != name) accessible->setAccessibleName(name);
  if (accessible->accessibleDescription() != description) {
    accessible->setAccessibleDescription(description);
  }
}

bool OwnerDrawStatusBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Each panel has its own tooltip: the bar is one widget, the panels are not.
    auto* help = static_cast<QHelpEvent*>(event);
    for (int i = 0; i < PanelCount(); ++i) {
      if (PanelRect(i).contains(help->pos()) && !PanelAt(i).tooltip.isEmpty()) {
        QToolTip::showText(help->globalPos(), PanelAt(i).tooltip, this, PanelRect(i));
        return true;
      }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  return QWidget::event(event);
}

void OwnerDrawStatusBar::PlaceAccessibles() {
  for (int i = 0; i < PanelCount(); ++i)
    accessibles_[static_cast<size_t>(i)]->setGeometry(PanelRect(i));
}

void OwnerDrawStatusBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PlaceAccessibles();
}

void OwnerDrawStatusBar::SetPanelText(int index, const QString& text) {
  PanelAt(index).text = text;
  RedrawPanel(index);
}

void OwnerDrawStatusBar::SetPanelWidth(int index, int width) {
  PanelAt(index).width = width;
  PlaceAccessibles();
  update();
}

QRect OwnerDrawStatusBar::PanelRect(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += PanelAt(i).width;
  return QRect(left, 0, PanelAt(index).width, height());
}

void OwnerDrawStatusBar::RedrawPanel(int index) { update(PanelRect(index)); }

void OwnerDrawStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i);
    // The owner paints into the panel's rectangle as it is; a raised bevel
    // goes on top, so a fill does not hide it.
    if (draw_panel) {
      painter.save();
      draw_panel(painter, i, r);
      painter.restore();
    }
    if (PanelAt(i).raised) {
      painter.setPen(palette().light().color());
      painter.drawLine(r.topLeft(), r.topRight());
      painter.drawLine(r.topLeft(), r.bottomLeft());
      painter.setPen(palette().dark().color());
      painter.drawLine(r.bottomLeft(), r.bottomRight());
      painter.drawLine(r.topRight(), r.bottomRight());
    }
  }
}

void OwnerDrawStatusBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  emit Resized();
  PlaceAccessibles();
}

}  // namespace pricora
