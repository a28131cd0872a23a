#pragma once
// A page priced from the lines of one price file whose result ends with the
// totals block: Stravo, Mailshift, Webnest and Nodefarm. It keeps the outcome
// it shows, so that its figures can be taken out (the VAT of every country, a
// printed sheet's VAT line) without reading numbers back from its grid.
#include <optional>
#include <string>
#include <vector>

#include "pages/page.h"
#include "pricing/pages.h"
#include "pricing/session.h"
#include "pricing/vatmode.h"

namespace pricora {

class StringGrid;

class TotalsPage : public Page {
  Q_OBJECT
 public:
  // The page reads its price list from `session`, which outlives it: when it
  // is built, and whenever a load changes the lists (ListsChanged).
  explicit TotalsPage(Session& session, QWidget* parent = nullptr);

  // Prices the page's inputs from its list in the session and shows the rows
  // with the totals block in the VAT of `vat`. Returns the message of a
  // fault, if any; the rows before it stay. Throws UnknownCountryError for a
  // rated country that is not in the VAT table, and then shows and keeps
  // nothing new.
  std::optional<std::string> Recalculate(const VatChoice& vat) {
    return Recalculate(session_.Lines(*PageService()), vat);
  }
  virtual std::optional<std::string> Recalculate(const std::vector<std::string>& lines,
                                                 const VatChoice& vat) = 0;
  // The outcome the page's grid shows; nothing before the first calculation.
  const std::optional<PageOutcome>& LastOutcome() const { return last_; }
  // The outcome's amounts: its rows', then its totals block's.
  std::vector<RowAmounts> ShownAmounts() const override;

 protected:
  // Composes the totals of `outcome` (ComposeTotals), shows its rows and
  // totals under the title row of `grid`, and keeps it. Returns the message to
  // show: the calculation's error, or that of a total that does not parse.
  std::optional<std::string> ShowOutcome(StringGrid* grid, PageOutcome outcome,
                                         const VatChoice& vat);
  // The page's price list as the session holds it: nullptr when the last load
  // did not find it.
  const std::vector<std::string>* LoadedLines() const;
  // The session's lists changed while the page was built: it shows them.
  virtual void ListsChanged() {}

  Session& session_;

 private:
  std::optional<PageOutcome> last_;
};

}  // namespace pricora
