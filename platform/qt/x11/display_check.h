// Before the toolkit starts: whether it will use X, and whether the display answers.
#pragma once

#include <string>

namespace plat::qt::x11 {

// True when Qt will use the xcb platform (QT_QPA_PLATFORM unset or naming xcb).
bool XcbPlatformRequested();
// Opens and closes a connection to the display Qt would use; on failure tells why.
bool DisplayReachable(std::string& why);

}  // namespace plat::qt::x11
