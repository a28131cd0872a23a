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
  explicit StravoPage(QWidget* parent = nullptr);

  // Empties both selectors and both check lists; with the lines of stravo.csv
  // (nullptr when there is no file) fills them in file order, nothing ticked,
  // and selects the first server and storage size.
  void FillSelectors(const std::vector<std::string>* lines);
  // Prices the chosen items from `lines` and appends the totals with the VAT
  // of `vat`. Moves the size selectors up to what the ticked items need,
  // without raising InputsChanged. Returns the message of a fault, if any.
  std::optional<std::string> Recalculate(const std::vector<std::string>& lines,
                                         const VatChoice& vat) override;
  // The chosen sizes and the ticked add-ons and integrations.
  std::vector<std::string> InputsInWords() const override;

  QWidget* Panel5;
  QWidget* Panel10;
  QLabel* Label4;
  QComboBox* stravoServerCombo;
  QLabel* stravoServerSizeLabel;
  QLabel* Label5;
  QComboBox* stravoStorageCombo;
  QLabel* stravoStorageSizeLabel;
  StringGrid* StravoCalculationStringGrid;
  QSplitter* Splitter3;
  QWidget* Panel6;
  QLabel* Panel8;
  QLabel* Panel9;
  QSplitter* Splitter2;
  QListWidget* StravoAddonsCheckListBox;
  QListWidget* StravoIntegrationsCheckListBox;

 private:
  // Gives the check lists the height of their entries and the results the rest.
  void FitListsPane();
};

}  // namespace pricora
