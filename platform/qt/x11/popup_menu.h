// The popup menu's window kept out of the task list and the pager.
#pragma once

#include <cstdint>

namespace plat::qt::x11 {

// Set on the toolkit's withdrawn menu window, before it maps (it merges its own states in).
void MarkPopupMenu(uint32_t window);

}  // namespace plat::qt::x11
