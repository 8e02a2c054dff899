// A connection subscribed to the compositor's events, read when the toolkit's loop sees
// it readable. A bar that comes up or goes away sends none: its change is heard only
// with the next event of these kinds.
#include "platform/qt/wayland/usable_area_watch.h"

namespace plat::qt::wayland {

UsableAreaWatch::UsableAreaWatch(std::function<void()> changed)
    : socket_(IpcSocket::FromEnvironment()) {
  if (!socket_) return;
  const std::optional<std::string> reply = socket_->Ask(
      kSubscribe, R"(["workspace","output","barconfig_update","bar_state_update"])");
  if (!reply || reply->find("true") == std::string::npos) {
    socket_.reset();
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(socket_->Fd(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [this, changed = std::move(changed)] {
                     // A compositor gone says so once: the watch then stops.
                     if (!socket_->Drain()) notifier_->setEnabled(false);
                     changed();
                   });
}

UsableAreaWatch::~UsableAreaWatch() { notifier_.reset(); }

}  // namespace plat::qt::wayland
