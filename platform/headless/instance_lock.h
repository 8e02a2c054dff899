// The desktop claim in memory: copies of the program are lock objects, a desktop is a
// name, and a copy's claim goes when its lock does, as a process's goes when it ends.
#pragma once

#include <string>

#include "platform/instance_lock.h"

namespace plat::headless {

class HeadlessBackend;

class HeadlessInstanceLock : public InstanceLock {
 public:
  explicit HeadlessInstanceLock(std::string desktop) : desktop_(std::move(desktop)) {}
  ~HeadlessInstanceLock() override;
  HeadlessInstanceLock(const HeadlessInstanceLock&) = delete;
  HeadlessInstanceLock& operator=(const HeadlessInstanceLock&) = delete;

  bool Acquire() override;
  // Reaches the holder of the desktop, whose backend (see ListenOn) takes it as a message
  // at its next pump.
  void CallHolderForward() override;
  int Attempts() const { return attempts_; }

  // The holder's side: later copies' calls go to `b` (none: only counted).
  void ListenOn(HeadlessBackend* b) { backend_ = b; }
  int CallsReceived() const { return calls_; }

 private:
  std::string desktop_;
  bool held_ = false;
  int attempts_ = 0, calls_ = 0;
  HeadlessBackend* backend_ = nullptr;
};

}  // namespace plat::headless
