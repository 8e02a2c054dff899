// Hears the tiling compositor tell of a change to its outputs, workspaces or bars, so that
// the backend reads its usable areas again; costs nothing while nothing changes.
#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <optional>

#include "platform/qt/wayland/sway_ipc.h"

namespace plat::qt::wayland {

class UsableAreaWatch {
 public:
  // Does nothing where no such compositor runs.
  explicit UsableAreaWatch(std::function<void()> changed);
  ~UsableAreaWatch();

 private:
  std::optional<IpcSocket> socket_;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace plat::qt::wayland
