// The Settings window's page "Your company".
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "platform/filereplace.h"
#include "store/quotestore.h"
#include "widgets/dialogs.h"
#include "widgets/placement.h"
#include "widgets/plaintext.h"
#include "windows/settingsformunit.h"

namespace pricora {

namespace {

// The kinds of picture a logo may be, as the file's own bytes say: a file
// named .png that holds a JPEG is a JPEG.
const char* const kLogoKinds[] = {"png", "jpg", "svg"};

// Goes by the leading bytes, then has the picture decoded: a PNG signature on a file that is cut
// short or damaged beyond reading still gives "". TakeLogo takes "" as a refusal.
std::string LogoKind(const QByteArray& data) {
  if (data.startsWith("\x89PNG\r\n\x1a\n")) {
    return QImage::fromData(data, "PNG").isNull() ? "" : "png";
  }
  if (data.startsWith("\xff\xd8\xff")) return QImage::fromData(data, "JPEG").isNull() ? "" : "jpg";
  // An SVG is text that begins, after its XML declaration and comments, with
  // an <svg> element: the renderer decides.
  if (data.left(4096).contains("<svg") && QSvgRenderer(data).isValid()) return "svg";
  return "";
}

// The one name a logo of this kind has, both in the company's record and in the data folder.
// KindOfName is its inverse and CopyLogo clears by it, so a change here has to suit names already
// stored.
std::string LogoName(const std::string& kind) { return "company-logo." + kind; }

// The kind of `name` ("company-logo.png": "png"); empty for none of them.
std::string KindOfName(const std::string& name) {
  // The whole name has to match, case included: "company-logo.PNG" or "logo.png" gives "".
  // LoadCompany then asks LogoKind about the bytes.
  for (const char* kind : kLogoKinds) {
    if (name == LogoName(kind)) return kind;
  }
  return "";
}

// Fits the picture into `box` with its proportions kept, enlarging a small one too. In a box of
// 124 by 44, a 400 by 100 picture becomes 124 by 31. Only "svg" is chosen by `kind`; other
// pictures are recognised from their bytes, and unreadable ones give a null pixmap.
QPixmap LogoPixmap(const std::string& data, const std::string& kind, QSize box) {
  const QByteArray bytes = QByteArray::fromStdString(data);
  if (kind == "svg") {
    QSvgRenderer renderer(bytes);
    QSize size = renderer.defaultSize();
    // A drawing that gives no size of its own takes the whole box.
    if (size.isEmpty()) size = box;
    size.scale(box, Qt::KeepAspectRatio);
    QPixmap pixmap(size);
    // A new pixmap's contents are undefined, so it is cleared before the drawing, which may leave
    // parts uncovered.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
  }
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return {};
  return QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A problem in red that reads on a light face and on a dark one.
QString ProblemStyle(const QWidget* widget) {
  // Lightness runs from 0 to 255. Below the middle the window counts as dark and takes the paler
  // red.
  return widget->palette().color(QPalette::Window).lightness() < 128 ? "color: #ff8a80;"
                                                                     : "color: #b00020;";
}

// A field's text as it is kept: without the spaces around it.
std::string Kept(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

// The lines of a text box, without the empty lines and spaces after them.
std::string KeptLines(const QPlainTextEdit* edit) {
  // Only the end is trimmed: "Ring 1\nBerlin\n\n " is kept as "Ring 1\nBerlin", while an empty
  // line between two others, or an indent at the start, stays.
  QString text = edit->toPlainText();
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text.toStdString();
}

}  // namespace

// Makes the fields first, then lays them out, then connects the buttons. Nothing is read from the
// store here: the page stays disabled until LoadCompany succeeds, which is first tried when the
// tab is shown.
void Tsettingsform::BuildCompanyPage() {
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName("TabSheet3");
  PageControl1->addTab(TabSheet3, "Your company");

  // Takes the member pointer by reference, so that the call itself sets it. `lines` below does the
  // same.
  auto line = [this](QLineEdit*& edit, const char* name, const QString& accessible,
                     const QString& tip) {
    edit = new QLineEdit(TabSheet3);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    edit->setToolTip(tip);
    // 1 KB is kept, whatever the characters take.
    edit->setMaxLength(static_cast<int>(kTextFieldLimit / 4));
    // textEdited comes only from the user's typing, not from setText, so ShowCompany can fill
    // these fields without blocking their signals.
    connect(edit, &QLineEdit::textEdited, this, [this] { CompanyEdited(); });
  };
  auto lines = [this](QPlainTextEdit*& edit, const char* name, const QString& accessible,
                      int shown) {
    edit = new QPlainTextEdit(TabSheet3);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    // Tab moves on to the next field instead of typing a tab character into the text.
    edit->setTabChangesFocus(true);
    edit->setMinimumHeight(edit->fontMetrics().lineSpacing() * shown + 10);
    // QPlainTextEdit has no signal for typing alone. textChanged comes from setPlainText as well,
    // which is why ShowCompany blocks it.
    connect(edit, &QPlainTextEdit::textChanged, this, [this] { CompanyEdited(); });
  };
  line(CompanyNameEdit, "CompanyNameEdit", "Company name", "Heads every customer's sheet");
  lines(CompanyAddressEdit, "CompanyAddressEdit", "Address", 3);
  line(CompanyVatEdit, "CompanyVatEdit", "VAT ID", "Your VAT identification number: DE123456789");
  CompanyVatEdit->setPlaceholderText("DE123456789");
  line(CompanyPhoneEdit, "CompanyPhoneEdit", "Phone", QString());
  line(CompanyEmailEdit, "CompanyEmailEdit", "E-mail", QString());
  line(CompanyWebEdit, "CompanyWebEdit", "Web site", QString());
  CompanyWebEdit->setPlaceholderText("www.example.com");
  lines(CompanyTermsEdit, "CompanyTermsEdit", "Terms", 2);
  CompanyTermsEdit->setToolTip("Printed under the totals of every customer's sheet");
  CompanyTermsEdit->setPlaceholderText("Payment within 14 days of the invoice.");

  // Says what the VAT ID's problem is; the text it quotes is what was typed.
  CompanyVatProblem = NewPlainLabel(QString(), TabSheet3);
  CompanyVatProblem->setObjectName("CompanyVatProblem");
  CompanyVatProblem->setWordWrap(true);
  CompanyVatProblem->hide();

  LogoPreview = new QLabel(TabSheet3);
  LogoPreview->setObjectName("LogoPreview");
  LogoPreview->setAccessibleName("Logo");
  LogoPreview->setFixedSize(132, 52);
  LogoPreview->setAlignment(Qt::AlignCenter);
  LogoPreview->setFrameShape(QFrame::StyledPanel);
  ChooseLogoButton = new QPushButton("&Choose\u2026", TabSheet3);
  ChooseLogoButton->setObjectName("ChooseLogoButton");
  ChooseLogoButton->setToolTip("A PNG, JPEG or SVG picture of at most 2 MB");
  RemoveLogoButton = new QPushButton("&Remove", TabSheet3);
  RemoveLogoButton->setObjectName("RemoveLogoButton");
  RemoveLogoButton->setToolTip("Sheets without a logo");

  ValidityDaysSpin = new QSpinBox(TabSheet3);
  ValidityDaysSpin->setObjectName("ValidityDaysSpin");
  ValidityDaysSpin->setAccessibleName("Quotes hold");
  ValidityDaysSpin->setToolTip("How many days a new quote is valid");
  ValidityDaysSpin->setRange(1, kMaxValidityDays);
  ValidityDaysSpin->setSuffix(" days");
  ValidityDaysSpin->setValue(kQuoteValidityDays);
  // Connected after the range and the first value are set: valueChanged would otherwise run
  // CompanyEdited before ApplyCompanyButton is made.
  connect(ValidityDaysSpin, &QSpinBox::valueChanged, this, [this] { CompanyEdited(); });

  ApplyCompanyButton = new QPushButton("&Apply", TabSheet3);
  ApplyCompanyButton->setObjectName("ApplyCompanyButton");
  ApplyCompanyButton->setToolTip("Keep your company with the quotes");
  // It shows what the store and the file system say: plain text.
  CompanyNote = NewPlainLabel(QString(), TabSheet3);
  CompanyNote->setObjectName("CompanyNote");
  CompanyNote->setWordWrap(true);

  // The buddy is the field that the label's access key leads to. The page already uses N, D, P, E,
  // W, V, T, Q, C, R and A; a new label or button needs another letter.
  auto label = [this](const QString& text, QWidget* buddy) {
    auto* made = new QLabel(text, TabSheet3);
    made->setBuddy(buddy);
    return made;
  };
  auto* left = new QFormLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->setVerticalSpacing(4);
  left->addRow(label("&Name", CompanyNameEdit), CompanyNameEdit);
  left->addRow(label("A&ddress", CompanyAddressEdit), CompanyAddressEdit);
  left->addRow(label("&Phone", CompanyPhoneEdit), CompanyPhoneEdit);
  left->addRow(label("&E-mail", CompanyEmailEdit), CompanyEmailEdit);
  left->addRow(label("&Web site", CompanyWebEdit), CompanyWebEdit);
  left->addRow(label("&VAT ID", CompanyVatEdit), CompanyVatEdit);

  auto* logo_buttons = new QHBoxLayout;
  logo_buttons->addWidget(ChooseLogoButton);
  logo_buttons->addWidget(RemoveLogoButton);
  logo_buttons->addStretch(1);
  auto* right = new QFormLayout;
  right->setContentsMargins(0, 0, 0, 0);
  right->setVerticalSpacing(4);
  right->addRow(new QLabel("Logo", TabSheet3), LogoPreview);
  right->addRow(QString(), logo_buttons);
  right->addRow(label("&Terms", CompanyTermsEdit), CompanyTermsEdit);
  right->addRow(label("&Quotes hold", ValidityDaysSpin), ValidityDaysSpin);

  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addSpacing(8);
  columns->addLayout(right, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(CompanyNote, 1);
  bottom->addWidget(ApplyCompanyButton, 0, Qt::AlignBottom);
  auto* page = new QVBoxLayout(TabSheet3);
  page->setContentsMargins(8, 8, 8, 6);
  page->addLayout(columns, 1);
  // Right under the VAT ID, the last field of its column, and as wide as
  // the page, so that a problem reads in a line or two.
  page->addWidget(CompanyVatProblem);
  page->addLayout(bottom);

  // The dialogs are looked up at the click, so SetCompanyAccess may be called after the page is
  // built. A cancelled choice gives an empty path and changes nothing.
  connect(ChooseLogoButton, &QPushButton::clicked, this, [this] {
    const QString path = CompanyDialogs()->AskOpenFileName(
        "Choose your logo", "Pictures (*.png *.jpg *.jpeg *.svg)");
    if (!path.isEmpty()) TakeLogo(path);
  });
  connect(RemoveLogoButton, &QPushButton::clicked, this, [this] {
    // Only the page's copy is cleared; the store and the data folder keep the logo until Apply.
    // The clearing comes first because both calls below read logo_data_.
    logo_data_.clear();
    logo_kind_.clear();
    ShowLogo();
    CompanyEdited();
  });
  connect(ApplyCompanyButton, &QPushButton::clicked, this, [this] { ApplyCompany(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    // A load that failed leaves company_loaded_ false, so coming back to the tab tries again.
    if (PageControl1->currentWidget() == TabSheet3 && !company_loaded_) LoadCompany();
  });
  // Another store holds another company: it is read when the page next shows.
  connect(this, &Tsettingsform::QuoteStoreChanged, this, [this] { company_loaded_ = false; });
  // Both calls touch nearly every widget of the page, so they stay at the end. ShowLogo comes
  // second because it reads whether ChooseLogoButton is enabled.
  SetCompanyEditable(false);
  ShowLogo();
}

void Tsettingsform::SetCompanyEditable(bool editable) {
  // The note stays as it is: it says why nothing can be changed.
  for (QWidget* field : std::initializer_list<QWidget*>{
           CompanyNameEdit, CompanyAddressEdit, CompanyVatEdit, CompanyPhoneEdit,
           CompanyEmailEdit, CompanyWebEdit, CompanyTermsEdit, ValidityDaysSpin, ChooseLogoButton}) {
    field->setEnabled(editable);
  }
  RemoveLogoButton->setEnabled(editable && !logo_data_.empty());
  ApplyCompanyButton->setEnabled(editable && CompanyModified() && CheckCompanyVat());
}

// Reads nothing itself: the new access is used when the page is next shown, or by ShowCompanyPage.
void Tsettingsform::SetCompanyAccess(CompanyAccess access) {
  company_access_ = std::move(access);
  company_loaded_ = false;
}

// The program's dialogs when it gave some, else message boxes made at the first need and kept by
// this window. The caller does not own the result.
Dialogs* Tsettingsform::CompanyDialogs() {
  if (company_access_.dialogs != nullptr) return company_access_.dialogs;
  if (!own_dialogs_) own_dialogs_ = std::make_unique<MessageBoxDialogs>(this);
  return own_dialogs_.get();
}

void Tsettingsform::ShowCompanyPage() {
  BringToFront(this);
  PageControl1->setCurrentWidget(TabSheet3);
  // A page that is already the current tab sends no currentChanged, so the load is asked for here
  // too.
  if (!company_loaded_) LoadCompany();
  if (CompanyNameEdit->isEnabled()) CompanyNameEdit->setFocus();
}

// Reads the company and its logo and makes them the state that edits are compared with. False,
// with a note and the fields disabled, when the store is missing or refuses; a logo that could not
// be copied to this computer is only noted.
bool Tsettingsform::LoadCompany() {
  QuoteStore* store = company_access_.store ? company_access_.store() : nullptr;
  if (store == nullptr) {
    SetCompanyEditable(false);
    ShowCompanyNote("The quote store cannot be used, so your company can be neither read nor "
                    "kept. Choose another on the page \"Quote store\".",
                    true);
    return false;
  }
  Company company;
  std::string logo;
  // Read into locals, so a failed read leaves the page's values and the kept ones as they were.
  if (StoreResult failure = store->LoadCompany(company, logo)) {
    SetCompanyEditable(false);
    ShowCompanyNote(Text("Your company cannot be read: " + failure->message), true);
    return false;
  }
  // Enabled before ShowCompany, since ShowLogo and CompanyEdited take their buttons' state from
  // whether the fields are enabled.
  SetCompanyEditable(true);
  company_loaded_ = true;
  // The kept values are replaced before the fields are filled: ShowCompany ends in CompanyEdited,
  // which would otherwise compare the new company with the former one and offer Apply.
  company_kept_ = company;
  logo_kept_ = logo;
  logo_data_ = logo;
  logo_kind_ = logo.empty() ? "" : KindOfName(company.logo);
  if (!logo.empty() && logo_kind_.empty()) logo_kind_ = LogoKind(QByteArray::fromStdString(logo));
  ShowCompany(company);
  ShowCompanyNote(store->ReadOnly() ? Text(store->Where() + " can be read, not written.")
                                    : QString("Kept with the quotes, for everyone who uses them."),
                  store->ReadOnly());
  // The team's logo reaches this computer's data folder too.
  if (!logo_data_.empty() && !logo_kind_.empty()) {
    const std::string name = LogoName(logo_kind_);
    const std::string dir = company_access_.data_dir ? company_access_.data_dir() : std::string();
    QFile here(QString::fromStdString(dir + name));
    // Compared byte by byte, so the file is written only when it is absent, unreadable or
    // different.
    const bool same = here.open(QIODevice::ReadOnly) && here.readAll().toStdString() == logo_data_;
    if (!same) {
      if (std::optional<std::string> failure = CopyLogo(name, logo_data_)) {
        ShowCompanyNote(Text(*failure), true);
      }
    }
  }
  return true;
}

void Tsettingsform::ShowCompany(const Company& company) {
  // Filled without the edits counting as the user's.
  const QSignalBlocker blocks[] = {QSignalBlocker(CompanyAddressEdit),
                                   QSignalBlocker(CompanyTermsEdit),
                                   QSignalBlocker(ValidityDaysSpin)};
  CompanyNameEdit->setText(Text(company.name));
  CompanyAddressEdit->setPlainText(Text(company.address));
  CompanyVatEdit->setText(Text(company.vat_id));
  CompanyPhoneEdit->setText(Text(company.phone));
  CompanyEmailEdit->setText(Text(company.email));
  CompanyWebEdit->setText(Text(company.web));
  CompanyTermsEdit->setPlainText(Text(company.terms));
  // The spin box holds a number to its range. A stored value outside 1 to kMaxValidityDays is
  // moved to the nearer end and then counts as a change.
  ValidityDaysSpin->setValue(company.validity_days);
  ShowLogo();
  CompanyEdited();
}

// The page in the form the store gets it, trimmed and with the VAT ID normalised, so a space typed
// after the name is no change. The logo is here by name only; its bytes are in logo_data_.
Company Tsettingsform::CompanyOnPage() const {
  Company company;
  company.name = Kept(CompanyNameEdit);
  company.address = KeptLines(CompanyAddressEdit);
  company.vat_id = NormalVatId(Kept(CompanyVatEdit));
  company.phone = Kept(CompanyPhoneEdit);
  company.email = Kept(CompanyEmailEdit);
  company.web = Kept(CompanyWebEdit);
  company.logo = logo_data_.empty() ? std::string() : LogoName(logo_kind_);
  company.terms = KeptLines(CompanyTermsEdit);
  company.validity_days = ValidityDaysSpin->value();
  return company;
}

bool Tsettingsform::CompanyModified() const {
  // The bytes are compared as well, because one PNG in place of another leaves the name
  // "company-logo.png" the same. Before a load nothing counts as modified.
  return company_loaded_ && (CompanyOnPage() != company_kept_ || logo_data_ != logo_kept_);
}

void Tsettingsform::CompanyEdited() {
  // Checked on its own line, ahead of the other conditions, so that the message under the fields
  // follows the typing even when Apply stays disabled for another reason.
  const bool vat_fine = CheckCompanyVat();
  ApplyCompanyButton->setEnabled(CompanyNameEdit->isEnabled() && CompanyModified() && vat_fine);
}

bool Tsettingsform::CheckCompanyVat() {
  const std::optional<std::string> problem = VatIdProblem(NormalVatId(Kept(CompanyVatEdit)), "");
  QString said = problem ? Text(*problem) : QString();
  // The problem's text starts in lower case because ApplyCompany puts it after "Not kept: ";
  // standing alone here it gets a capital.
  if (!said.isEmpty()) said[0] = said[0].toUpper();
  CompanyVatProblem->setText(said);
  CompanyVatProblem->setStyleSheet(ProblemStyle(this));
  CompanyVatProblem->setVisible(problem.has_value());
  return !problem;
}

void Tsettingsform::ShowLogo() {
  const QPixmap pixmap =
      logo_data_.empty() ? QPixmap() : LogoPixmap(logo_data_, logo_kind_, LogoPreview->size() - QSize(8, 8));
  LogoPreview->setPixmap(pixmap);
  LogoPreview->setText(logo_data_.empty() ? "No logo" : QString());
  // Greyed while it only says there is none.
  LogoPreview->setEnabled(!logo_data_.empty());
  // ChooseLogoButton stands for the whole page here: it is enabled just when SetCompanyEditable
  // allowed changes.
  RemoveLogoButton->setEnabled(ChooseLogoButton->isEnabled() && !logo_data_.empty());
}

// Puts a picture on the page without storing it; ApplyCompany does that. Every refusal returns
// before logo_data_ is touched, so the former logo stays.
bool Tsettingsform::TakeLogo(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowCompanyNote("Cannot read " + path + ": " + file.errorString(), true);
    return false;
  }
  // Asked before reading, so that a huge file is not taken into memory.
  if (file.size() > kLogoLimit) {
    ShowCompanyNote(path + " is larger than 2 MB: choose a smaller picture.", true);
    return false;
  }
  // One byte more than the limit is asked for: a file that grew after the size check, or reports
  // no true size, then shows as too large on the next line.
  const QByteArray data = file.read(kLogoLimit + 1);
  const std::string kind = data.size() > kLogoLimit ? "" : LogoKind(data);
  if (kind.empty()) {
    ShowCompanyNote(path + " is no PNG, JPEG or SVG picture of at most 2 MB.", true);
    return false;
  }
  logo_data_ = data.toStdString();
  logo_kind_ = kind;
  ShowLogo();
  CompanyEdited();
  ShowCompanyNote("Apply keeps the new logo.", false);
  return true;
}

// Checks the page, saves it to the store, then copies the logo to this computer. True once the
// store has it, even when the copy failed, which the note tells.
bool Tsettingsform::ApplyCompany() {
  if (!CheckCompanyVat()) {
    // CheckCompanyVat has just found a problem in this same text, so the second call has a value
    // to show.
    ShowCompanyNote(Text("Not kept: " + *VatIdProblem(NormalVatId(Kept(CompanyVatEdit)), "") + "."),
                  true);
    CompanyVatEdit->setFocus();
    return false;
  }
  const Company company = CompanyOnPage();
  if (std::optional<std::string> problem = CompanyProblem(company)) {
    ShowCompanyNote(Text("Not kept: " + *problem + "."), true);
    return false;
  }
  // After QuoteStoreChanged company_loaded_ is false, so fields read from the former store are not
  // written into the new one.
  QuoteStore* store = company_loaded_ && company_access_.store ? company_access_.store() : nullptr;
  if (store == nullptr) {
    ShowCompanyNote("Not kept: the quote store cannot be used.", true);
    return false;
  }
  if (StoreResult failure = store->SaveCompany(company, logo_data_)) {
    ShowCompanyNote(Text("Not kept: " + failure->message), true);
    return false;
  }
  // Set only after the save succeeded; after a failed one the page still counts as modified and
  // Apply can be tried again.
  company_kept_ = company;
  logo_kept_ = logo_data_;
  // As it is kept: "de 123 456 789" reads "DE123456789".
  CompanyVatEdit->setText(Text(company.vat_id));
  // setText above sends no textEdited, so this is called directly. The page now equals what is
  // kept, and Apply is disabled.
  CompanyEdited();
  if (std::optional<std::string> failure = CopyLogo(company.logo, logo_data_)) {
    ShowCompanyNote(Text("Your company is kept, but " + *failure), true);
  } else {
    ShowCompanyNote("Kept with the quotes, for everyone who uses them.", false);
  }
  return true;
}

// Makes the data folder hold this logo and no other kind; an empty `name` removes all three.
// Returns what failed, or nothing, also when there is no data folder to copy to.
std::optional<std::string> Tsettingsform::CopyLogo(const std::string& name,
                                                   const std::string& data) const {
  namespace fs = std::filesystem;
  if (!company_access_.data_dir) return std::nullopt;
  const std::string dir = company_access_.data_dir();
  if (dir.empty()) return std::nullopt;
  std::error_code error;
  // The error is not looked at here: a folder that could not be made shows when the file is
  // written.
  fs::create_directories(fs::path(dir), error);
  if (!name.empty()) {
    // `dir` has to end in its separator, as the name is appended directly. Written before the
    // others are removed, so a failed write leaves the older picture in place.
    if (std::optional<std::string> failure = ReplaceFileContents(dir + name, data)) {
      return "the logo could not be copied: " + *failure;
    }
  }
  // A logo of another kind, or none, leaves no older picture behind.
  for (const char* kind : kLogoKinds) {
    // For "company-logo.svg" the png and jpg files go. A file that is not there is no error, and
    // the error_code form does not throw for one that cannot be removed.
    if (LogoName(kind) != name) fs::remove(fs::path(dir + LogoName(kind)), error);
  }
  return std::nullopt;
}

void Tsettingsform::ShowCompanyNote(const QString& text, bool problem) {
  CompanyNote->setText(text);
  // An empty style sheet takes the red of an earlier problem off again.
  CompanyNote->setStyleSheet(problem ? ProblemStyle(this) : QString());
}

}  // namespace pricora
