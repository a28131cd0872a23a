#include "app/exportactions.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <optional>

#include "base/csv.h"
#include "pages/totalspage.h"
#include "platform/folders.h"
#include "pricing/sheetcontent.h"
#include "widgets/dialogs.h"
#include "widgets/placement.h"
#include "widgets/printing.h"
#include "widgets/sheetpainter.h"
#include "widgets/stringgrid.h"
#include "windows/vatcountriesform.h"

namespace pricora {

namespace {

QString Today() { return QDate::currentDate().toString(Qt::ISODate); }


// The outcome that the page showing `grid` keeps; nothing for a grid of a page
// without totals, or before its first calculation.
const PageOutcome* KeptOutcome(const StringGrid* grid) {
  for (QObject* owner = grid->parent(); owner != nullptr; owner = owner->parent()) {
    if (const auto* page = qobject_cast<const TotalsPage*>(owner)) {
      return page->LastOutcome() ? &*page->LastOutcome() : nullptr;
    }
  }
  return nullptr;
}

// The net totals behind the grid's totals block, when it shows one.
std::optional<std::vector<double>> ShownTotals(const StringGrid* grid) {
  const PageOutcome* outcome = KeptOutcome(grid);
  return outcome ? NetTotals(*outcome) : std::nullopt;
}

QAction* AddAction(StringGrid* grid, const char* name, const QString& text, const QString& tip) {
  auto* action = new QAction(text, grid);
  action->setObjectName(name);
  action->setStatusTip(tip);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  grid->addAction(action);
  return action;
}

}  // namespace

GridExports::GridExports(QWidget* window, Dialogs* dialogs)
    : QObject(window), window_(window), dialogs_(dialogs) {}

void GridExports::Attach(const ExportSource& source) {
  StringGrid* grid = source.grid;
  auto* separator = new QAction(grid);
  separator->setSeparator(true);
  grid->addAction(separator);
  connect(AddAction(grid, "ExportCsvAction", "&Export CSV\u2026",
                    "Save the grid as a CSV file for a spreadsheet"),
          &QAction::triggered, this, [this, source] { ExportCsv(source); });
  connect(AddAction(grid, "ExportSpreadsheetAction", "Export for &spreadsheet (;)\u2026",
                    "Save the grid for a spreadsheet that uses decimal commas"),
          &QAction::triggered, this, [this, source] { ExportForSpreadsheet(source); });
  QAction* print = AddAction(grid, "PrintAction", "&Print\u2026", "Print the page on one sheet");
  print->setShortcut(QKeySequence::Print);
  connect(print, &QAction::triggered, this, [this, source] { Print(source); });
  connect(
      AddAction(grid, "SavePdfAction", "Save as P&DF\u2026", "Save the page's sheet as a PDF file"),
      &QAction::triggered, this, [this, source] { SavePdf(source); });
  if (!source.vat_totals) return;

  QAction* vat = AddAction(grid, "VATAllCountriesAction", "&VAT in all countries\u2026",
                           "Show the totals with the VAT of every country");
  connect(vat, &QAction::triggered, this, [this, source] { ShowVATInAllCountries(source); });
  // Offered only while the grid ends with its totals.
  connect(grid, &StringGrid::ContextMenuAboutToShow, vat,
          [vat, grid] { vat->setEnabled(ShownTotals(grid).has_value()); });
  // An open window follows its page's recalculations and the VAT country.
  connect(grid->model(), &QAbstractItemModel::modelReset, this,
          [this, source] { RefreshVATCountries(source); });
}

QString GridExports::ProposedPath(const ExportSource& source, const char* extension) const {
  return QString::fromStdString(GetUserDocumentsDir() + ExportFileName(source.page.toStdString(),
                                                                       Today().toStdString(),
                                                                       extension));
}

bool GridExports::Save(const QString& path, const std::string& contents) {
  return SaveOrSay(dialogs_, path, contents);
}

bool GridExports::ExportCsv(const ExportSource& source) {
  if (dialogs_ == nullptr) return false;
  const QString path =
      dialogs_->AskSaveFileName("Export CSV", ProposedPath(source, "csv"), "CSV files (*.csv)");
  if (path.isEmpty()) return false;
  if (!Save(path, ExportGridToCsv(source.grid->Table()))) return false;
  emit Written("Exported " + source.page + " to " + path);
  return true;
}

bool GridExports::ExportForSpreadsheet(const ExportSource& source) {
  if (dialogs_ == nullptr) return false;
  const QString path = dialogs_->AskSaveFileName("Export for spreadsheet (;)",
                                                 ProposedPath(source, "csv"), "CSV files (*.csv)");
  if (path.isEmpty()) return false;
  if (!Save(path, SaveGridForSpreadsheet(source.grid->Table()))) return false;
  emit Written("Exported " + source.page + " for a spreadsheet to " + path);
  return true;
}

PrintSheet GridExports::SheetOf(const ExportSource& source) const {
  PrintSheet sheet;
  sheet.program = "Pricora";
  sheet.date = Today().toStdString();
  sheet.page = source.page.toStdString();
  if (source.inputs) sheet.inputs = source.inputs();
  // On paper money reads as money; the page itself keeps its own format.
  sheet.table = source.amounts ? WithAmountsInTwoDecimals(source.grid->Table(), source.amounts())
                               : source.grid->Table();
  // The VAT line names the country the totals were computed with; a page
  // that shows no totals has none.
  const PageOutcome* outcome = source.vat_totals ? KeptOutcome(source.grid) : nullptr;
  if (outcome != nullptr && NetTotals(*outcome)) sheet.vat = VatChoiceInWords(outcome->vat);
  return sheet;
}

QByteArray GridExports::PdfOf(const ExportSource& source) const {
  return SheetPdf(SheetOf(source), SheetPageLayout(), source.page + " - Pricora");
}

bool GridExports::SavePdf(const ExportSource& source) {
  if (dialogs_ == nullptr) return false;
  const QString path =
      dialogs_->AskSaveFileName("Save as PDF", ProposedPath(source, "pdf"), "PDF files (*.pdf)");
  if (path.isEmpty()) return false;
  const QByteArray pdf = PdfOf(source);
  if (pdf.isEmpty()) {
    dialogs_->ShowMessage("Cannot save " + path + ": the sheet could not be drawn");
    return false;
  }
  if (!Save(path, pdf.toStdString())) return false;
  emit Written("Saved " + source.page + " as PDF to " + path);
  return true;
}

bool GridExports::Print(const ExportSource& source) {
  if (dialogs_ == nullptr) return false;
  // The print dialog proposes "<document name>.pdf" for printing to a file:
  // the name Export and Save as PDF propose. Where no printer is set up, a
  // file is the only way to print, and it is proposed where they propose
  // theirs; with printers, the dialog starts on a printer, as it should.
  const QString proposed = ProposedPath(source, "pdf");
  PrintJob job{SheetPageLayout(),
               QFileInfo(proposed).completeBaseName(), proposed};
  const PrintSheet sheet = SheetOf(source);
  const PrintOutcome outcome = PrintPages(
      job, *dialogs_, [&sheet](QPagedPaintDevice& printer) { return PaintSheet(printer, sheet); });
  const QString problem = PrintProblem(outcome, source.page);
  if (!problem.isEmpty()) dialogs_->ShowMessage(problem);
  return outcome.result == PrintResult::kPrinted;
}

bool GridExports::ShowVATInAllCountries(const ExportSource& source) {
  if (!ShownTotals(source.grid)) return false;
  if (vat_form_ == nullptr) vat_form_ = new TVATCountriesForm(window_);
  FillVATCountries(source);
  // Opened beside the main window where there is room, so that the page and
  // its totals stay in sight together.
  const bool opening = !vat_form_->isVisible();
  BringToFront(vat_form_);
  if (opening) PlaceBesideOwner(vat_form_);
  return true;
}

void GridExports::RefreshVATCountries(const ExportSource& source) {
  if (vat_form_ != nullptr && vat_form_->isVisible() && vat_form_->Page() == source.page) {
    FillVATCountries(source);
  }
}

void GridExports::FillVATCountries(const ExportSource& source) {
  const PageOutcome* outcome = KeptOutcome(source.grid);
  const std::optional<std::vector<double>> totals =
      outcome ? NetTotals(*outcome) : std::nullopt;
  if (!totals) {
    vat_form_->ShowNoTotals(source.page);
    return;
  }
  // The money columns are the grid's columns after its labels.
  const TextGrid& grid = source.grid->Table();
  std::vector<std::string> titles;
  for (int col = 1; col < grid.ColCount(); ++col) titles.push_back(grid.ColumnTitle(col));
  vat_form_->ShowTable(source.page, VATInAllCountries(titles, *totals, outcome->vat_country),
                       outcome->vat_country);
  // Under another mode than the country's rate the page's own totals differ
  // from the bold row, and the window says how.
  if (outcome->vat.mode != VatMode::kCountry) {
    vat_form_->ChosenLabel->setText(vat_form_->ChosenLabel->text() + " The page's totals: " +
                                    QString::fromStdString(VatChoiceInWords(outcome->vat)) + ".");
  }
}

}  // namespace pricora
