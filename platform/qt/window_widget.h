// The native window behind a plat::Window: a top-level widget that paints the background,
// the picture, the persistent text, the design's images and lines, carries the design's
// labels and buttons, and hands mouse input to its owner.
#pragma once

#include <QFont>
#include <QImage>
#include <QLine>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/backend.h"
#include "platform/types.h"
#include "platform/window.h"

class QEventLoop;
class QPushButton;

namespace plat::qt {

class Resources;

struct Scale {
  float tppX, tppY;
  int X(Twips v) const;
  int Y(Twips v) const;
  QRect Rect(Twips left, Twips top, Twips width, Twips height) const;
};

class WindowWidget final : public QWidget {
 public:
  WindowWidget(Window& owner, const WindowDesign& design, const PixelGeometry& geometry,
               Resources& resources, const Scale& scale, QPoint screenOrigin);
  ~WindowWidget() override;

  const WindowDesign& Design() const { return design_; }
  WindowKind Kind() const { return design_.kind; }

  // The owner is going away: the window is hidden, no event reaches the owner any more,
  // and a modal loop ends.
  void Detach();
  bool Detached() const { return owner_ == nullptr; }

  void SetPixelGeometry(const PixelGeometry& g, QPoint screenOrigin);
  void SetShown(bool shown);
  bool Shown() const { return mapped_; }
  void Raise();  // above the program's other windows and the ordinary ones
  void SetBackColor(Color c);
  void SetPicture(const Picture* p);
  void SetOutline(const QRegion& outline);  // an empty outline shows nothing

  void ClearSurface();
  void DrawText(int x, int y, QString text, Color color);
  int TextWidth(const QString& text) const;
  int TextHeight() const;
  void SetLine(int32_t index, QLine line);

  // Dialogs: runs `loop` until the owner detaches.
  void RunModal(QEventLoop& loop);

  // From the labels: presses and releases on element `index` (-1: the window itself).
  void ElementPressed(int32_t index, const QMouseEvent& e, QPoint offset);
  void ElementReleased(int32_t index, const QMouseEvent& e, bool inside);

 protected:
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  struct TextRun {
    QPoint pos;  // top-left of the text's line
    QString text;
    QColor color;
  };
  struct LineState {
    QLine line;
    QColor color;
    int width;
    bool systemColor;
  };
  struct ImageState {
    QRect rect;
    const Picture* picture;
  };

  void BuildElements(const Scale& scale);
  void SetUpDialog();  // dialog.cpp
  void ButtonClicked(int32_t index);
  void ApplyShown();
  bool IsSprite() const { return design_.kind != WindowKind::kDialog; }
  void LeavePlain();
  void StackAsSprite();
  static bool IsShownSprite(unsigned long xWindow);
  void PaintLine(QPainter& p, const LineState& l) const;

  Window* owner_;
  const WindowDesign& design_;
  Resources& resources_;
  Color backColor_;
  QColor back_;
  const Picture* picture_;
  QFont font_;
  std::vector<TextRun> texts_;
  std::vector<LineState> lines_;
  std::vector<ImageState> images_;
  QPushButton* defaultButton_ = nullptr;
  QEventLoop* modalLoop_ = nullptr;
  QRect geometry_;          // as last set; the toolkit learns of direct moves later
  bool wantShown_ = false;
  bool hasArea_ = false;
  bool mapped_ = false;     // on screen, as far as the program is concerned
  bool everShown_ = false;  // the toolkit has shown it once; from then on it maps it itself
  // A sprite of one colour only, painted by the X server from its background: recolouring
  // it is one request, and nothing is painted by the toolkit.
  bool plain_ = false;
  int32_t pressed_ = kNoElement;  // the element the last press went to
  static constexpr int32_t kNoElement = -2;

  // The sprite raised last, and the window manager's restacking epoch at that moment:
  // while neither changed, the next sprite goes straight above it.
  static inline WindowWidget* topSprite_ = nullptr;
  static inline unsigned long topEpoch_ = 0;
};

}  // namespace plat::qt
