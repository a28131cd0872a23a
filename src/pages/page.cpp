#include "pages/page.h"

#include <QBoxLayout>
#include <QLabel>

#include "widgets/boundedspinbox.h"
#include "widgets/plaintext.h"

namespace pricora {

void Page::EnsureBuilt() {
  if (built_) return;
  // Set first: the build reaches the page's own controls, which must not
  // start it again.
  built_ = true;
  Build();
  if (hint_given_) ApplyListHint();
  // A number typed beyond an input's range is refused by the box; the status
  // bar says so, or the price would silently be that of another.
  for (BoundedSpinBox* spin : findChildren<BoundedSpinBox*>()) {
    connect(spin, &BoundedSpinBox::OutOfRange, this, [this, spin](qlonglong typed) {
      emit Notice(QString("%1 go from %2 to %3 on this page: %4 was not taken, %5 stays")
                      .arg(spin->accessibleName())
                      .arg(spin->minimum())
                      .arg(spin->maximum())
                      .arg(typed)
                      .arg(spin->value()));
    });
  }
  emit Built();
}

void Page::setVisible(bool visible) {
  if (visible) EnsureBuilt();
  QWidget::setVisible(visible);
}

void Page::ShowListHint(const QString& list, bool loaded) {
  hint_list_ = list;
  hint_loaded_ = loaded;
  hint_given_ = true;
  if (built_) ApplyListHint();
}

QLabel* Page::ListHint() {
  EnsureBuilt();
  return list_hint_;
}

void Page::ApplyListHint() {
  if (list_hint_ == nullptr) {
    list_hint_ = NewPlainLabel(QString(), this);
    list_hint_->setObjectName("ListHintLabel");
    list_hint_->setWordWrap(true);
    list_hint_->setContentsMargins(6, 3, 6, 3);
    // Every page stacks its parts top to bottom, so the hint goes first.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, list_hint_);
  }
  // As the dashboard does: an empty page says what to do next.
  list_hint_->setText("No " + hint_list_ +
                      " price list is loaded: press \"Fetch\" on the ribbon to download the "
                      "price lists.");
  list_hint_->setVisible(!hint_loaded_);
}

Page::Inputs Page::CurrentInputs() const {
  return {std::nullopt,
          "Open the Dealerdesk, Stravo, Mailshift, Webnest or Nodefarm page to add its choice to "
          "the quote"};
}

}  // namespace pricora
