#include "windows/AboutUnit.h"

namespace pricora {

TAboutForm::TAboutForm(QWidget* owner) : QWidget(owner, Qt::Tool) {
  setObjectName("AboutForm");
  setWindowTitle("About");
  setFixedSize(500, 300);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

}  // namespace pricora
