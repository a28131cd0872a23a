#include "app/statuspanel.h"

#include "widgets/imagelist.h"

namespace pricora {

void PaintStatusPanel(QPainter& painter, int panel, const QRect& rect, const QString& stored_text,
                      bool network_available, bool api_reachable, const QColor& face,
                      const QFont& font) {
  if (panel == 1) {
    painter.fillRect(rect, face);
    const ImageList& icons = SmallImageList();
    if (network_available) {
      icons.Draw(painter, rect.left(), rect.top(), 0);
      if (api_reachable) icons.Draw(painter, rect.left() + 24, rect.top(), 2);
    } else {
      icons.Draw(painter, rect.left(), rect.top(), 1);
      icons.Draw(painter, rect.left() + 24, rect.top(), 3);
    }
    return;
  }
  if (stored_text.isEmpty()) return;
  painter.fillRect(rect, face);
  static const QColor kCodeColours[] = {QColor(0, 0, 0), QColor(0, 128, 0), QColor(255, 255, 0),
                                        QColor(255, 0, 0)};
  // No caller stores another code; should one appear, black keeps it readable.
  const int code = stored_text.at(0).digitValue();
  painter.setPen(code >= 0 && code < 4 ? kCodeColours[code] : QColor(0, 0, 0));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  painter.drawText(rect.left() + 2, rect.top() + 2 + metrics.ascent(), stored_text.mid(1));
}

}  // namespace pricora
