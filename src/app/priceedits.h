#pragma once
// The edits of the Dealerdesk price table that Save has not written yet: the
// window's title carries a "*" while there are any, and whatever would throw
// them away asks "Save your price changes?" first.
#include <QString>
#include <functional>

#include "widgets/dialogs.h"

class QWidget;

namespace pricora {

class PriceEdits {
 public:
  // `window` shows the mark in its title; `save` saves the edits (false when
  // it could not, after saying why). `window` and `dialogs` outlive this.
  PriceEdits(QWidget* window, Dialogs* dialogs, std::function<bool()> save);

  bool Edited() const { return edited_; }
  // The table holds edits (or no more): the title says so.
  void Mark(bool edited);
  // "Save your price changes?" when there are edits; kDiscard when there are
  // none, kCancel when nobody can be asked. Nothing is saved or dropped here.
  Dialogs::SaveAnswer Ask();
  // Before something throws the edits away: true when it may go on (no
  // edits, Discard, or a Save that succeeded). Discard leaves the mark until
  // the edits are really replaced.
  bool ConfirmDrop();

 private:
  QWidget* window_;
  Dialogs* dialogs_;
  std::function<bool()> save_;
  bool edited_ = false;
};

}  // namespace pricora
