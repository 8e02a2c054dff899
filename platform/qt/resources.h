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
  // Pictures and cursors are static data of the designs, so their addresses are stable keys.
  const QImage& ImageOf(const Picture& picture);
  const QCursor& CursorOf(const plat::Cursor& cursor);
  QIcon IconOf(const Picture& picture);

  // The font a design asks for, or the windows' default when it names none. A face that
  // is not installed is replaced by an installed one of the same kind.
  QFont FontOf(const Font* font) const;

 private:
  std::unordered_map<const Picture*, QImage> images_;
  std::unordered_map<const plat::Cursor*, QCursor> cursors_;
};

// The installed family that stands in for `face` (the face itself when it is installed).
QString ResolveFamily(const QString& face);

}  // namespace plat::qt
