// What the windows draw with: pictures and cursors converted once per design object, and
// fonts resolved to faces that are installed.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <unordered_map>

#include "platform/types.h"

namespace plat::qt {

inline QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

class Resources {
 public:
  // k device pixels a logical pixel; `fontDpi`, the toolkit's logical DPI; `desktop`, the
  // desktop's own (fractional) scale. Pictures and cursors are made again at a new k.
  void SetScale(int32_t k, double fontDpi, double desktop);
  int32_t K() const { return k_; }
  // The toolkit's own font scaled as the desktop's scale asks, for its menus and dialogs.
  QFont ToolkitFont(QFont font) const;

  // Pictures and cursors are static data of the designs, so their addresses are stable
  // keys. Each pixel is a k x k block, nearest neighbour, so that pixel art stays sharp.
  const QImage& ImageOf(const Picture& picture);
  const QCursor& CursorOf(const plat::Cursor& cursor);
  QIcon IconOf(const Picture& picture);

  // The font a design asks for, or the windows' default when it names none. A face that
  // is not installed is replaced by an installed one of the same kind. Its size is at the
  // device resolution, 96 k dpi, so text is drawn sharp at k times its logical size; for a
  // dialog (`ui`), at the desktop's own scale, as the dialog is laid out.
  QFont FontOf(const Font* font, bool ui = false) const;

 private:
  std::unordered_map<const Picture*, QImage> images_;
  std::unordered_map<const plat::Cursor*, QCursor> cursors_;
  int32_t k_ = 1;
  double fontDpi_ = 96, desktop_ = 1;
};

// The installed family that stands in for `face` (the face itself when it is installed).
QString ResolveFamily(const QString& face);

}  // namespace plat::qt
