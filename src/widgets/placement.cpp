#include "widgets/placement.h"

#include <QWidget>

namespace pricora {

void CentreOverOwner(QWidget* window) {
  if (window == nullptr || window->parentWidget() == nullptr) return;
  const QRect owner = window->parentWidget()->window()->frameGeometry();
  const QSize size = window->frameGeometry().size();
  window->move(owner.x() + (owner.width() - size.width()) / 2,
               owner.y() + (owner.height() - size.height()) / 2);
}

}  // namespace pricora
