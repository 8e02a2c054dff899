/*
 * Turns a signal into an ordinary event: the handler only writes a byte to a pipe, the notifier
 * wakes the event loop, and its slot empties the pipe and asks the program to end.
 */
#include "platform/qt/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

#include "platform/qt/handler_scope.h"
#include "platform/window.h"

namespace plat::qt {
namespace {

int g_pipe[2] = {-1, -1};

// Async-signal-safe: one byte into the pipe, which the event loop reads.
void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // Never blocks: when the pipe is full the byte is dropped, but those waiting wake the loop
  // anyway.
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

SessionEndWatch::SessionEndWatch() {
  // The pipe outlives the watch and is used again by a later one. Without a pipe the signals are
  // left as they were.
  if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
    char bytes[16];
    while (read(g_pipe[0], bytes, sizeof(bytes)) > 0) {
    }
    HandlerScope scope;
    SystemAsksToEnd();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);
}

SessionEndWatch::~SessionEndWatch() {
  signal(SIGTERM, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
}

}  // namespace plat::qt
