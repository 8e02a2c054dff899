// Waiting on the server: the look at what the watching connection heard (sprites back in
// their band, held maps run, managed sprites raised while placed), and the pause that
// watches the connection.
#pragma once

#include <chrono>
#include <cstdint>

namespace plat::qt::x11 {

// How soon a raise that changed nothing is looked at again.
constexpr std::chrono::milliseconds kLookAgain{50};

// Everything the watching connection has heard, followed; no request goes out. True when
// it heard anything.
bool Drain();
// Drain, then what it calls for, and a flush; what Drain returned.
bool Look();
// Looks again in kLookAgain, once however often asked meanwhile.
void LookAgainSoon();
// Sleeps `ms` milliseconds watching the connection: a server that goes away during a long
// pause ends the process at once, not at the next pump. False off X11, without sleeping.
bool SleepWatching(uint32_t ms);

}  // namespace plat::qt::x11
