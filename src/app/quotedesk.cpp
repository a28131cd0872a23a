#include "app/quotedesk.h"

#include "platform/folders.h"
#include "store/storelocation.h"
#include "widgets/placement.h"
#include "windows/quotewindow.h"

namespace pricora {

QuoteDesk::QuoteDesk(QWidget* owner, Dialogs* dialogs, const Session& session,
                     std::function<std::string()> database_path, Out out)
    : session_(session), out_(std::move(out)) {
  QuoteContext context;
  context.dialogs = dialogs;
  context.database_path = std::move(database_path);
  context.price_lists = [this] { return Lists(); };
  context.vat = [this] { return session_.Vat(); };
  context.user_name = [this] { return UserName(); };
  context.store_setting = [this] { return EffectiveStoreSetting(store_setting_); };
  window_ = [owner, context = std::move(context)]() mutable {
    auto* window = new QuoteWindow(std::move(context), owner);
    window->hide();
    return window;
  };
}

void QuoteDesk::Add(const Page::Inputs& inputs) {
  if (!inputs.source) {
    out_.error(inputs.why);
    return;
  }
  const AddOutcome outcome = window_->AddLine(*inputs.source);
  if (outcome.error) out_.error(*outcome.error);
  if (outcome.added) out_.status({outcome.message, 1});
}

void QuoteDesk::Show() { BringToFront(window_); }

void QuoteDesk::ListsLoaded() {
  if (window_.Made()) window_->RepriceFromLists();
}

PriceLists QuoteDesk::Lists() const {
  PriceLists lists;
  lists.stravo = session_.Lines(Service::kStravo);
  lists.mailshift = session_.Lines(Service::kMailshift);
  lists.webnest = session_.Lines(Service::kWebnest);
  lists.nodefarm = session_.Lines(Service::kNodefarm);
  lists.dealerdesk = session_.PriceTable();
  return lists;
}

void QuoteDesk::SetStoreSetting(std::string setting) {
  if (setting == store_setting_) return;
  store_setting_ = std::move(setting);
  if (window_.Made()) window_->StoreChanged();
}

std::string QuoteDesk::UserName() const {
  return user_name_.empty() ? LoginName() : user_name_;
}

}  // namespace pricora
