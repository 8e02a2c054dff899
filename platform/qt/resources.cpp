#include "platform/qt/resources.h"

#include <QFontDatabase>
#include <QPixmap>

#include "platform/font_stand_ins.h"

namespace plat::qt {
namespace {

QRgb Opaque(Color c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

QString ResolveFamily(const QString& face) {
  if (QFontDatabase::hasFamily(face)) return face;
  for (const char* standIn : FontStandIns(face.toStdString()))
    if (QFontDatabase::hasFamily(QString::fromUtf8(standIn))) return QString::fromUtf8(standIn);
  return face;  // leave the choice to the font system
}

const QImage& Resources::ImageOf(const Picture& picture) {
  auto [it, added] = images_.try_emplace(&picture);
  if (added && picture.width > 0 && picture.height > 0 && picture.pixels) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < picture.height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int32_t x = 0; x < picture.width; ++x) row[x] = Opaque(picture.At(x, y));
    }
    it->second = std::move(image);
  }
  return it->second;
}

const QCursor& Resources::CursorOf(const plat::Cursor& cursor) {
  auto it = cursors_.find(&cursor);
  if (it != cursors_.end()) return it->second;
  QImage image(cursor.width, cursor.height, QImage::Format_ARGB32);
  for (int32_t y = 0; y < cursor.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < cursor.width; ++x) {
      const size_t i = size_t(y) * size_t(cursor.width) + size_t(x);
      row[x] = cursor.transparent && cursor.transparent[i] ? qRgba(0, 0, 0, 0)
                                                           : Opaque(cursor.pixels[i]);
    }
  }
  return cursors_.emplace(&cursor, QCursor(QPixmap::fromImage(image), cursor.hotX, cursor.hotY))
      .first->second;
}

QIcon Resources::IconOf(const Picture& picture) {
  return QIcon(QPixmap::fromImage(ImageOf(picture)));
}

QFont Resources::FontOf(const Font* font) const {
  const Font& f = font ? *font : kDefaultFont;
  QFont q(ResolveFamily(QString::fromUtf8(f.face)));
  q.setPointSizeF(f.points);  // at the screen's logical resolution
  q.setBold(f.bold);
  return q;
}

}  // namespace plat::qt
