#pragma once
// The Mailshift page: accounts and total data on the left, the costs on the right.
#include <optional>
#include <string>
#include <vector>

#include "pages/totalspage.h"

class QLabel;
class QSpinBox;

namespace pricora {

class StringGrid;

class MailShiftPage : public TotalsPage {
  Q_OBJECT
 public:
  explicit MailShiftPage(Session& session, QWidget* parent = nullptr);

  // Prices the accounts and the data from the lines of mailshift.csv and
  // appends the totals with the VAT of `vat`. Returns the message of a
  // fault, if any; the rows before it stay.
  std::optional<std::string> Recalculate(const std::vector<std::string>& lines,
                                         const VatChoice& vat) override;
  // "10 e-mail accounts, 25000 MB".
  std::vector<std::string> InputsInWords() const override;
  std::optional<Service> PageService() const override { return Service::kMailshift; }
  // The accounts and megabytes.
  Inputs CurrentInputs() const override;

  PageControl<QLabel> Label6{this};
  PageControl<QSpinBox> mailshiftaccounts{this};
  PageControl<QLabel> Label7{this};
  PageControl<QSpinBox> mailshiftdata{this};
  PageControl<StringGrid> mailshiftgrid{this};

 protected:
  void Build() override;
};

}  // namespace pricora
