// A client of the tiling compositor's own socket (the one it names in SWAYSOCK): its
// outputs with the usable area of the workspace each shows, and a second connection that
// hears when those may have changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/wayland/usable_area.h"

namespace plat::qt::wayland {

// A connected socket, closed with the object.
class IpcSocket {
 public:
  // Connects to the socket the environment names; none when it names none or is not there.
  static std::optional<IpcSocket> FromEnvironment();
  IpcSocket(IpcSocket&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  IpcSocket& operator=(IpcSocket&&) = delete;
  ~IpcSocket();

  // One request and its reply's payload; none on an error, a reply of another type or a
  // compositor that takes too long to answer.
  std::optional<std::string> Ask(uint32_t type, const std::string& payload);
  // Reads what has come in without waiting and throws away the messages in it; false once
  // the compositor has closed its end.
  bool Drain();
  int Fd() const { return fd_; }

 private:
  explicit IpcSocket(int fd) : fd_(fd) {}
  bool Send(uint32_t type, const std::string& payload);
  std::optional<std::string> Receive(uint32_t type);
  int fd_;
};

// The message types this client asks for.
enum : uint32_t { kGetWorkspaces = 1, kSubscribe = 2, kGetOutputs = 3 };

// Each active output with the rectangle its shown workspace gives to windows, from the two
// replies; outputs or workspaces that the replies do not describe in full are left out.
std::vector<OutputArea> ParseUsableAreas(const std::string& outputs,
                                         const std::string& workspaces);

// The compositor's usable areas, asked now; empty where no such compositor runs.
std::vector<OutputArea> AskUsableAreas();

}  // namespace plat::qt::wayland
