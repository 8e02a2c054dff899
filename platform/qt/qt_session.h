// What every program on the Qt backend starts with: X11 through xcb (so a Wayland session
// runs it through XWayland), no high-DPI scaling (sprites are drawn pixel for pixel and the
// screen scale comes from the logical DPI), a check for a display that ends the program
// with one line where there is none, an application that sees no command line, the
// backend made and installed, and the session's end taken as a request to end.
#pragma once

#include <QApplication>
#include <memory>

#include "platform/qt/qt_backend.h"
#include "platform/qt/session_end.h"

namespace plat::qt {

class QtSession {
 public:
  // `program` names the program in the no-display line.
  QtSession(const char* program, char* argv0);
  ~QtSession();
  QtBackend& Backend() { return *backend_; }

 private:
  int argc_ = 1;
  char* argv_[2];
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QtBackend> backend_;
  std::unique_ptr<SessionEndWatch> sessionEnd_;
};

}  // namespace plat::qt
