#pragma once
// A spin box that tells when the user types a whole number beyond its range,
// instead of silently refusing the digit that crossed it (typing 1000 into a
// box that ends at 100 leaves 100, and says so).
#include <QSpinBox>

namespace pricora {

class BoundedSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  using QSpinBox::QSpinBox;

  QValidator::State validate(QString& text, int& pos) const override;

 signals:
  // `typed` was typed and refused: it lies outside minimum() to maximum().
  void OutOfRange(qlonglong typed);
};

}  // namespace pricora
