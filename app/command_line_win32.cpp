// A GUI program gets no console: when started from one (a command prompt), --help and
// --version attach to it to print; redirected output goes where it was sent.
#include <string>
#include <vector>

#include "app/command_line.h"

// After the project's own headers (see win.h).
#include "platform/win32/win.h"

#include <shellapi.h>

namespace taro {
namespace {

std::string Utf8(const wchar_t* text) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 1) return {};
  std::string out(size_t(bytes - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), bytes, nullptr, nullptr);
  return out;
}

HANDLE Output(DWORD which) {
  const HANDLE h = GetStdHandle(which);
  if (h != nullptr && h != INVALID_HANDLE_VALUE) return h;
  // Attaching a second time fails with access denied: the console is already ours.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED)
    return INVALID_HANDLE_VALUE;
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, 0, nullptr);
}

void Write(DWORD which, const std::string& text) {
  if (text.empty()) return;
  const HANDLE h = Output(which);
  if (h == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(h, text.data(), DWORD(text.size()), &written, nullptr);
}

}  // namespace

std::optional<int> HandleWindowsCommandLine() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr) return std::nullopt;
  std::vector<std::string> owned;
  for (int i = 1; i < argc; ++i) owned.push_back(Utf8(argv[i]));
  LocalFree(argv);
  const std::vector<std::string_view> args(owned.begin(), owned.end());
  const std::optional<CommandLineExit> exit = ParseCommandLine(args);
  if (!exit) return std::nullopt;
  Write(STD_OUTPUT_HANDLE, exit->out);
  Write(STD_ERROR_HANDLE, exit->err);
  return exit->code;
}

}  // namespace taro
