#include "widgets/boundedspinbox.h"

namespace pricora {

QValidator::State BoundedSpinBox::validate(QString& text, int& pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  if (state != QValidator::Invalid) return state;
  bool number = false;
  const qlonglong typed = text.trimmed().toLongLong(&number);
  // validate() is asked on every keystroke and may be asked again for the
  // same text; only a whole number out of range is news. The refusal itself
  // stays QSpinBox's: the box keeps its text.
  if (number && (typed > maximum() || typed < minimum())) {
    emit const_cast<BoundedSpinBox*>(this)->OutOfRange(typed);
  }
  return state;
}

}  // namespace pricora
