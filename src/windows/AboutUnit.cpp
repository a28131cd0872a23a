#include "windows/AboutUnit.h"

#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <utility>

#include "base/fields.h"
#include "platform/folders.h"
#include "platform/versioninfo.h"
#include "widgets/dialogs.h"
#include "widgets/draggable.h"
#include "widgets/imagelist.h"
#include "widgets/placement.h"
#include "widgets/plaintext.h"

namespace pricora {

namespace {

const QColor kStripColour(71, 145, 214);
const QString kBuiltInLogo = QStringLiteral(":/ZORVANE-LOGO-128PX");

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop) {
  // The texts may come from the configuration file: shown as plain text.
  QLabel* label = NewPlainLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(align);
  return label;
}

void SetFont(QWidget* w, int pixel_height, bool bold) {
  QFont font = w->font();
  font.setPixelSize(pixel_height);
  font.setBold(bold);
  w->setFont(font);
}

QPixmap BuiltInLogo() {
  InitResources();
  if (!QFile::exists(kBuiltInLogo)) return QPixmap();
  return ImageList(128, {kBuiltInLogo}).Pixmap(0);
}

// The links go to the desktop's browser; anything but a web address (a local
// file, a program) is not handed over.
bool IsWebLink(const std::string& link) {
  const std::string lower = LowerAscii(link.substr(0, 8));
  return lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0;
}

// The host of a web link: "www.zorvane.example" for
// "https://www.zorvane.example/wiki"; empty for what is no web link.
std::string SiteHostOf(const std::string& link) {
  for (const char* scheme : {"https://", "http://"}) {
    const std::string prefix = scheme;
    if (link.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = link.substr(prefix.size());
    return rest.substr(0, rest.find_first_of("/?#"));
  }
  return "";
}

}  // namespace

TAboutForm::TAboutForm(AppDataSource app_data, Dialogs* dialogs, QWidget* owner)
    : QWidget(owner, Qt::Tool), app_data_(std::move(app_data)), dialogs_(dialogs) {
  setObjectName("AboutForm");
  setFixedSize(500, 300);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
  BuildControls();
  FormCreate();
}

void TAboutForm::BuildControls() {
  AboutLogoImage =
      MakeLabel(this, "AboutLogoImage", QString(), QRect(8, 8, 170, 170), Qt::AlignCenter);
  AboutCorpLabel = MakeLabel(this, "AboutCorpLabel", "Zorvane", QRect(240, 2, 248, 38),
                             Qt::AlignRight | Qt::AlignVCenter);
  SetFont(AboutCorpLabel, 29, true);
  AboutTagLabel = MakeLabel(this, "AboutTagLabel", "---", QRect(240, 41, 248, 39),
                            Qt::AlignRight | Qt::AlignTop);
  AboutTagLabel->setWordWrap(true);
  // The application's lines sit a little lower than designed, below the
  // tagline's second line.
  AboutAppNameLabel = MakeLabel(this, "AboutAppNameLabel", "---", QRect(197, 84, 291, 22));
  SetFont(AboutAppNameLabel, 17, false);
  AboutAppVersionLabel =
      MakeLabel(this, "AboutAppVersionLabel", "v0.0.0.0", QRect(197, 106, 291, 16));
  SetFont(AboutAppVersionLabel, 11, true);
  AboutAppDescLabel = MakeLabel(this, "AboutAppDescLabel", "---", QRect(197, 124, 281, 106));
  AboutAppDescLabel->setWordWrap(true);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, height() - 60, width(), 60);
  Panel1->setAutoFillBackground(true);
  QPalette strip = Panel1->palette();
  strip.setColor(QPalette::Window, kStripColour);
  strip.setColor(QPalette::WindowText, Qt::white);
  Panel1->setPalette(strip);

  CopyrightLabel =
      MakeLabel(Panel1, "CopyrightLabel", "Copyright", QRect(8, 8, 164, 48), Qt::AlignCenter);
  CopyrightLabel->setWordWrap(true);
  QFont copyright_font = CopyrightLabel->font();
  copyright_font.setFamilies({"Segoe UI", "DejaVu Sans"});
  copyright_font.setPixelSize(12);
  CopyrightLabel->setFont(copyright_font);

  AboutMoreButton = new QPushButton("More Information", Panel1);
  AboutMoreButton->setObjectName("AboutMoreButton");
  AboutMoreButton->setGeometry(197, 15, 126, 31);
  AboutPortalButton = new QPushButton("Zorvane Portal", Panel1);
  AboutPortalButton->setObjectName("AboutPortalButton");
  AboutPortalButton->setGeometry(352, 15, 126, 31);
  // The strip's white text colour is for the copyright; the buttons keep theirs.
  AboutMoreButton->setPalette(palette());
  AboutPortalButton->setPalette(palette());

  connect(AboutMoreButton, &QPushButton::clicked, this, &TAboutForm::AboutMoreButtonClick);
  connect(AboutPortalButton, &QPushButton::clicked, this, &TAboutForm::AboutPortalButtonClick);

  // Key preview: Escape is seen whichever control has the focus.
  installEventFilter(this);
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void TAboutForm::FormCreate() {
  MakeFormDraggable(this);
  LoadLogo();

  auto text = [this](const char* key, const char* name, std::string (*fallback)()) {
    std::string value = AppValue(key, name);
    return QString::fromStdString(value == "-" ? fallback() : value);
  };
  const QString company = text("ABCO", "title", GetCompanyName);
  const QString tagline = text("ABCO", "tag", GetComments);
  const QString app_title = text("ABAP", "title", GetProductName);
  const QString description = text("ABAP", "description", GetFileDescription);

  AboutAppNameLabel->setText(app_title);
  AboutAppVersionLabel->setText("v" + QString::fromStdString(GetAppVersion()));
  AboutAppDescLabel->setText(description);
  AboutCorpLabel->setText(company);
  AboutTagLabel->setText(tagline);
  AboutPortalButton->setText(company + " " + "Portal");
  setWindowTitle(company + " - " + AboutTagLabel->text());
  // The copyright names the site that the portal button opens, so that a
  // program built for another site does not name the default one.
  const std::string site = SiteHostOf(AppValue("ABCO", "link"));
  CopyrightLabel->setText(
      QString::fromStdString(site.empty() ? GetLegalCopyright() : LegalCopyrightFor(site)));

  AboutMoreButton->setVisible(AppValue("ABAP", "link") != "-");
  AboutPortalButton->setVisible(AppValue("ABCO", "link") != "-");
}

void TAboutForm::LoadLogo() {
  // Only the working folder counts: a logo.png beside the program file does not.
  const std::string file = CurrentDir() + "logo.png";
  QPixmap logo;
  if (FileExists(file)) logo.load(QFile::decodeName(QByteArray::fromStdString(file)), "PNG");
  // A logo.png that is no picture leaves the built-in logo in place.
  if (logo.isNull()) logo = BuiltInLogo();
  AboutLogoImage->setPixmap(logo);
}

std::string TAboutForm::AppValue(const char* key, const char* name) const {
  return GetAppDataValues(app_data_, key, name).front();
}

void TAboutForm::OpenLink(const char* key) {
  const std::string link = AppValue(key, "link");
  if (dialogs_ == nullptr || link == "-" || !IsWebLink(link)) return;
  pricora::OpenLink(dialogs_, QString::fromStdString(link));
}

void TAboutForm::AboutMoreButtonClick() { OpenLink("ABAP"); }

void TAboutForm::AboutPortalButtonClick() { OpenLink("ABCO"); }

void TAboutForm::FormKeyDown(int key) {
  if (key == Qt::Key_Escape) hide();
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    FormKeyDown(static_cast<QKeyEvent*>(event)->key());
  }
  // The key is not consumed: the control with the focus still gets it.
  return QWidget::eventFilter(watched, event);
}

void TAboutForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown from the program (not restored by the desktop): over the main window.
  if (!event->spontaneous()) CentreOverOwner(this);
}

}  // namespace pricora
