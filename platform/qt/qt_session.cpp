/*
 * Starts the toolkit in a fixed order: the environment is set and the display checked before the
 * application object, which reads that environment, is made; the backend and the signal watch need
 * the application and come after it.
 */
#include "platform/qt/qt_session.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/qt/desktop_scale.h"
#include "platform/qt/session_bus.h"
#include "platform/qt/x11/display_check.h"

namespace plat::qt {

QtSession::QtSession(const char* program, char* argv0) : argv_{argv0, nullptr} {
  // Does not overwrite, so a platform already set in the environment stays.
  setenv("QT_QPA_PLATFORM", "xcb", 0);
  // The window layer scales by a whole factor of its own; the toolkit scales nothing.
  TakeScaleVariables();
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  KeepSessionBusUnstarted();
  std::string why;
  if (x11::XcbPlatformRequested() && !x11::DisplayReachable(why)) {
    std::fprintf(stderr, "%s: no display: %s\n", program, why.c_str());
    std::exit(1);
  }
  app_ = std::make_unique<QApplication>(argc_, argv_);
  backend_ = std::make_unique<QtBackend>();
  InstallBackend(backend_.get());
  sessionEnd_ = std::make_unique<SessionEndWatch>();
}

// Uninstalled while the backend still lives; the members then go in reverse order, the application
// last.
QtSession::~QtSession() { InstallBackend(nullptr); }

}  // namespace plat::qt
