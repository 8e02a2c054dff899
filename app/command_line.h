// The game's command line: --help and --version print and end the program, any other
// argument is a usage error, and with no argument the game starts. Toolkit-free, so the
// core tests check it and both entry points share it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace taro {

struct CommandLineExit {
  int code;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// The arguments after the program's name; nothing when the game should start.
std::optional<CommandLineExit> ParseCommandLine(std::span<const std::string_view> args);

// For a C main: prints what the command line asks for and returns the exit code, or
// nothing when the game should start.
std::optional<int> HandleCommandLine(int argc, const char* const* argv);

// The same for a Windows GUI program (command_line_win32.cpp): the arguments of the
// process's own command line, the output to the console it was started from, if any.
std::optional<int> HandleWindowsCommandLine();

}  // namespace taro
