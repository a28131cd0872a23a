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
  };

  explicit OwnerDrawStatusBar(int panel_count, QWidget* parent = nullptr);
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  Panel& PanelAt(int index) { return panels_[static_cast<size_t>(index)]; }
  const Panel& PanelAt(int index) const { return panels_[static_cast<size_t>(index)]; }
  void SetPanelText(int index, const QString& text);  // repaints that panel
  void SetPanelWidth(int index, int width);
  QRect PanelRect(int index) const;
  void RedrawPanel(int index);

  // Paints one panel: (painter, panel index, panel rectangle).
  std::function<void(QPainter&, int, const QRect&)> draw_panel;

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<Panel> panels_;
};

}  // namespace pricora
