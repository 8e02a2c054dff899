// The tiling compositor's socket: a 6-byte magic, the payload's length and the message
// type (native byte order), then a JSON payload. The socket's path comes from the
// environment and the replies from another program: both are only read as data.
#include "platform/qt/wayland/sway_ipc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace plat::qt::wayland {
namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// 6 bytes of magic, with no terminating zero, and two 4-byte numbers: 14 in all.
constexpr size_t kHeader = sizeof kMagic + 8;
constexpr uint32_t kLargest = 1 << 20;  // far more than any desktop's outputs take
constexpr int kPatienceMs = 250;        // a compositor that takes longer is not waited for

// Waits for `events` on fd until the deadline; false when it passed first.
bool Await(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Worked out afresh each round, so that interrupted polls do not stretch the wait. A hang-up
    // or an error on the descriptor also counts as ready: the caller's next send or receive finds
    // it out.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    const int n = poll(&p, 1, int(left.count()));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// None unless all four members are numbers and the size is positive; a value that is no object has
// no members and fails too. Right and bottom are exclusive: x 1920, y 0, width 1280, height 1024
// gives {1920, 0, 3200, 1024}. A fractional number reads as 0, so a fractional width or height is
// refused.
std::optional<Rect> RectOf(const QJsonValue& v) {
  const QJsonObject o = v.toObject();
  for (const char* key : {"x", "y", "width", "height"})
    if (!o.value(key).isDouble()) return std::nullopt;
  const int x = o.value("x").toInt(), y = o.value("y").toInt();
  const int w = o.value("width").toInt(), h = o.value("height").toInt();
  if (w <= 0 || h <= 0) return std::nullopt;
  return Rect{x, y, x + w, y + h};
}

}  // namespace

std::optional<IpcSocket> IpcSocket::FromEnvironment() {
  const char* path = std::getenv("SWAYSOCK");
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly shorter than the field, so that the zeroed address keeps a terminating zero after the
  // copied path.
  if (!path || path[0] != '/' || std::strlen(path) >= sizeof addr.sun_path) return std::nullopt;
  struct stat st {};
  if (stat(path, &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
  std::memcpy(addr.sun_path, path, std::strlen(path));
  // Never blocking: a compositor that stopped answering must not stop the game.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::nullopt;
  // Owns the descriptor from here on, so the failing return at the end closes it.
  IpcSocket s(fd);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) return s;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  int error = 0;
  socklen_t size = sizeof error;
  // A pending connect has ended once the socket is writable, but it may have ended badly: SO_ERROR
  // tells which.
  if (errno == EINPROGRESS && Await(fd, POLLOUT, deadline) &&
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
    return s;
  return std::nullopt;
}

IpcSocket::~IpcSocket() {
  if (fd_ >= 0) close(fd_);
}

bool IpcSocket::Send(uint32_t type, const std::string& payload) {
  std::string m(kMagic, sizeof kMagic);
  const auto length = uint32_t(payload.size());
  m.append(reinterpret_cast<const char*>(&length), 4);
  m.append(reinterpret_cast<const char*>(&type), 4);
  m += payload;
  // One deadline for the whole message, however many partial sends it takes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  for (size_t sent = 0; sent < m.size();) {
    if (!Await(fd_, POLLOUT, deadline)) return false;
    // MSG_NOSIGNAL makes a closed peer an error to return; by default the SIGPIPE would end the
    // program.
    const ssize_t n = send(fd_, m.data() + sent, m.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (n > 0) sent += size_t(n);
  }
  return true;
}

// Events heard on a subscribed connection may come before the reply: they are skipped.
std::optional<std::string> IpcSocket::Receive(uint32_t type) {
  // Shared by every message read below, so a stream of events cannot keep the caller past it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
  // Fills exactly `size` bytes, over several receives if need be. A size of 0, an empty payload,
  // succeeds at once; a peer that closed midway fails.
  auto read = [&](char* to, size_t size) {
    for (size_t got = 0; got < size;) {
      if (!Await(fd_, POLLIN, deadline)) return false;
      const ssize_t n = recv(fd_, to + got, size - got, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) return false;
      if (n > 0) got += size_t(n);
    }
    return true;
  };
  for (;;) {
    char header[kHeader];
    if (!read(header, kHeader) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
      return std::nullopt;
    uint32_t length, got;
    std::memcpy(&length, header + sizeof kMagic, 4);
    std::memcpy(&got, header + sizeof kMagic + 4, 4);
    // Checked before the allocation, since the length is the sender's word: 1048576 bytes are
    // still taken, one more is refused.
    if (length > kLargest) return std::nullopt;
    std::string payload(length, '\0');
    if (!read(payload.data(), length)) return std::nullopt;
    if (got == type) return payload;
    // The high bit marks an event. Its payload has been read by now, so the next round starts at a
    // header.
    if (!(got & 0x80000000u)) return std::nullopt;  // neither the reply nor an event
  }
}

// The reply is matched by its type alone, so questions go one at a time, each answered before the
// next is sent.
std::optional<std::string> IpcSocket::Ask(uint32_t type, const std::string& payload) {
  if (!Send(type, payload)) return std::nullopt;
  return Receive(type);
}

// Throws away whatever has arrived, without waiting. True while the connection stands, false once
// the peer has closed it or it failed.
bool IpcSocket::Drain() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
  }
}

// Pairs each active output with the workspace visible on it, by the output's name. An output at
// 0,0 of 1920 x 1080 whose workspace is at 0,30 of 1920 x 1050 gives {0, 0, 1920, 1080} and {0,
// 30, 1920, 1080}: a bar takes the top 30. Text that is not a JSON array reads as an empty one and
// gives no areas.
std::vector<OutputArea> ParseUsableAreas(const std::string& outputs,
                                         const std::string& workspaces) {
  const QJsonArray outs = QJsonDocument::fromJson(QByteArray::fromStdString(outputs)).array();
  const QJsonArray spaces =
      QJsonDocument::fromJson(QByteArray::fromStdString(workspaces)).array();
  std::vector<OutputArea> areas;
  for (const QJsonValue& o : outs) {
    const QJsonObject output = o.toObject();
    if (!output.value("active").toBool()) continue;
    const QString name = output.value("name").toString();
    const std::optional<Rect> whole = RectOf(output.value("rect"));
    if (!whole || name.isEmpty()) continue;
    for (const QJsonValue& s : spaces) {
      const QJsonObject space = s.toObject();
      if (space.value("output").toString() != name || !space.value("visible").toBool())
        continue;
      if (const std::optional<Rect> usable = RectOf(space.value("rect")))
        areas.push_back({*whole, *usable});
      // The first visible workspace settles the output, even when its rectangle cannot be read;
      // the output then has no area.
      break;
    }
  }
  return areas;
}

// Opens a connection for this one asking and closes it on return; any failure gives an empty list.
// It blocks the caller, with a deadline each for the connect, two sends and two replies: about 5 x
// 250 = 1250 ms at worst.
std::vector<OutputArea> AskUsableAreas() {
  std::optional<IpcSocket> s = IpcSocket::FromEnvironment();
  if (!s) return {};
  const std::optional<std::string> outputs = s->Ask(kGetOutputs, "");
  const std::optional<std::string> workspaces = outputs ? s->Ask(kGetWorkspaces, "") : std::nullopt;
  if (!workspaces) return {};
  return ParseUsableAreas(*outputs, *workspaces);
}

}  // namespace plat::qt::wayland
