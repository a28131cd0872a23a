/*
 * Works out window positions from frame rectangles: BesideOwner does the arithmetic alone, and
 * PlaceBesideOwner feeds it the rectangles of the live widgets.
 */
#include "widgets/placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace pricora {

void CentreOverOwner(QWidget* window) {
  if (window == nullptr || window->parentWidget() == nullptr) return;
  const QRect owner = window->parentWidget()->window()->frameGeometry();
  const QSize size = window->frameGeometry().size();
  window->move(owner.x() + (owner.width() - size.width()) / 2,
               owner.y() + (owner.height() - size.height()) / 2);
}

QPoint BesideOwner(const QRect& owner, const QSize& size, const QRect& screen) {
  int x = 0;
  // QRect::right() is the last column inside, left + width - 1. With an owner over columns 0 to
  // 799, a window 400 wide ends at column 1199 and starts at 800.
  if (owner.right() + size.width() <= screen.right()) {
    x = owner.right() + 1;
  } else if (owner.left() - size.width() >= screen.left()) {
    x = owner.left() - size.width();
  } else {
    x = screen.right() + 1 - size.width();
  }
  x = std::max(x, screen.left());
  // A window taller than the screen would make `lowest` less than the screen's top, and std::clamp
  // is undefined for such bounds; max pins the window to the top instead.
  const int lowest = std::max(screen.top(), screen.bottom() + 1 - size.height());
  return {x, std::clamp(owner.top(), screen.top(), lowest)};
}

void PlaceBesideOwner(QWidget* window) {
  if (window == nullptr || window->parentWidget() == nullptr) return;
  QWidget* owner = window->parentWidget()->window();
  QScreen* screen = owner->screen();
  if (screen == nullptr) return;
  window->move(BesideOwner(owner->frameGeometry(), window->frameGeometry().size(),
                           screen->availableGeometry()));
}

void BringToFront(QWidget* window) {
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace pricora
