#pragma once
// A small ribbon toolbar: one tab of captioned panes holding large buttons
// (image above caption), columns of small buttons, radio buttons and check boxes.
#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QMenu;

namespace pricora {

class ImageList;
class RibbonPane;

// What large and small ribbon buttons share: a caption, an image from an image
// list, flat drawing with a hover highlight, and activation by Return. A caption
// may mark its mnemonic ("&Fetch"); text() is the caption without the marker.
class RibbonButton : public QToolButton {
  Q_OBJECT
 public:
  int ImageIndex() const { return image_index_; }
  void SetImageIndex(int index);
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  RibbonButton(const QString& caption, const ImageList* images, int image_index, QWidget* parent);
  void keyPressEvent(QKeyEvent* event) override;

  int MnemonicFlag() const;

  const ImageList* images_;
  int image_index_;
  QString marked_caption_;  // the caption with its "&" marker, as drawn
};

// Large button: 64-pixel image from the image list (drawn smaller), caption
// below; optional toggle state and drop-down menu.
class RibbonLargeButton : public RibbonButton {
  Q_OBJECT
 public:
  RibbonLargeButton(const QString& caption, const ImageList* images, int image_index,
                    QWidget* parent = nullptr);
  // A drop-down button: clicking it emits DropdownClicked (the handler pops the menu).
  void SetDropdown(bool dropdown);
  bool Dropdown() const { return dropdown_; }
  QSize sizeHint() const override;
 signals:
  void DropdownClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool dropdown_ = false;
};

// Small button: 16-pixel image left of the caption, stacked in columns of three.
class RibbonSmallButton : public RibbonButton {
  Q_OBJECT
 public:
  RibbonSmallButton(const QString& caption, const ImageList* images, int image_index,
                    QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class RibbonPane : public QWidget {
  Q_OBJECT
 public:
  explicit RibbonPane(const QString& caption, QWidget* parent = nullptr);
  QString Caption() const;
  RibbonLargeButton* AddLargeButton(const QString& caption, const ImageList* images, int image);
  // Small items stack in a column of up to three; `new_column` starts another column.
  RibbonSmallButton* AddSmallButton(const QString& caption, const ImageList* images, int image,
                                    bool new_column = false);
  // Radio buttons of one pane form one exclusive group.
  QRadioButton* AddRadioButton(const QString& caption, bool new_column = false);
  QCheckBox* AddCheckbox(const QString& caption, bool new_column = false);
  // The more-options arrow at the caption's right end.
  void SetShowMoreOptions(bool show);
  QToolButton* MoreOptionsButton() const { return more_; }
  // The exclusive group of the pane's radio buttons (null until the first one).
  class QButtonGroup* RadioGroup() const {
    return radios_;
  }
 signals:
  void MoreOptionsClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* AddSmall(QWidget* item, bool new_column);
  QHBoxLayout* items_;
  QWidget* column_ = nullptr;
  int column_items_ = 0;
  QLabel* caption_;
  QToolButton* more_;
  class QButtonGroup* radios_ = nullptr;
};

class RibbonToolbar : public QWidget {
  Q_OBJECT
 public:
  explicit RibbonToolbar(QWidget* parent = nullptr);  // 112 pixels high, white
  // The single tab: its caption shows in the tab header.
  void SetTabCaption(const QString& caption);
  int TabIndex() const { return 0; }
  void SetTabIndex(int) {}
  // The "=" menu button left of the tab header pops this menu.
  void SetMenu(QMenu* menu);
  QToolButton* MenuButton() const { return menu_button_; }
  RibbonPane* AddPane(const QString& caption);
  QString TabCaption() const;
  // The header of the single tab.
  QWidget* TabHeader() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QToolButton* menu_button_;
  QLabel* tab_;
  QHBoxLayout* panes_;
};

}  // namespace pricora
