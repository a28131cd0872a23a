#pragma once
// The About window: the company's and the application's texts, version, logo and
// copyright, and two buttons to the product page and the company portal. Created
// once at start-up, hidden; shown from the ribbon, hidden again by Escape.
#include <QWidget>

#include "platform/appdata.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace pricora {

class Dialogs;

class TAboutForm : public QWidget {
  Q_OBJECT
 public:
  // Every text comes from `app_data` (the program's block, or none, which means
  // the program's configuration file), falling back to the version record. The
  // buttons hand their links to `dialogs`.
  TAboutForm(AppDataSource app_data, Dialogs* dialogs, QWidget* owner = nullptr);

  QLabel* AboutLogoImage;
  QLabel* AboutCorpLabel;
  QLabel* AboutTagLabel;
  QLabel* AboutAppNameLabel;
  QLabel* AboutAppVersionLabel;
  QLabel* AboutAppDescLabel;
  QFrame* Panel1;
  QLabel* CopyrightLabel;
  QPushButton* AboutMoreButton;
  QPushButton* AboutPortalButton;

  void AboutMoreButtonClick();
  void AboutPortalButtonClick();

 protected:
  // Sees every key pressed in the window before its controls do.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void FormCreate();
  void FormKeyDown(int key);
  void LoadLogo();
  // Element 0 of the application data for `key`/`name`; "-" when absent.
  std::string AppValue(const char* key, const char* name) const;
  void OpenLink(const char* key);

  AppDataSource app_data_;
  Dialogs* dialogs_;
};

}  // namespace pricora
