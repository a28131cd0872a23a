#pragma once
// A main window started in a private home folder, with dialogs the test answers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QString>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/pricoraunit.h"
#include "base/settings.h"
#include "online/network.h"
#include "pages/dashboardpage.h"
#include "pages/dealerdeskpage.h"
#include "pages/debugpage.h"
#include "pages/mailshiftpage.h"
#include "pages/planpage.h"
#include "pages/stravopage.h"
#include "support/fake_prober.h"
#include "support/files.h"
#include "support/sandbox.h"
#include "widgets/dialogs.h"

namespace pricora::testing {

class FakeDialogs : public Dialogs {
 public:
  bool AskOkCancel(const QString& text) override {
    questions.push_back(text);
    return answer_ok;
  }
  // Answers from `save_answers` in turn while it holds any, then `save_answer`.
  SaveAnswer AskSaveDiscardCancel(const QString& text) override {
    save_discard_questions.push_back(text);
    if (!save_answers.empty()) {
      const SaveAnswer answer = save_answers.front();
      save_answers.erase(save_answers.begin());
      return answer;
    }
    return save_answer;
  }
  // Records the question and answers with the button captioned
  // `choice_answer` (none such: the last button, as Escape would) and the
  // check box ticked as `choice_remember` says.
  Choice AskChoice(const QString& text, const QStringList& buttons,
                   const QString& remember) override {
    choice_questions.push_back({text, buttons, remember});
    Choice choice;
    choice.index = static_cast<int>(buttons.indexOf(choice_answer));
    if (choice.index < 0) choice.index = static_cast<int>(buttons.size()) - 1;
    choice.remember = !remember.isEmpty() && choice_remember;
    return choice;
  }
  // Records the form and answers with `form_answers` in turn (none left:
  // Cancel).
  std::optional<QStringList> AskForm(const QString& title, const QString& text,
                                     const std::vector<FormField>& fields) override {
    form_questions.push_back({title, text, fields});
    if (form_answers.empty()) return std::nullopt;
    std::optional<QStringList> answer = form_answers.front();
    form_answers.erase(form_answers.begin());
    return answer;
  }
  void ShowMessage(const QString& text) override { messages.push_back(text); }
  bool OpenUrl(const QString& url) override {
    opened.push_back(url);
    return browser_starts;
  }
  // Records the proposed path and answers with `save_as` (empty: cancel).
  QString AskSaveFileName(const QString& title, const QString& proposed,
                          const QString& filter) override {
    save_questions.push_back({title, proposed, filter});
    return save_as;
  }
  // Records the question and answers with `open_path` (empty: cancel).
  QString AskOpenFileName(const QString& title, const QString& filter) override {
    open_questions.push_back({title, QString(), filter});
    return open_path;
  }
  // Answers like a print dialog set to print into the PDF file `print_to`
  // (empty: cancel).
  bool AskPrint(QPrinter& printer) override {
    ++print_questions;
    print_proposed = printer.outputFileName();
    print_document = printer.docName();
    if (print_to.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(print_to);
    return true;
  }

  struct SaveQuestion {
    QString title, proposed, filter;
  };
  struct ChoiceQuestion {
    QString text;
    QStringList buttons;
    QString remember;
  };
  struct FormQuestion {
    QString title, text;
    std::vector<FormField> fields;
  };
  std::vector<FormQuestion> form_questions;
  std::vector<std::optional<QStringList>> form_answers;
  QString choice_answer;
  bool choice_remember = false;
  std::vector<ChoiceQuestion> choice_questions;
  bool answer_ok = false;
  SaveAnswer save_answer = SaveAnswer::kCancel;
  std::vector<SaveAnswer> save_answers;
  bool browser_starts = true;
  QString save_as;
  QString open_path;
  std::vector<SaveQuestion> open_questions;  // `proposed` is empty
  QString print_to;
  std::vector<QString> questions;
  std::vector<QString> save_discard_questions;
  std::vector<QString> messages;
  std::vector<QString> opened;
  std::vector<SaveQuestion> save_questions;
  int print_questions = 0;
  QString print_proposed;  // the file the print dialog was given
  QString print_document;
};

using test_support::FakeProber;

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
  std::string ReadData(const std::string& name) const {
    return test_support::ReadFile(DataDir() / name);
  }

  DeploymentSettings TestSettings() const {
    DeploymentSettings settings = CompiledInSettings();
    settings.PriceServiceHost = "127.0.0.1:9";
    settings.ReachabilityHost = "unreachable.invalid";
    return settings;
  }

  TpricoraForm& Start() { return Start(TestSettings()); }
  // The window as the user finds it once start-up is over: the first network
  // check has ended and the price lists are loaded.
  TpricoraForm& Start(const DeploymentSettings& settings) {
    window = std::make_unique<TpricoraForm>(settings, kProgram, &dialogs, &prober);
    window->show();
    WaitUntil([this] { return !window->StartingUp(); });
    return *window;
  }
  // Lets the window's thread run until `done` holds (10 s at most).
  template <typename Done>
  static bool WaitUntil(Done done) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
      if (waited.elapsed() > 10000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
    }
    return true;
  }

  // The program file the window runs as: its name titles the data folder.
  static constexpr const char* kProgram = "/opt/pricora/pricora";
  test_support::TempDir temp_{"pricora-gui"};
  const std::filesystem::path root_ = temp_.path();
  std::optional<test_support::ProcessSandbox> sandbox_{std::in_place, root_ / "home",
                                                       root_ / "cwd"};
  FakeDialogs dialogs;
  FakeProber prober;
  std::unique_ptr<TpricoraForm> window;
};

}  // namespace pricora::testing
