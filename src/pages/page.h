#pragma once
// What every page of the main window shares: it tells the window, through one
// signal, that the user changed one of its inputs. A page knows nothing of the
// other pages; the window decides what a change sets off.
//
// A page makes its controls and layout when it is first needed (EnsureBuilt):
// the first time it shows, or the first time anything reaches one of its
// controls. It then reads what it shows from the session (the price lists,
// the Dealerdesk table), so that the built page is the one it would have been
// had it been built at start. Start-up then builds only the page that shows.
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/tabletext.h"
#include "pricing/linesource.h"

class QLabel;

namespace pricora {

class Page : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // Makes the controls and the layout, and applies what the page was given
  // before, unless that was done already. Raises Built once, at the end.
  void EnsureBuilt();
  bool IsBuilt() const { return built_; }

  // A page about to show builds itself first, so that its controls show with
  // it (a child made under a visible parent would stay hidden).
  void setVisible(bool visible) override;

  // The inputs that produced the page's figures, in words, one line each, for
  // a printed sheet. A page without inputs has none.
  virtual std::vector<std::string> InputsInWords() const { return {}; }

  // The amounts behind the rows of the page's result grid (from row 1 on,
  // cell for cell), as the calculation gave them; none on a page without.
  virtual std::vector<RowAmounts> ShownAmounts() const { return {}; }

  // The service the page prices; none for the pages that price nothing.
  virtual std::optional<Service> PageService() const { return std::nullopt; }
  // The page's inputs as they stand, as a quote line keeps them: names and
  // counts. None, with why in words, on a page that prices nothing or
  // before the page has what it needs ("Choose a Webnest plan first").
  struct Inputs {
    std::optional<LineSource> source;
    std::string why;
  };
  virtual Inputs CurrentInputs() const;

  // Above the page, while its price list is not loaded: "No <list> price list
  // is loaded: press "Fetch" on the ribbon to download the price lists."
  // Hidden once `loaded`. An unbuilt page keeps the latest and shows it when built.
  void ShowListHint(const QString& list, bool loaded);
  // The hint (building the page); nullptr before the first ShowListHint.
  QLabel* ListHint();

 signals:
  // The user changed an input of this page. Changes made from code (loading,
  // the size floors of a calculation) never raise it.
  void InputsChanged();
  // Something the user should know about an input, for the status bar: a
  // typed text refused, a value raised or limited, and why.
  void Notice(const QString& message);
  // The controls exist now: those who add to them (the grids' export
  // actions) can. Raised once, from within EnsureBuilt.
  void Built();

 protected:
  // Makes the controls and the layout and applies what was kept for them;
  // called once, by EnsureBuilt. A page built in its constructor calls
  // EnsureBuilt there and need not override this.
  virtual void Build() {}

 private:
  void ApplyListHint();

  bool built_ = false;
  QLabel* list_hint_ = nullptr;
  // The latest ShowListHint, kept until the page is built.
  QString hint_list_;
  bool hint_loaded_ = false;
  bool hint_given_ = false;
};

// A control of a page that builds on demand: reaching it (->, or as a plain
// pointer) builds the page first, so callers never see a control that is not
// there yet. Assigned once, in the page's Build.
template <class T>
class PageControl {
 public:
  explicit PageControl(Page* page) : page_(page) {}
  // A copy reaches the same control ({a, b} lists of controls); a page's own
  // is only ever assigned its control.
  PageControl(const PageControl&) = default;
  PageControl& operator=(const PageControl&) = delete;
  PageControl& operator=(T* control) {
    control_ = control;
    return *this;
  }

  T* get() const {
    page_->EnsureBuilt();
    return control_;
  }
  T* operator->() const { return get(); }
  operator T*() const { return get(); }

 private:
  Page* page_;
  T* control_ = nullptr;
};

}  // namespace pricora
