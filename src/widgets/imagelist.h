#pragma once
// The program's own artwork: the ribbon's 64-pixel images and the 16-pixel
// network glyphs, drawn from SVG written for this program.
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <vector>

namespace pricora {

class ImageList {
 public:
  ImageList(int size, std::vector<QString> svg_resources);
  int Count() const { return static_cast<int>(svg_.size()); }
  int Size() const { return size_; }
  // Image i rendered at `px` pixels (the list's own size by default); an empty
  // pixmap for an index outside the list.
  QPixmap Pixmap(int index, int px = 0) const;
  // Image i as an icon of 16, 24, 32, 48 and the list's own size, each size
  // rendered the first time something asks for it.
  QIcon Icon(int index) const;
  // Draws image i at (x, y) in its own size.
  void Draw(class QPainter& painter, int x, int y, int index) const;
  // Draws image i at (x, y) with every painted pixel in `ink`: the
  // single-colour glyphs then follow the theme's text colour.
  void DrawInk(class QPainter& painter, int x, int y, int index, const QColor& ink) const;

 private:
  int size_;
  std::vector<QString> svg_;
};

// ImageList1: 19 images of 64 x 64 for the ribbon. 2 Fetch, 3 About, 4 Product
// Page, 6 WiKi, 7 and 8 the offline toggle (on, off), 11..18 the flags of
// Finland, France, Germany, Greece, Ireland, Spain, Sweden, UK. The others:
// 0 VAT, 1 Recalculate, 5 Reload, 9 Save, 10 a spare picture.
const ImageList& ImageList1();
// SmallImageList: the four 16 x 16 network glyphs (0 online, 1 offline,
// 2 service answers, 3 service silent).
const ImageList& SmallImageList();

// Registers the program's compiled-in resources (icons, logo); safe to call
// more than once. The image lists call it themselves.
void InitResources();
// Resource path of the Zorvane logo (SVG, square), for the About window.
QString LogoResource();
// The program's icon for every window: the logo at the sizes title bars and
// task bars ask for.
QIcon ProgramIcon();

}  // namespace pricora
