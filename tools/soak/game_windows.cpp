/*
 * Builds, once, the list of window slots that the invariant checks go through: nine single forms
 * and an entry for each element of two pools. An entry asks its form anew at each call, so the
 * list stays valid as windows load and unload.
 */
#include "game_windows.h"

#include "actors/bombs.h"
#include "actors/button.h"
#include "actors/player.h"
#include "balloon/balloon.h"
#include "effects/explosion.h"
#include "panels/panels.h"

namespace soak {
namespace {

template <class T>
GameWindow One(const char* name, plat::Form<T>& form) {
  return {name, [&form]() -> plat::Window* { return form.Peek(); }};
}

template <class T, size_t N>
void Pool(std::vector<GameWindow>& out, const char* name, std::array<plat::Form<T>, N>& pool) {
  for (size_t i = 0; i < N; ++i) {
    plat::Form<T>& form = pool[i];
    out.push_back({std::string(name) + "(" + std::to_string(i) + ")",
                   [&form]() -> plat::Window* { return form.Peek(); }});
  }
}

std::vector<GameWindow> Build() {
  using namespace taro;
  // AfterShutdown picks out "frmPoint" and "frmMenu" by these labels, so renaming one changes what
  // it expects.
  std::vector<GameWindow> all{One("Form1", Form1),       One("frmPlayer", frmPlayer),
                              One("frmPoint", frmPoint), One("frmStart", frmStart),
                              One("frmMenu", frmMenu),   One("frm_Version", frm_Version),
                              One("frmL", frmL),         One("frmC", frmC),
                              One("frmR", frmR)};
  Pool(all, "frmBomb", aBomb);
  Pool(all, "frmDot", aDot);
  return all;
}

}  // namespace

const std::vector<GameWindow>& GameWindows() {
  static const std::vector<GameWindow> all = Build();
  return all;
}

}  // namespace soak
