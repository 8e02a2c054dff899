// What a task list shows of the process: its windows in _NET_CLIENT_LIST that lack
// _NET_WM_STATE_SKIP_TASKBAR, now (`clients`) and over time (`listing`).
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/window_probe/session.h"

namespace probe {

// `clients PID`: the process's listed windows without the skip state.
std::vector<xcb_window_t> TaskListEntries(Session& s, uint32_t pid);
std::string ClientsText(const std::vector<xcb_window_t>& ws);

// `listing PID TIMEOUT_MS`: from now until the process has ended, at each change of the
// client list, the process's windows in it but its dialogs that a task list shows (no skip
// state, none of the types task lists leave out) and those in it that no longer exist (a
// task list shows such a one untitled).
struct TaskListing {
  struct Entry {
    long ms = 0;
    bool shown = true;  // else gone
    xcb_window_t id = 0;
    std::string type;
  };
  long changes = 0, shown = 0, gone = 0;
  std::vector<Entry> first;           // the first few entries
  struct Gone {
    xcb_window_t id = 0;
    long ms = 0;  // first seen gone
  };
  std::vector<Gone> goneIds;  // each window seen gone, once
  std::string Text() const;  // "CHANGES SHOWN GONE", then "MS shown|gone 0xID TYPE" lines
};
// `watching` runs once the listing listens.
TaskListing FollowTaskList(Session& s, pid_t pid, int timeoutMs, void (*watching)());

}  // namespace probe
