#pragma once
// The About window: created once at start-up, hidden, shown from the ribbon.
#include <QWidget>

namespace pricora {

class TAboutForm : public QWidget {
  Q_OBJECT
 public:
  explicit TAboutForm(QWidget* owner = nullptr);
};

}  // namespace pricora
