/*
 * Forwards print calls to a module loaded on demand, through the function pointers in its table.
 * PrintPages and ShowPrintDialog both reach it by Load, over one shared loader object. When
 * loading fails, PrintPages returns kUnavailable with the loader's reason, which PrintProblem puts
 * into a sentence for the user.
 */
#include "widgets/printing.h"

#include "platform/module.h"
#include "module_record_print.h"

namespace pricora {

namespace {

// Loaded as every module of ours is; a failure is not kept, so that a later
// print tries again.
ModuleOnFirstUse<PrintingModule> printing_module(kPrintModuleRecord, kPrintingModuleEntry);

// Writes `error` only when it returns nullptr; `error` itself must not be null.
const PrintingModule* Load(QString* error) {
  const PrintingModule* loaded = printing_module.Get();
  if (loaded == nullptr) *error = QString::fromLocal8Bit(printing_module.Error().c_str());
  return loaded;
}

}  // namespace

PrintOutcome PrintPages(const PrintJob& job, Dialogs& dialogs,
                        const std::function<bool(QPagedPaintDevice&)>& paint) {
  QString error;
  const PrintingModule* module = Load(&error);
  if (module == nullptr) return {PrintResult::kUnavailable, error};
  return module->print(job, dialogs, paint);
}

QString PrintProblem(const PrintOutcome& outcome, const QString& what) {
  switch (outcome.result) {
    case PrintResult::kPrinted:
    case PrintResult::kCancelled:
      return {};
    case PrintResult::kFailed:
      return "Cannot print " + what + " on " + outcome.where;
    case PrintResult::kUnavailable:
      return "Cannot print: printing is not available (" + outcome.where + ")";
  }
  return {};
}

bool ShowPrintDialog(QPrinter& printer, QWidget* parent) {
  QString error;
  const PrintingModule* module = Load(&error);
  // The loader's reason is dropped here: a module that cannot be loaded gives false, just as a
  // cancelled dialog does.
  return module != nullptr && module->print_dialog(printer, parent);
}

}  // namespace pricora
