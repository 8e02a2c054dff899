// The native window behind a plat::Window, in two parts. QtWindow is what the front end
// holds: it places, shows, stacks and shapes the window. WindowWidget is the top-level
// widget it drives: it paints the front end's Surface, carries the design's labels and
// buttons, and reports raw input to the sink. The front end may destroy the QtWindow from
// inside one of the widget's own event handlers, so the widget outlives it: it is cut off
// and hidden at once, and deleted by the backend once no handler is running.
#pragma once

#include <QFont>
#include <QWidget>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/qt/x11/window_record.h"
#include "platform/types.h"

class QEventLoop;
class QPushButton;

namespace plat::qt {

class QtBackend;
class Resources;
class SpritePolicy;

class WindowWidget final : public QWidget {
 public:
  WindowWidget(const WindowDesign& design, const Surface& surface, InputSink& sink,
               Resources& resources);

  const WindowDesign& Design() const { return design_; }
  bool IsSprite() const { return design_.kind != WindowKind::kDialog; }
  // How a sprite meets the window manager; null for a dialog.
  const SpritePolicy* Sprite() const { return sprite_; }
  // A sprite that the window manager manages and stacks.
  bool Managed() const;
  // Its X window's state, dropped with the widget.
  x11::WindowRecord& X11() { return x11_; }
  // No event reaches the sink and nothing is painted from the surface any more.
  void CutOff();

  // A sprite of one colour only, painted by the X server from its background: recolouring
  // it is one request, and nothing is painted by the toolkit.
  bool Plain() const { return plain_; }
  void LeavePlain();  // from now on the toolkit paints the window
  void TextShown() { textShown_ = true; }
  bool TakeTextShown();  // whether any text was painted since the last clear

  // From the labels: a press or release at this point of the window.
  void Pressed(const QMouseEvent& e, QPoint offset);
  void Released(const QMouseEvent& e, QPoint offset);

 protected:
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  friend class QtWindow;
  void BuildElements();
  void SetUpDialog();  // dialog.cpp
  void PaintLine(QPainter& p, const LineState& l) const;
  bool Over(QPoint at) const;
  void LosePress();

  const WindowDesign& design_;
  const SpritePolicy* sprite_;
  x11::WindowRecord x11_{*this};
  const Surface* surface_;
  InputSink* sink_;
  Resources& resources_;
  QFont font_;
  QPushButton* defaultButton_ = nullptr;
  bool plain_ = false;
  bool textShown_ = false;
  bool holdsPress_ = false;  // a button went down here and has not come up
};

class QtWindow final : public NativeWindow {
 public:
  QtWindow(QtBackend& backend, const WindowDesign& design, const Surface& surface,
           const PixelGeometry& geometry, InputSink& sink, Resources& resources);
  ~QtWindow() override;

  WindowWidget& Widget() const { return *widget_; }

  void SetGeometry(const PixelGeometry& geometry) override;
  void SetVisible(bool visible) override;
  void Raise() override;
  bool Covered() override;
  bool SetOutline(const std::vector<Rect>* outline) override;
  void Changed(SurfaceChange change, int32_t index) override;
  int32_t TextWidth(std::string_view utf8) override;
  int32_t TextHeight() override;
  void RunModal() override;
  int32_t TrackPopupMenu(const Menu& menu) override;

 private:
  void ApplyShown();
  void ShowNow();  // the toolkit's show, once nothing holds the map back
  void Disturbed(Disturbance what, QPoint at);

  QtBackend& backend_;
  WindowWidget* widget_;
  QEventLoop* modalLoop_ = nullptr;
  QRect geometry_;          // as last set; the toolkit learns of direct moves later
  bool wantShown_ = false;
  bool hasArea_ = false;
  bool mapped_ = false;     // on screen, as far as the program is concerned
  bool everShown_ = false;  // the toolkit has shown it once; from then on it maps it itself
  // Moved or hidden from outside: the toolkit's idea of it is stale, so the next place or
  // showing goes out as our own request.
  bool movedAway_ = false, hiddenAway_ = false;
  bool gone_ = false;       // its X window was destroyed from outside
};

}  // namespace plat::qt
