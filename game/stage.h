// The scripted sequences that frame a game.
#pragma once

#include <cstdint>

namespace taro {

void ArrangeTitle();
void StartStage();
void CompleteStage();
void CrashStage(int32_t bomb);

}  // namespace taro
