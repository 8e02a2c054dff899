// The toolkit's X connection as one object: its root and screen, the atoms (interned
// once), the root visual, the records of the program's windows by id, the watch on the
// root's stacking, and the pass's wait for exposures. A lost connection ends the process
// with one line on stderr.
#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <memory>
#include <unordered_map>

#include "platform/qt/x11/atoms.h"
#include "platform/qt/x11/exposure_wait.h"
#include "platform/qt/x11/visual.h"

class QAbstractNativeEventFilter;
class QTimer;

namespace plat::qt::x11 {

class Stacking;
class WindowRecord;

class Connection {
 public:
  // Null before Attach and off X11 (e.g. the offscreen platform).
  static Connection* Get();
  ~Connection();

  xcb_connection_t* Xcb() const { return c_; }
  xcb_window_t Root() const { return root_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  const Atoms& Atom() const { return atoms_; }
  const RootVisual& Visual() const { return visual_; }
  // A rootless XWayland: a Wayland compositor draws the windows.
  bool Rootless() const { return rootless_; }
  // Null when the second connection could not be opened: nothing is then followed.
  Stacking* Watch() const { return stacking_.get(); }

  // The one timer of the looks asked again after a while (wait.cpp).
  QTimer& LookTimer();
  // The pass's wait for the exposures of a move (exposure_wait.h).
  ExposureMarks& Marks() { return marks_; }

  // The program's windows that have an X window, kept by their records.
  WindowRecord* Find(xcb_window_t w) const;
  const std::unordered_map<xcb_window_t, WindowRecord*>& Windows() const { return windows_; }
  void Add(xcb_window_t w, WindowRecord& record) { windows_[w] = &record; }
  void Remove(xcb_window_t w) { windows_.erase(w); }

  // A request about a window to the window manager, sent to the root as EWMH has it.
  void AskAsPager(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) const;
  // The child of the root that holds `w`: its frame, when the window manager reparented it.
  xcb_window_t TopLevelOf(xcb_window_t w) const;

 private:
  friend void Attach();
  explicit Connection(xcb_connection_t* c);

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
  bool rootless_ = false;
  Atoms atoms_{};
  RootVisual visual_{};
  std::unordered_map<xcb_window_t, WindowRecord*> windows_;
  std::unique_ptr<QAbstractNativeEventFilter> filter_;
  std::unique_ptr<Stacking> stacking_;
  std::unique_ptr<QTimer> lookTimer_;
  ExposureMarks marks_;
};

// Binds to the application's connection; a no-op off X11.
void Attach();
// Ends the process now if the connection has been lost.
void CheckConnection();
void Flush();
[[noreturn]] void ConnectionLost();

}  // namespace plat::qt::x11
