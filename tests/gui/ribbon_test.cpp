// The ribbon toolbar and the program's artwork.
#include "widgets/ribbon.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <vector>

#include "widgets/imagelist.h"
#include "widgets/mnemonic.h"

namespace pricora {
namespace {

// The main window's ribbon, item for item, so that layout checks and the
// optional snapshot see the real load.
struct SampleRibbon {
  RibbonToolbar bar;
  RibbonPane* online;
  RibbonPane* settings;
  RibbonPane* prices;
  RibbonPane* dealerdesk;
  RibbonPane* zorvane;
  RibbonLargeButton* fetch;
  RibbonLargeButton* offline;
  RibbonLargeButton* vat;
  QRadioButton* standard;
  QRadioButton* custom;
  QMenu menu;

  SampleRibbon() {
    const ImageList* im = &ImageList1();
    bar.SetTabCaption("Reseller Pricing Tools");
    menu.addAction("About");
    bar.SetMenu(&menu);
    online = bar.AddPane("Online");
    fetch = online->AddLargeButton("&Fetch", im, 2);
    offline = online->AddLargeButton("&Offline Mode", im, 8);
    offline->setCheckable(true);
    settings = bar.AddPane("Settings");
    vat = settings->AddLargeButton("&VAT", im, 14);
    vat->SetDropdown(true);
    settings->AddSmallButton("VAT E&xcempt", im, 0)->setCheckable(true);
    settings->AddCheckbox("Lo&cal VAT");
    settings->AddCheckbox("V&IES");
    settings->SetShowMoreOptions(true);
    prices = bar.AddPane("Prices");
    prices->AddLargeButton("&Recalculate", im, 1);
    prices->AddLargeButton("Re&load", im, 5);
    dealerdesk = bar.AddPane("Dealerdesk");
    dealerdesk->AddSmallButton("&Save", im, 9);
    standard = dealerdesk->AddRadioButton("Stan&dard Pricing");
    custom = dealerdesk->AddRadioButton("C&ustom Pricing");
    standard->setChecked(true);
    zorvane = bar.AddPane("Zorvane");
    zorvane->AddSmallButton("&Product Page", im, 4, true);
    zorvane->AddSmallButton("Wi&Ki", im, 6);
    zorvane->AddSmallButton("A&bout", im, 3);
    bar.resize(900, bar.height());
    bar.show();
    Settle();
  }

  void Settle() {
    bar.layout()->activate();
    for (auto* pane : bar.findChildren<RibbonPane*>()) pane->layout()->activate();
    QApplication::processEvents();
  }
};

QRect InBar(const RibbonToolbar& bar, const QWidget* w) {
  return QRect(w->mapTo(&bar, QPoint(0, 0)), w->size());
}

TEST(Ribbon, ToolbarIsFixedHeightAndEveryItemFitsInIt) {
  SampleRibbon r;
  EXPECT_EQ(r.bar.height(), 112);
  EXPECT_EQ(r.bar.TabCaption(), "Reseller Pricing Tools");
  const QRect area = r.bar.rect();
  for (QAbstractButton* b : r.bar.findChildren<QAbstractButton*>()) {
    if (!b->isVisible()) continue;
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_TRUE(area.contains(InBar(r.bar, b))) << "outside the toolbar";
    if (!b->text().isEmpty()) {
      EXPECT_GE(b->width(), b->sizeHint().width()) << "squeezed";
    }
  }
  // Panes sit side by side in the order they were added.
  EXPECT_LT(InBar(r.bar, r.online).right(), InBar(r.bar, r.settings).left());
  EXPECT_LT(InBar(r.bar, r.dealerdesk).right(), InBar(r.bar, r.zorvane).left());
}

TEST(Ribbon, ButtonsCarryTheirCaptionAsAccessibleNameAndTakeTabFocus) {
  SampleRibbon r;
  int buttons = 0;
  for (QAbstractButton* b : r.bar.findChildren<QAbstractButton*>()) {
    if (b->text().isEmpty()) continue;  // the pane arrow has an icon only
    ++buttons;
    SCOPED_TRACE(b->text().toStdString());
    // Read without the mnemonic marker ("Stan&dard Pricing" is "Standard Pricing").
    EXPECT_EQ(b->accessibleName(), StripMnemonic(b->text()));
    EXPECT_FALSE(b->accessibleName().contains('&'));
    EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus);
  }
  EXPECT_EQ(buttons, 15);  // 14 pane items and the menu button
  EXPECT_FALSE(r.settings->MoreOptionsButton()->accessibleName().isEmpty());
}

TEST(Ribbon, MnemonicMarkersAreLeftOutOfTheReadCaption) {
  for (auto [marked, plain] : std::vector<std::pair<QString, QString>>{
           {"&Fetch", "Fetch"}, {"Das&hboard", "Dashboard"}, {"R&&D", "R&D"},
           {"Wi&Ki", "WiKi"}, {"Trailing&", "Trailing"}, {"None", "None"}}) {
    EXPECT_EQ(StripMnemonic(marked), plain) << marked.toStdString();
  }
  SampleRibbon r;
  EXPECT_EQ(r.fetch->text(), "Fetch");
  EXPECT_EQ(r.fetch->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F));
  QSignalSpy clicks(r.fetch, &QAbstractButton::clicked);
  r.bar.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&r.bar));
  QTest::keyClick(&r.bar, Qt::Key_F, Qt::AltModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, 1000));
}

TEST(Ribbon, RadioButtonsOfOnePaneAreExclusive) {
  SampleRibbon r;
  QRadioButton* other_pane = r.zorvane->AddRadioButton("Elsewhere");
  other_pane->setChecked(true);
  QTest::mouseClick(r.custom, Qt::LeftButton);
  EXPECT_TRUE(r.custom->isChecked());
  EXPECT_FALSE(r.standard->isChecked());
  EXPECT_TRUE(other_pane->isChecked());         // another pane, another group
  QTest::mouseClick(r.custom, Qt::LeftButton);  // clicking the checked one keeps it
  EXPECT_TRUE(r.custom->isChecked());
  r.standard->setChecked(true);
  EXPECT_FALSE(r.custom->isChecked());
}

TEST(Ribbon, ToggleButtonKeepsItsStateByMouseAndKeyboard) {
  SampleRibbon r;
  QSignalSpy clicks(r.offline, &QAbstractButton::clicked);
  QTest::mouseClick(r.offline, Qt::LeftButton);
  EXPECT_TRUE(r.offline->isChecked());
  QApplication::processEvents();
  EXPECT_TRUE(r.offline->isChecked());
  r.offline->setFocus();
  QTest::keyClick(r.offline, Qt::Key_Space);
  EXPECT_FALSE(r.offline->isChecked());
  QTest::keyClick(r.offline, Qt::Key_Return);
  EXPECT_TRUE(r.offline->isChecked());
  EXPECT_EQ(clicks.count(), 3);

  // A plain button does not latch.
  QTest::mouseClick(r.fetch, Qt::LeftButton);
  EXPECT_FALSE(r.fetch->isChecked());
  // A disabled button ignores clicks.
  r.fetch->setEnabled(false);
  QSignalSpy fetch_clicks(r.fetch, &QAbstractButton::clicked);
  QTest::mouseClick(r.fetch, Qt::LeftButton);
  EXPECT_EQ(fetch_clicks.count(), 0);
}

TEST(Ribbon, DropdownAndMoreOptionsEmitTheirSignals) {
  SampleRibbon r;
  QSignalSpy dropdown(r.vat, &RibbonLargeButton::DropdownClicked);
  QSignalSpy plain(r.fetch, &RibbonLargeButton::DropdownClicked);
  QTest::mouseClick(r.vat, Qt::LeftButton);
  QTest::mouseClick(r.fetch, Qt::LeftButton);
  EXPECT_EQ(dropdown.count(), 1);
  EXPECT_EQ(plain.count(), 0);

  QSignalSpy more(r.settings, &RibbonPane::MoreOptionsClicked);
  EXPECT_TRUE(r.settings->MoreOptionsButton()->isVisible());
  EXPECT_FALSE(r.online->MoreOptionsButton()->isVisible());
  QTest::mouseClick(r.settings->MoreOptionsButton(), Qt::LeftButton);
  EXPECT_EQ(more.count(), 1);
}

TEST(Ribbon, HidingAPaneReflowsTheOthers) {
  SampleRibbon r;
  const int prices_x = InBar(r.bar, r.prices).left();
  const int settings_x = InBar(r.bar, r.settings).left();
  r.settings->hide();
  r.Settle();
  EXPECT_FALSE(r.settings->isVisible());
  EXPECT_EQ(InBar(r.bar, r.prices).left(), settings_x);
  r.settings->show();
  r.Settle();
  EXPECT_EQ(InBar(r.bar, r.prices).left(), prices_x);
}

TEST(Ribbon, SmallItemsStackInColumnsOfThree) {
  RibbonToolbar bar;
  RibbonPane* pane = bar.AddPane("P");
  const ImageList* im = &ImageList1();
  std::vector<QWidget*> items;
  for (int i = 0; i < 4; ++i) items.push_back(pane->AddSmallButton("Item", im, 0));
  items.push_back(pane->AddCheckbox("New column", true));
  pane->AddLargeButton("Large", im, 1);
  items.push_back(pane->AddSmallButton("After large", im, 0));
  bar.resize(800, bar.height());
  bar.show();
  QApplication::processEvents();
  auto pos = [&](int i) { return InBar(bar, items[static_cast<size_t>(i)]).topLeft(); };
  EXPECT_EQ(pos(0).x(), pos(1).x());
  EXPECT_EQ(pos(1).x(), pos(2).x());
  EXPECT_LT(pos(0).y(), pos(1).y());
  EXPECT_LT(pos(1).y(), pos(2).y());
  EXPECT_GT(pos(3).x(), pos(0).x());  // fourth item: next column
  EXPECT_EQ(pos(3).y(), pos(0).y());
  EXPECT_GT(pos(4).x(), pos(3).x());  // asked for a new column
  EXPECT_GT(pos(5).x(), pos(4).x());  // a large button ends a column
  EXPECT_EQ(pos(5).y(), pos(0).y());
}

TEST(Ribbon, MenuButtonPopsTheMenu) {
  SampleRibbon r;
  EXPECT_EQ(r.bar.MenuButton()->text(), "=");
  EXPECT_EQ(r.bar.MenuButton()->menu(), &r.menu);
  EXPECT_EQ(r.bar.MenuButton()->popupMode(), QToolButton::InstantPopup);
}

// --- Artwork ---------------------------------------------------------------

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 50 && std::abs(a.green() - b.green()) < 50 &&
         std::abs(a.blue() - b.blue()) < 50 && a.alpha() > 200;
}

int OpaquePixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 128;
  return n;
}

TEST(ImageLists, EveryImageRendersAtItsSize) {
  struct List {
    const ImageList& list;
    int count;
    int size;
  };
  for (const List& l : {List{ImageList1(), 19, 64}, List{SmallImageList(), 4, 16}}) {
    EXPECT_EQ(l.list.Count(), l.count);
    EXPECT_EQ(l.list.Size(), l.size);
    for (int i = 0; i < l.count; ++i) {
      SCOPED_TRACE(i);
      QPixmap pm = l.list.Pixmap(i);
      ASSERT_FALSE(pm.isNull());
      EXPECT_EQ(pm.deviceIndependentSize().toSize(), QSize(l.size, l.size));
      QImage img = pm.toImage();
      // Drawn, and on a transparent background.
      EXPECT_GT(OpaquePixels(img), l.size * l.size / 10);
      EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0);
      EXPECT_EQ(qAlpha(img.pixel(img.width() - 1, img.height() - 1)), 0);
    }
    EXPECT_TRUE(l.list.Pixmap(-1).isNull());
    EXPECT_TRUE(l.list.Pixmap(l.count).isNull());
  }
  EXPECT_EQ(ImageList1().Pixmap(3, 16).deviceIndependentSize().toSize(), QSize(16, 16));
  EXPECT_FALSE(ImageList1().Icon(11).isNull());
}

TEST(ImageLists, NetworkGlyphsAreBlack) {
  for (int i = 0; i < 4; ++i) {
    QImage img = SmallImageList().Pixmap(i).toImage();
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        QRgb px = img.pixel(x, y);
        if (qAlpha(px) > 0) {
          ASSERT_LT(qRed(px) + qGreen(px) + qBlue(px), 60) << i << " at " << x << "," << y;
        }
      }
  }
}

// The flags sit at 11 + the country's position in the VAT menu; sampling a
// few points of each catches a swapped file or a flag drawn wrongly.
TEST(ImageLists, FlagsInMenuOrder) {
  struct Sample {
    int index;
    int x, y;
    QColor colour;
  };
  const QColor white(255, 255, 255);
  const std::vector<Sample> samples = {
      {11, 8, 17, white},
      {11, 24, 32, QColor(0, 47, 108)},  // Finland
      {12, 10, 32, QColor(0, 35, 149)},
      {12, 32, 32, white},
      {12, 53, 32, QColor(237, 41, 57)},  // France
      {13, 32, 18, QColor(0, 0, 0)},
      {13, 32, 32, QColor(221, 0, 0)},
      {13, 32, 46, QColor(255, 206, 0)},  // Germany
      {14, 4, 14, QColor(13, 94, 175)},
      {14, 13, 23, white},
      {14, 50, 18, white},
      {14, 50, 23, QColor(13, 94, 175)},  // Greece
      {15, 10, 32, QColor(22, 155, 98)},
      {15, 53, 32, QColor(255, 136, 62)},  // Ireland
      {16, 32, 16, QColor(170, 21, 27)},
      {16, 32, 32, QColor(241, 191, 0)},  // Spain
      {17, 10, 18, QColor(0, 106, 167)},
      {17, 24, 32, QColor(254, 204, 0)},  // Sweden
      {18, 32, 32, QColor(200, 16, 46)},
      {18, 22, 15, QColor(1, 33, 105)},  // UK
  };
  for (const Sample& s : samples) {
    QColor got = ImageList1().Pixmap(s.index).toImage().pixelColor(s.x, s.y);
    EXPECT_TRUE(Near(got, s.colour))
        << "image " << s.index << " at " << s.x << "," << s.y << ": " << got.name().toStdString();
  }
}

// An icon of a list draws the list's own picture at every size asked for,
// capped at the list's size, in device pixels on a high-density screen, and
// greyed when disabled.
TEST(ImageLists, IconsDrawTheListsPicturesAtTheSizesAskedFor) {
  const ImageList& flags = ImageList1();
  for (int index : {11, 14, 18}) {
    SCOPED_TRACE(index);
    const QIcon icon = flags.Icon(index);
    ASSERT_FALSE(icon.isNull());
    for (int px : {16, 24, 32, 48, 64}) {
      SCOPED_TRACE(px);
      EXPECT_TRUE(icon.availableSizes().contains(QSize(px, px)));
      EXPECT_EQ(
          icon.pixmap(QSize(px, px), 1.0).toImage(),
          flags.Pixmap(index, px).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    EXPECT_EQ(icon.pixmap(QSize(128, 128), 1.0).size(), QSize(64, 64));
    const QPixmap sharp = icon.pixmap(QSize(16, 16), 2.0);
    EXPECT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(16, 16));
    const QImage greyed = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
    ASSERT_EQ(greyed.size(), QSize(32, 32));
    EXPECT_NE(greyed, icon.pixmap(QSize(32, 32), 1.0).toImage());
  }
  EXPECT_TRUE(flags.Icon(-1).isNull());
  EXPECT_TRUE(flags.Icon(flags.Count()).isNull());
}

TEST(ImageLists, LogoIsAvailable) {
  QPixmap logo(LogoResource());
  EXPECT_FALSE(logo.isNull());
}

// Pictures for a person to look at: set PRICORA_SNAPSHOT_DIR to get the sample
// ribbon and every image side by side as PNG files.
TEST(ImageLists, SnapshotsOnRequest) {
  const QByteArray dir = qgetenv("PRICORA_SNAPSHOT_DIR");
  if (dir.isEmpty()) GTEST_SKIP() << "PRICORA_SNAPSHOT_DIR not set";
  SampleRibbon r;
  r.bar.grab().save(QString::fromUtf8(dir) + "/ribbon.png");
  // Offline mode on: the toggle pressed with its other picture, Fetch disabled.
  r.offline->setChecked(true);
  r.offline->SetImageIndex(7);
  r.fetch->setEnabled(false);
  r.bar.grab().save(QString::fromUtf8(dir) + "/ribbon-offline.png");

  const ImageList& big = ImageList1();
  QImage sheet(big.Count() * 68 + 4, 68 + 40 + 40, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  for (int i = 0; i < big.Count(); ++i) {
    big.Draw(p, 4 + i * 68, 4, i);
    p.drawPixmap(4 + i * 68, 74, big.Pixmap(i, 32));
    p.drawPixmap(40 + i * 68, 74, big.Pixmap(i, 16));
  }
  for (int i = 0; i < SmallImageList().Count(); ++i) {
    SmallImageList().Draw(p, 4 + i * 24, 120, i);
  }
  p.drawPixmap(
      4 + 5 * 24, 110,
      QPixmap(LogoResource()).scaled(36, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  p.end();
  sheet.save(QString::fromUtf8(dir) + "/images.png");
}

}  // namespace
}  // namespace pricora
