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
#include "pricing/vatmode.h"

namespace pricora {

class StringGrid;

class TotalsPage : public Page {
  Q_OBJECT
 public:
  using Page::Page;

  // Prices the page's inputs from `lines` and shows the rows with the totals
  // block in the VAT of `vat`. Returns the message of a fault, if any;
  // the rows before it stay. Throws UnknownCountryError for a rated country that is
  // not in the VAT table, and then shows and keeps nothing new.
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

 private:
  std::optional<PageOutcome> last_;
};

}  // namespace pricora
