/*
 * Paints one line of text cut to the width at hand; the cut is worked out from the stored whole
 * text at each paint, so a resize leaves no shortened copy to refresh.
 */
#include "widgets/elidedlabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace pricora {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setToolTip(text);
  setAccessibleName(text);
  // The hinted width depends on the text, so a repaint alone would leave the layout with the old
  // hint.
  updateGeometry();
  update();
}

QString ElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text_, Qt::ElideRight, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  // The hint asks for the whole text; the Ignored policy lets the layout give less.
  return {metrics.horizontalAdvance(text_) + 2, metrics.height() + 2};
}

// Zero width lets a layout squeeze the label fully; the height matches sizeHint().
QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height() + 2}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   ShownText());
}

void ElidedLabel::changeEvent(QEvent* event) {
  // Both hints are measured in the current font.
  if (event->type() == QEvent::FontChange) updateGeometry();
  QWidget::changeEvent(event);
}

}  // namespace pricora
