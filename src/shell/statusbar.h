#pragma once
// A status bar of owner-drawn panels: the window decides what each panel shows.
#include <QColor>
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
  // What a screen reader says of a panel: each panel has an accessible object
  // of its own (named "StatusPanel<index>") over its rectangle.
  void SetPanelAccessibleText(int index, const QString& name, const QString& description = {});
  QWidget* PanelAccessible(int index) const { return accessibles_[static_cast<size_t>(index)]; }

  // Paints one panel: (painter, panel index, panel rectangle).
  std::function<void(QPainter&, int, const QRect&)> draw_panel;

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void PlaceAccessibles();
  std::vector<Panel> panels_;
  std::vector<QWidget*> accessibles_;
};

// The main window's two panels. Panel 0 shows the stored message (its first
// character the colour code: 0 black, 1 green, 2 yellow, 3 red; any other
// digit or character black) at 2 pixels from the corner on the button face,
// and nothing at all, not even the face, before the first message. Panel 1
// shows the network icons: 0 and 2 online with the service answering, 0 alone
// when it does not answer, 1 and 3 offline.
void PaintStatusPanel(QPainter& painter, int panel, const QRect& rect, const QString& stored_text,
                      bool network_available, bool api_reachable, const QColor& face,
                      const QFont& font);

}  // namespace pricora
