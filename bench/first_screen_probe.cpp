// The floor of bench_startup: a process that shows what the program's first
// screen shows, built from plain Qt widgets with none of the program's code,
// and ends once it has painted. A 900 x 600 main window with a tab bar over a
// row of captioned panes (seven large buttons with 64-pixel pictures, four
// small ones with pictures, two check boxes, a drop-down menu of eight
// countries), the page tabs, a disabled button over a three-column table of
// eight rows with its header, and a status bar with a text and two pictures.
// The pictures are the program's own SVG files, rendered the way the program
// renders them. It links every library the program links, so that what it
// costs beyond the empty window is what Qt charges for those widgets, and what
// the program costs beyond it is the program's own.
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "bench/wait_shown.h"

namespace {

QPixmap Picture(const char* name, int px) {
  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(QStringLiteral(PRICORA_ICON_DIR "/%1.svg").arg(QLatin1String(name)));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, px, px));
  painter.end();
  return QPixmap::fromImage(std::move(image));
}

QWidget* Pane(const QString& caption, QWidget* parent, QHBoxLayout*& row) {
  auto* pane = new QWidget(parent);
  auto* column = new QVBoxLayout(pane);
  column->setContentsMargins(4, 2, 4, 2);
  row = new QHBoxLayout;
  column->addLayout(row);
  auto* title = new QLabel(caption, pane);
  title->setAlignment(Qt::AlignHCenter);
  column->addWidget(title);
  return pane;
}

void Large(QHBoxLayout* row, const QString& text, const char* picture, QMenu* menu = nullptr) {
  auto* button = new QToolButton;
  button->setText(text);
  button->setIcon(QIcon(Picture(picture, 32)));
  button->setIconSize(QSize(32, 32));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setAutoRaise(true);
  if (menu != nullptr) {
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
  }
  row->addWidget(button);
}

QToolButton* Small(const QString& text, const char* picture) {
  auto* button = new QToolButton;
  button->setText(text);
  button->setIcon(QIcon(Picture(picture, 16)));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QMainWindow window;
  window.resize(900, 600);

  auto* central = new QWidget(&window);
  auto* page = new QVBoxLayout(central);
  page->setContentsMargins(0, 0, 0, 0);
  auto* ribbon_tabs = new QTabBar(central);
  ribbon_tabs->addTab(QStringLiteral("Reseller Pricing Tools"));
  page->addWidget(ribbon_tabs);

  auto* ribbon = new QWidget(central);
  auto* panes = new QHBoxLayout(ribbon);
  QHBoxLayout* row = nullptr;
  panes->addWidget(Pane(QStringLiteral("Online"), ribbon, row));
  Large(row, QStringLiteral("Fetch"), "fetch");
  Large(row, QStringLiteral("Offline Mode"), "offline_off");
  panes->addWidget(Pane(QStringLiteral("Settings"), ribbon, row));
  auto* countries = new QMenu(ribbon);
  for (const char* country :
       {"Finland", "France", "Germany", "Greece", "Ireland", "Spain", "Sweden", "United Kingdom"}) {
    countries->addAction(QString::fromLatin1(country))->setCheckable(true);
  }
  Large(row, QStringLiteral("VAT"), "flag_gr", countries);
  auto* options = new QVBoxLayout;
  options->addWidget(Small(QStringLiteral("VAT Excempt"), "vat"));
  options->addWidget(new QCheckBox(QStringLiteral("Local VAT")));
  options->addWidget(new QCheckBox(QStringLiteral("VIES")));
  row->addLayout(options);
  panes->addWidget(Pane(QStringLiteral("Prices"), ribbon, row));
  Large(row, QStringLiteral("Recalculate"), "recalculate");
  Large(row, QStringLiteral("Reload"), "reload");
  panes->addWidget(Pane(QStringLiteral("Quote"), ribbon, row));
  Large(row, QStringLiteral("Add to Quote"), "zorvane_mark");
  Large(row, QStringLiteral("Quote"), "save");
  panes->addWidget(Pane(QStringLiteral("Zorvane"), ribbon, row));
  auto* links = new QVBoxLayout;
  links->addWidget(Small(QStringLiteral("Product Page"), "productpage"));
  links->addWidget(Small(QStringLiteral("WiKi"), "wiki"));
  links->addWidget(Small(QStringLiteral("About"), "about"));
  row->addLayout(links);
  panes->addStretch();
  page->addWidget(ribbon);

  auto* pages = new QTabWidget(central);
  auto* dashboard = new QWidget;
  auto* dashboard_layout = new QVBoxLayout(dashboard);
  auto* changes = new QPushButton(QStringLiteral("Price changes"), dashboard);
  changes->setEnabled(false);
  dashboard_layout->addWidget(changes, 0, Qt::AlignRight);
  auto* grid = new QTableWidget(8, 3, dashboard);
  grid->setHorizontalHeaderLabels(
      {QStringLiteral("Price Data"), QStringLiteral("Location"), QStringLiteral("Updated On")});
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  const char* lists[] = {"Dealerdesk", "Stravo Vaults", "Mailshift",  "Webnest",
                         "Nodefarm",   "Bucketry",      "Supplydesk", "Mailcast"};
  for (int r = 0; r < 8; ++r) {
    grid->setItem(r, 0, new QTableWidgetItem(QString::fromLatin1(lists[r])));
    grid->setItem(r, 1, new QTableWidgetItem(QStringLiteral("Profile")));
    grid->setItem(r, 2, new QTableWidgetItem(QStringLiteral("2026-12-17T21:31:56+00:00")));
  }
  dashboard_layout->addWidget(grid);
  pages->addTab(dashboard, QStringLiteral("Dashboard"));
  for (const char* name : {"Dealerdesk", "Stravo", "Mailshift", "Webnest", "Nodefarm", "Debug"}) {
    pages->addTab(new QWidget, QString::fromLatin1(name));
  }
  page->addWidget(pages, 1);
  window.setCentralWidget(central);

  auto* status = new QLabel(QStringLiteral("No Network Access"));
  window.statusBar()->addWidget(status, 1);
  for (const char* picture : {"net_offline", "service_down"}) {
    auto* icon = new QLabel;
    icon->setPixmap(Picture(picture, 16));
    window.statusBar()->addPermanentWidget(icon);
  }

  window.show();
  const bool shown = pricora::bench::WaitShown(window);
  // With a file name, the painted window is saved there, to compare by eye.
  if (shown && argc > 1) window.grab().save(QString::fromLocal8Bit(argv[1]));
  return shown ? 0 : 1;
}
