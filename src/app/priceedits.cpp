#include "app/priceedits.h"

#include <QWidget>

namespace pricora {

namespace {

constexpr const char* kWindowTitle = "Zorvane Reseller Calculator";

}  // namespace

PriceEdits::PriceEdits(QWidget* window, Dialogs* dialogs, std::function<bool()> save)
    : window_(window), dialogs_(dialogs), save_(std::move(save)) {}

void PriceEdits::Mark(bool edited) {
  edited_ = edited;
  window_->setWindowTitle(edited ? QString("*") + kWindowTitle : QString(kWindowTitle));
}

Dialogs::SaveAnswer PriceEdits::Ask() {
  if (!edited_) return Dialogs::SaveAnswer::kDiscard;
  // Without anyone to ask, edits are never thrown away.
  if (dialogs_ == nullptr) return Dialogs::SaveAnswer::kCancel;
  return dialogs_->AskSaveDiscardCancel("Save your price changes?");
}

bool PriceEdits::ConfirmDrop() {
  switch (Ask()) {
    case Dialogs::SaveAnswer::kSave:
      // A save that failed has said why; the edits stay for another try.
      return save_();
    case Dialogs::SaveAnswer::kDiscard:
      // The edits stay marked until the reload really replaces them: an
      // action that stops before (a question cancelled after this one, a
      // list that cannot be read) leaves them as they were.
      return true;
    case Dialogs::SaveAnswer::kCancel:
      break;
  }
  return false;
}

}  // namespace pricora
