#include "platform/headless/instance_lock.h"

#include <set>

namespace plat::headless {
namespace {

std::set<std::string>& Claimed() {
  static std::set<std::string> desktops;
  return desktops;
}

}  // namespace

HeadlessInstanceLock::~HeadlessInstanceLock() {
  if (held_) Claimed().erase(desktop_);
}

bool HeadlessInstanceLock::Acquire() {
  ++attempts_;
  if (!held_) held_ = Claimed().insert(desktop_).second;
  return held_;
}

}  // namespace plat::headless
