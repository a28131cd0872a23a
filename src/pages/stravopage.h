#pragma once
// The Stravo page: server and storage size selectors with their information
// labels, the result table, and the check lists of add-ons and integrations.
#include <optional>
#include <string>
#include <vector>

#include "pages/totalspage.h"

class QComboBox;
class QLabel;
class QListWidget;
class QSplitter;

namespace pricora {

class StringGrid;

class StravoPage : public TotalsPage {
  Q_OBJECT
 public:
  explicit StravoPage(Session& session, QWidget* parent = nullptr);

  // Empties both selectors and both check lists; with the lines of stravo.csv
  // (nullptr when there is no file) fills them in file order, nothing ticked,
  // and selects the first server and storage size. The page fills itself from
  // the session when it is built and when the lists change.
  void FillSelectors(const std::vector<std::string>* lines);
  // Prices the chosen items from `lines` and appends the totals with the VAT
  // of `vat`. Moves the size selectors up to what the ticked items need,
  // without raising InputsChanged. Returns the message of a fault, if any.
  std::optional<std::string> Recalculate(const std::vector<std::string>& lines,
                                         const VatChoice& vat) override;
  // The chosen sizes and the ticked add-ons and integrations.
  std::vector<std::string> InputsInWords() const override;
  std::optional<Service> PageService() const override { return Service::kStravo; }
  // The chosen sizes and the ticked add-ons and integrations.
  Inputs CurrentInputs() const override;

  PageControl<QWidget> Panel5{this};
  PageControl<QWidget> Panel10{this};
  PageControl<QLabel> Label4{this};
  PageControl<QComboBox> stravoServerCombo{this};
  PageControl<QLabel> stravoServerSizeLabel{this};
  PageControl<QLabel> Label5{this};
  PageControl<QComboBox> stravoStorageCombo{this};
  PageControl<QLabel> stravoStorageSizeLabel{this};
  PageControl<StringGrid> StravoCalculationStringGrid{this};
  PageControl<QSplitter> Splitter3{this};
  PageControl<QWidget> Panel6{this};
  PageControl<QLabel> Panel8{this};
  PageControl<QLabel> Panel9{this};
  PageControl<QSplitter> Splitter2{this};
  PageControl<QListWidget> StravoAddonsCheckListBox{this};
  PageControl<QListWidget> StravoIntegrationsCheckListBox{this};

 protected:
  void Build() override;

 private:
  void ListsChanged() override { FillSelectors(LoadedLines()); }
  // Gives the check lists the height of their entries and the results the rest.
  void FitListsPane();
};

}  // namespace pricora
