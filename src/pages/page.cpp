#include "pages/page.h"

#include <QBoxLayout>
#include <QLabel>

#include "widgets/plaintext.h"

namespace pricora {

void Page::ShowListHint(const QString& list, bool loaded) {
  if (list_hint_ == nullptr) {
    list_hint_ = NewPlainLabel(QString(), this);
    list_hint_->setObjectName("ListHintLabel");
    list_hint_->setWordWrap(true);
    list_hint_->setContentsMargins(6, 3, 6, 3);
    // Every page stacks its parts top to bottom, so the hint goes first.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertWidget(0, list_hint_);
  }
  // As the dashboard does: an empty page says what to do next.
  list_hint_->setText("No " + list +
                      " price list is loaded: press \"Fetch\" on the ribbon to download the "
                      "price lists.");
  list_hint_->setVisible(!loaded);
}

}  // namespace pricora
