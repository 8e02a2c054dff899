/*
 * Keeps one process-wide map from desktop name to the lock holding it, through which a refused
 * lock reaches the holder's backend.
 */
#include "platform/headless/instance_lock.h"

#include <map>

#include "platform/headless/headless.h"

namespace plat::headless {
namespace {

// Each desktop's holder.
std::map<std::string, HeadlessInstanceLock*>& Claimed() {
  static std::map<std::string, HeadlessInstanceLock*> desktops;
  return desktops;
}

}  // namespace

HeadlessInstanceLock::~HeadlessInstanceLock() {
  // A refused lock must not erase the holder's entry.
  if (held_) Claimed().erase(desktop_);
}

bool HeadlessInstanceLock::Acquire() {
  ++attempts_;
  // emplace leaves an existing entry alone, so a second lock gets false.
  if (!held_) held_ = Claimed().emplace(desktop_, this).second;
  return held_;
}

void HeadlessInstanceLock::CallHolderForward() {
  const auto it = Claimed().find(desktop_);
  if (it == Claimed().end() || it->second == this) return;
  HeadlessInstanceLock& holder = *it->second;
  ++holder.calls_;
  if (holder.backend_) holder.backend_->PostForwardRequest();
}

}  // namespace plat::headless
