/*
 * Converts design pictures, cursors and fonts into toolkit objects at the current scale. Pictures
 * and cursors are built on first request and kept by address until the whole factor changes, while
 * fonts are worked out afresh on each call, so SetScale has to run first for sizes to fit the
 * desktop.
 */
#include "platform/qt/resources.h"

#include <QFontDatabase>
#include <QPixmap>
#include <cmath>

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

void Resources::SetScale(int32_t k, double fontDpi, double desktop) {
  // Cached pixels and hot spots are already multiplied by the old k. Clearing ends every reference
  // ImageOf or CursorOf has handed out.
  if (k != k_) {
    images_.clear();
    cursors_.clear();
  }
  k_ = k;
  fontDpi_ = fontDpi > 0 ? fontDpi : 96;
  desktop_ = desktop;
}

QFont Resources::ToolkitFont(QFont font) const {
  const double ratio = desktop_ * 96 / fontDpi_;
  // A font sized in pixels reports -1 points and stays as it is. With desktop_ 1.5 and fontDpi_
  // 96, 10 points become 15; at 144 the ratio is 1.
  if (std::abs(ratio - 1) > 1e-3 && font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() * ratio);
  return font;
}

const QImage& Resources::ImageOf(const Picture& picture) {
  // A picture without pixels or area keeps the null image entered here, and later calls return it.
  auto [it, added] = images_.try_emplace(&picture);
  if (added && picture.width > 0 && picture.height > 0 && picture.pixels) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int32_t y = 0; y < picture.height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int32_t x = 0; x < picture.width; ++x) row[x] = Opaque(picture.At(x, y));
    }
    it->second = k_ == 1 ? std::move(image)
                         : image.scaled(image.size() * k_, Qt::IgnoreAspectRatio,
                                        Qt::FastTransformation);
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
  if (k_ > 1)
    image = image.scaled(image.size() * k_, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return cursors_
      .emplace(&cursor, QCursor(QPixmap::fromImage(image), cursor.hotX * k_, cursor.hotY * k_))
      .first->second;
}

QIcon Resources::IconOf(const Picture& picture) {
  return QIcon(QPixmap::fromImage(ImageOf(picture)));
}

QFont Resources::FontOf(const Font* font, bool ui) const {
  const Font& f = font ? *font : kDefaultFont;
  QFont q(ResolveFamily(QString::fromUtf8(f.face)));
  // The toolkit sets sizes at its logical DPI.
  const double ratio = 96.0 * (ui && desktop_ > 0 ? desktop_ : k_) / fontDpi_;
  // At k_ 2 and fontDpi_ 96, 9 points become 18; at 192 the toolkit already doubles them, so they
  // stay 9.
  q.setPointSizeF(std::abs(ratio - 1) > 1e-3 ? f.points * ratio : f.points);
  q.setBold(f.bold);
  return q;
}

}  // namespace plat::qt
