#pragma once
// The main window's side of quotes: the Quote window, made the first time it
// is needed, and what it reads from the window's session (the price lists as
// loaded, the VAT, who saves); "Add to Quote" with a page's inputs.
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "base/statusmessage.h"
#include "pages/dashboardpage.h"
#include "pages/page.h"
#include "pricing/session.h"
#include "quotes/reprice.h"
#include "widgets/dialogs.h"
#include "widgets/onfirstuse.h"

class QWidget;

namespace pricora {

class PipelineReader;
struct PipelineOutcome;
class QuoteWindow;

class QuoteDesk {
 public:
  // What the desk tells the window: a status message, an error to show.
  struct Out {
    std::function<void(const StatusMessage&)> status;
    std::function<void(const std::string&)> error;
    // What a reading of the Dashboard's quote pipeline found; whether the
    // Dashboard shows, without which a change is read when it next shows.
    std::function<void(const PipelineOutcome&)> pipeline;
    std::function<bool()> pipeline_shown;
  };
  // `owner` parents the Quote window; `session` and `dialogs` outlive the desk.
  // `database_path` names the quotes database when it is first needed.
  QuoteDesk(QWidget* owner, Dialogs* dialogs, const Session& session,
            std::function<std::string()> database_path, Out out);
  ~QuoteDesk();

  // The Quote window, made on first use.
  OnFirstUse<QuoteWindow>& Window() { return window_; }

  // "Add to Quote": the page's inputs as a line of the quote being built; a
  // page without inputs says why.
  void Add(const Page::Inputs& inputs);
  void Show();
  // After a load: the quote that is open is priced again from the new lists.
  void ListsLoaded();

  // The price lists as the session holds them, the Dealerdesk table with its edits.
  PriceLists Lists() const;
  // Who saves quotes: the Settings window's name, else the login name.
  std::string UserName() const;
  void SetUserName(std::string name) { user_name_ = std::move(name); }
  // The Settings window's "Quote store" ("" or "local": this computer; else
  // a shared store's connection string), which PRICORA_QUOTE_STORE
  // overrides. A change takes effect in the Quote window at once, and in
  // the pipeline (PipelineChanged).
  void SetStoreSetting(std::string setting);

  // Reads the Dashboard's quote pipeline again, on a worker (Out::pipeline
  // tells what it found). PipelineChanged reads it only while the Dashboard
  // shows: after every write of the Quote window, and at start-up.
  void ReadPipeline();
  void PipelineChanged();
  // The Quote window with its Open dialog showing the quotes behind a figure.
  void ShowQuotes(DashboardPage::PipelineFigure figure);
  // How the Quote window shows the Settings window's page "Your company".
  void SetCompanySettings(std::function<void()> show) { company_settings_ = std::move(show); }

 private:
  const Session& session_;
  std::function<std::string()> database_path_;
  Out out_;
  std::unique_ptr<PipelineReader> pipeline_;
  // The Quote window's StoreWritten to ReadPipeline.
  QMetaObject::Connection written_;
  std::string user_name_;
  std::string store_setting_;
  std::function<void()> company_settings_;
  OnFirstUse<QuoteWindow> window_;
};

// The Quote window as the main window's users reach it: made on first use
// through the desk, which the main window makes after this handle.
class QuoteFormHandle {
 public:
  explicit QuoteFormHandle(const std::unique_ptr<QuoteDesk>& desk) : desk_(desk) {}
  QuoteWindow* get() const { return desk_->Window().get(); }
  QuoteWindow* operator->() const { return get(); }
  operator QuoteWindow*() const { return get(); }
  bool Made() const { return desk_ && desk_->Window().Made(); }

 private:
  const std::unique_ptr<QuoteDesk>& desk_;
};

}  // namespace pricora
