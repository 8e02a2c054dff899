// The toolkit's X events looked at before it handles them: the echoes of our own moves of
// sprites and of our state writes for sprites past the window manager dropped, the maps
// of managed sprites taken note of, and the marks of exposure_wait.h taken.
#pragma once

#include <QAbstractNativeEventFilter>

namespace plat::qt::x11 {

class Connection;

class EventFilter final : public QAbstractNativeEventFilter {
 public:
  explicit EventFilter(Connection& x) : x_(x) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  Connection& x_;
};

}  // namespace plat::qt::x11
