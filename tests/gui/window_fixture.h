#pragma once
// A main window started in a private home folder, with dialogs the test answers.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QString>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/settings.h"
#include "shell/dialogs.h"
#include "shell/pages/dashboardpage.h"
#include "shell/pages/dealerdeskpage.h"
#include "shell/pages/debugpage.h"
#include "shell/pages/mailshiftpage.h"
#include "shell/pages/planpage.h"
#include "shell/pages/stravopage.h"
#include "shell/pricoraunit.h"
#include "support/sandbox.h"

namespace pricora::testing {

class FakeDialogs : public Dialogs {
 public:
  bool AskOkCancel(const QString& text) override {
    questions.push_back(text);
    return answer_ok;
  }
  void ShowMessage(const QString& text) override { messages.push_back(text); }
  void OpenUrl(const QString& url) override { opened.push_back(url); }
  // Records the proposed path and answers with `save_as` (empty: cancel).
  QString AskSaveFileName(const QString& title, const QString& proposed,
                          const QString& filter) override {
    save_questions.push_back({title, proposed, filter});
    return save_as;
  }
  // Answers like a print dialog set to print into the PDF file `print_to`
  // (empty: cancel).
  bool AskPrint(QPrinter& printer) override {
    ++print_questions;
    if (print_to.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(print_to);
    return true;
  }

  struct SaveQuestion {
    QString title, proposed, filter;
  };
  bool answer_ok = false;
  QString save_as;
  QString print_to;
  std::vector<QString> questions;
  std::vector<QString> messages;
  std::vector<QString> opened;
  std::vector<SaveQuestion> save_questions;
  int print_questions = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    window.reset();
    sandbox_.reset();
  }

  std::filesystem::path DataDir() const {
    return root_ / "home" / "Documents" / "Zorvane" / "pricora" / "Data";
  }
  void MakeDocuments() { std::filesystem::create_directories(root_ / "home" / "Documents"); }
  void WriteData(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(DataDir());
    std::ofstream(DataDir() / name, std::ios::binary) << text;
  }

  TpricoraForm& Start() {
    DeploymentSettings settings = CompiledInSettings();
    settings.PriceServiceHost = "127.0.0.1:9";
    settings.ReachabilityHost = "unreachable.invalid";
    window = std::make_unique<TpricoraForm>(settings, &dialogs);
    window->show();
    return *window;
  }

  test_support::TempDir temp_{"pricora-gui"};
  const std::filesystem::path root_ = temp_.path();
  std::optional<test_support::ProcessSandbox> sandbox_{std::in_place, root_ / "home", root_ / "cwd",
                                                       "/opt/pricora/pricora"};
  FakeDialogs dialogs;
  std::unique_ptr<TpricoraForm> window;
};

}  // namespace pricora::testing
