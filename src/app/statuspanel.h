#pragma once
// How the main window paints the two panels of its status bar.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>

#include "base/statusmessage.h"

namespace pricora {

// The main window's two panels. Panel 0 shows `message` in its colour (any
// code outside 0 to 3 in `ink`) at 2 pixels from the corner on the button
// face, and nothing at all, not even the face, while there is no message
// (nullptr).
// Panel 1 shows the network icons: 0 and 2 online with the service
// answering, 0 alone when it does not answer, 1 and 3 offline, drawn in `ink`.
void PaintStatusPanel(QPainter& painter, int panel, const QRect& rect,
                      const StatusMessage* message, bool network_available, bool api_reachable,
                      const QColor& face, const QFont& font, const QColor& ink = QColor(0, 0, 0));

}  // namespace pricora
