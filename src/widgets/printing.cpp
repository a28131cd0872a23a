#include "widgets/printing.h"

#include <dlfcn.h>

namespace pricora {

namespace {

// Looked for through the program's run path (the build folder in a build
// tree, the package's private library folder once installed). A failure is
// not kept, so that a later print tries again. Never unloaded: Qt keeps the
// print plugins it loads for the life of the process.
const PrintingModule* Load(QString* error) {
  static const PrintingModule* loaded = nullptr;
  if (loaded != nullptr) return loaded;
  void* module = dlopen(kPrintingModuleFile, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    *error = QString::fromLocal8Bit(why != nullptr ? why : kPrintingModuleFile);
    return nullptr;
  }
  using Entry = const PrintingModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(module, kPrintingModuleEntry));
  const PrintingModule* table = entry != nullptr ? entry() : nullptr;
  if (table == nullptr || table->size != sizeof(PrintingModule)) {
    *error = QString(kPrintingModuleFile) + " is from another build";
    return nullptr;
  }
  loaded = table;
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
  return module != nullptr && module->print_dialog(printer, parent);
}

}  // namespace pricora
