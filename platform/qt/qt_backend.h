// The window layer on Qt 6 Widgets for X11 desktops. Made after the QApplication and
// installed with plat::InstallBackend; the screen values follow the primary screen.
#pragma once

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backend.h"
#include "platform/published_dpi.h"
#include "platform/qt/resources.h"
#include "platform/qt/wayland/usable_area_watch.h"

namespace plat::qt {

class WindowWidget;

class QtBackend final : public Backend {
 public:
  QtBackend();
  ~QtBackend() override;

  ScreenInfo Screen() override { return screen_; }
  const DesktopFacts& Desktop() override;
  uint32_t TickCount() override;
  void Sleep(uint32_t ms) override;
  void Pump() override;
  bool WaitForEvent() override;
  void TakeNewScale() override { FollowResources(); }
  void MessageBox(std::string_view text, std::string_view caption) override;
  [[noreturn]] void EndProcess(int code) override;
  std::unique_ptr<NativeWindow> CreateWindow(const WindowDesign& design, const Surface& surface,
                                             const PixelGeometry& geometry,
                                             InputSink& sink) override;

  // A widget whose window is destroyed: deleted once no handler is running, and a sprite
  // that the window manager has managed (`managedOnce`) once it has withdrawn it
  // (x11::Leaving).
  void Bury(WindowWidget* widget, bool managedOnce);
  void Sweep();

  // Windows made and not yet destroyed; destroyed ones whose deletion waits.
  size_t LiveWindowCount() const { return live_; }
  size_t PendingDeletions() const { return graveyard_.size() + leaving_.size(); }

 private:
  void ReadScreen();
  void ReadWorkArea();
  void ReadPublishedDpi();
  bool FollowResources();

  QObject context_;  // the receiver of the screen signals
  Resources resources_;
  ScreenInfo screen_;
  DesktopFacts desktop_;
  unsigned long workAreaEpoch_ = 0;
  unsigned long docksEpoch_ = 0;
  bool docksStale_ = true;  // desktop_.docks is to be made again
  unsigned long resourcesEpoch_ = 0;
  PublishedDpi published_;  // the desktop's DPI where it publishes it, as last read
  std::vector<Dock> drawnDocks_;  // bars only the compositor knows of
  std::vector<Dock> shellDocks_;  // where the shell takes presses for what it draws
  std::unique_ptr<wayland::UsableAreaWatch> drawnWatch_;
  std::vector<WindowWidget*> graveyard_;
  std::vector<WindowWidget*> leaving_;  // hidden, waiting for the window manager
  size_t live_ = 0;
};

}  // namespace plat::qt
