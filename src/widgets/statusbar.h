#pragma once
// A status bar of owner-drawn panels: the window decides what each panel shows.
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace pricora {

class OwnerDrawStatusBar : public QWidget {
  Q_OBJECT
 public:
  struct Panel {
    QString text;
    int width = 50;
    bool raised = false;
    QString tooltip;  // shown when the mouse rests on the panel
  };

  explicit OwnerDrawStatusBar(int panel_count, QWidget* parent = nullptr);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  Panel& PanelAt(int index) { return panels_[static_cast<size_t>(index)]; }
  const Panel& PanelAt(int index) const { return panels_[static_cast<size_t>(index)]; }
  void SetPanelText(int index, const QString& text);  // repaints that panel
  void SetPanelWidth(int index, int width);
  QRect PanelRect(int index) const;
  void RedrawPanel(int index);
  // What a screen reader says of a panel: each panel has an accessible object
  // of its own (named "StatusPanel<index>") over its rectangle.
  void SetPanelAccessibleText(int index, const QString& name, const QString& description = {});
  QWidget* PanelAccessible(int index) const { return accessibles_[static_cast<size_t>(index)]; }

  // Paints one panel: (painter, panel index, panel rectangle), the rectangle
  // being PanelRect(index) as it stands.
  std::function<void(QPainter&, int, const QRect&)> draw_panel;

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void PlaceAccessibles();
  std::vector<Panel> panels_;
  std::vector<QWidget*> accessibles_;
};

}  // namespace pricora
