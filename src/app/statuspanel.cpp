/*
 * Paints one status bar panel per call from the state passed in and keeps nothing between calls.
 * Panel 1 is dealt with first and returns; any other number is painted as the message panel.
 */
#include "app/statuspanel.h"

#include "widgets/imagelist.h"

namespace pricora {

void PaintStatusPanel(QPainter& painter, int panel, const QRect& rect,
                      const StatusMessage* message, bool network_available, bool api_reachable,
                      const QColor& face, const QFont& font, const QColor& ink) {
  if (panel == 1) {
    painter.fillRect(rect, face);
    const ImageList& icons = SmallImageList();
    if (network_available) {
      icons.DrawInk(painter, rect.left(), rect.top(), 0, ink);
      if (api_reachable) icons.DrawInk(painter, rect.left() + 24, rect.top(), 2, ink);
    } else {
      icons.DrawInk(painter, rect.left(), rect.top(), 1, ink);
      icons.DrawInk(painter, rect.left() + 24, rect.top(), 3, ink);
    }
    return;
  }
  if (message == nullptr) return;
  painter.fillRect(rect, face);
  const QColor colours[] = {ink, QColor(0, 128, 0), QColor(255, 255, 0), QColor(255, 0, 0)};
  // No caller gives another code; should one appear, the text colour keeps it readable.
  const int code = message->code;
  painter.setPen(code >= 0 && code < 4 ? colours[code] : ink);
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // drawText takes the baseline, not the top, so the ascent is added: with an ascent of 11 the
  // baseline lies 13 pixels below the panel's top edge.
  painter.drawText(rect.left() + 2, rect.top() + 2 + metrics.ascent(),
                   QString::fromStdString(message->text));
}

}  // namespace pricora
