// How a sprite meets the window manager, chosen for the desktop when the first window is
// made and again once a new window manager has settled in: past it, as an
// override-redirect window that the program maps and stacks itself, or managed by it,
// where it paints override-redirect windows above its docks (x11::SpritesManaged).
#pragma once

#include <QRect>
#include <Qt>
#include <functional>

namespace plat::qt {

class WindowWidget;

class SpritePolicy {
 public:
  virtual ~SpritePolicy() = default;
  virtual bool Managed() const = 0;
  virtual Qt::WindowFlags Flags() const = 0;
  // Whether a sprite wanted shown with this box is mapped at all.
  virtual bool Maps(const QRect& box) const = 0;
  // Maps or unmaps a sprite that the toolkit has shown before, with a request of our own;
  // false: the toolkit shows or hides it.
  virtual bool Remap(WindowWidget& w, bool shown) const = 0;
  // Before the toolkit's show; false: the show is held back and `show` runs later.
  virtual bool MayShowNow(WindowWidget& w, std::function<void()> show) const = 0;
  virtual void BeforeShow(WindowWidget& w) const = 0;
  virtual void AfterShow(WindowWidget& w) const = 0;
  virtual void BeforeHide(WindowWidget& w) const = 0;
  // On top of the ordinary windows and under the taskbar.
  virtual void Stack(WindowWidget& w, bool justShown) const = 0;
};

// The desktop's policy, found when the first window is made. When a new window manager
// wants the other, each sprite of the old one is told it is outdated (kOutdated), and the
// front end makes it again, under this.
const SpritePolicy& SpritePolicyOfDesktop();

}  // namespace plat::qt
