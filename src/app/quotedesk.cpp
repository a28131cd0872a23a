/*
 * Joins the Quote window to the session, the settings and the Dashboard's pipeline figures. The
 * constructor only stores a factory for the window; the callbacks it packs into a QuoteContext
 * capture the desk, so prices, VAT, user name and store setting are read when they are called. A
 * write in the window comes back as StoreWritten and ends in PipelineChanged. Calls that merely
 * inform the window test Made() first, so that they do not create it.
 */
#include "app/quotedesk.h"

#include "app/pipelinereader.h"
#include "platform/folders.h"
#include "quotes/dates.h"
#include "store/storelocation.h"
#include "widgets/placement.h"
#include "windows/quotewindow.h"

namespace pricora {

QuoteDesk::QuoteDesk(QWidget* owner, Dialogs* dialogs, const Session& session,
                     std::function<std::string()> database_path, Out out)
    : session_(session), database_path_(std::move(database_path)), out_(std::move(out)) {
  // Without a pipeline callback there is no reader, and ReadPipeline returns at once.
  if (out_.pipeline) pipeline_ = std::make_unique<PipelineReader>(out_.pipeline);
  QuoteContext context;
  context.dialogs = dialogs;
  context.database_path = database_path_;
  context.price_lists = [this] { return Lists(); };
  context.vat = [this] { return session_.Vat(); };
  context.user_name = [this] { return UserName(); };
  context.store_setting = [this] { return EffectiveStoreSetting(store_setting_); };
  context.open_company_settings = [this] {
    // Looked up at the call, so a function given to SetCompanySettings after the window was made
    // still works.
    if (company_settings_) company_settings_();
  };
  // The context is moved into the window, which is why the lambda is mutable and can serve one
  // window only.
  window_ = [this, owner, context = std::move(context)]() mutable {
    auto* window = new QuoteWindow(std::move(context), owner);
    window->hide();
    // A save, a delete or a change of status moves the pipeline's figures.
    written_ =
        QObject::connect(window, &QuoteWindow::StoreWritten, window, [this] { PipelineChanged(); });
    return window;
  };
}

// The window goes with the owner, after the desk: nothing it says may reach
// the desk any more.
QuoteDesk::~QuoteDesk() { QObject::disconnect(written_); }

void QuoteDesk::Add(const Page::Inputs& inputs) {
  if (!inputs.source) {
    out_.error(inputs.why);
    return;
  }
  const AddOutcome outcome = window_->AddLine(*inputs.source);
  // Error and added are tested separately, so one outcome can report both.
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
  PipelineChanged();
}

void QuoteDesk::PipelineChanged() {
  // Nobody looks at figures the Dashboard does not show: a shared store
  // is not asked for them until it shows again.
  if (!out_.pipeline_shown || out_.pipeline_shown()) ReadPipeline();
}

void QuoteDesk::ReadPipeline() {
  if (!pipeline_) return;
  // Store, path and date are worked out anew for each reading, so one after midnight uses the new
  // day.
  pipeline_->Read({EffectiveStoreSetting(store_setting_),
                   database_path_ ? database_path_() : std::string(), TodayIso()});
}

void QuoteDesk::ShowQuotes(DashboardPage::PipelineFigure figure) {
  Show();
  window_->ShowOpenDialog(FilterOf(figure));
}

std::string QuoteDesk::UserName() const {
  return user_name_.empty() ? LoginName() : user_name_;
}

}  // namespace pricora
