#pragma once
// How the main window paints the two panels of its status bar.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

namespace pricora {

// The main window's two panels. Panel 0 shows the stored message (its first
// character the colour code: 0 `ink`, the theme's text colour, 1 green,
// 2 yellow, 3 red; any other digit or character `ink`) at 2 pixels from the
// corner on the button face,
// and nothing at all, not even the face, before the first message. Panel 1
// shows the network icons: 0 and 2 online with the service answering, 0 alone
// when it does not answer, 1 and 3 offline, drawn in `ink`.
void PaintStatusPanel(QPainter& painter, int panel, const QRect& rect, const QString& stored_text,
                      bool network_available, bool api_reachable, const QColor& face,
                      const QFont& font, const QColor& ink = QColor(0, 0, 0));

}  // namespace pricora
