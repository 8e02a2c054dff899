// Puts every global of the game back as it is when the program starts, unloading every
// window; for tests and tools that run many games in one process.
#pragma once

namespace taro {
void ResetGameState();
}
