#pragma once
// The Settings window: created once at start-up, hidden, opened from the ribbon.
#include <QDialog>

namespace pricora {

class Tsettingsform : public QDialog {
  Q_OBJECT
 public:
  explicit Tsettingsform(QWidget* owner = nullptr);
};

}  // namespace pricora
