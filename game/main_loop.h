// The program's one loop: a 40 ms pass that acts on the scene, walks the figure, sweeps
// the bombs, then sleeps out the tick and pumps window events. On the idle title, a pass
// that changed nothing on screen waits for the next event instead of the tick.
#pragma once

#include <cstdint>
#include <string_view>

namespace taro {

// The scene names; sScene always holds one of them.
inline constexpr std::string_view kPowerOn = "POWERON", kResetScr = "RESETSCR", kInit = "INIT",
                                  kWait = "WAIT", kPush = "PUSH", kMovie = "MOVIE", kEnd = "END",
                                  kComplete = "COMPLETE";

extern std::string_view sScene;
extern int32_t nBombIdx;
extern int32_t nTppX, nTppY;

[[noreturn]] void Main();

// One pass of the loop; sets bQuit on "END". Returns bQuit.
bool RunPass(bool& bQuit);

// The sleep that pads a pass that began at t0 and has run until t1 out to 40 ms.
uint32_t PaceSleep(uint32_t t0, uint32_t t1);

void PowerOnSetup();
void Shutdown();  // unloads in the fixed order, ignoring failures; does not end the process

int32_t GetFloorY();

}  // namespace taro
