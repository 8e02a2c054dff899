/*
 * Turns the arguments into either nothing, which lets the game start, or an exit code with the
 * text for each output stream. The decision itself prints nothing; a thin wrapper for a C main
 * writes the texts and hands back the code.
 */
#include "app/command_line.h"

#include <cstdio>
#include <vector>

#include "taro/version.h"

namespace taro {
namespace {

constexpr std::string_view kUsage = "yokeyoke [--help | --version]";

std::string Help() {
  return std::string("Usage: ") + std::string(kUsage) +
         "\n"
         "A tiny game played on the top edge of the taskbar: press the push-button so the\n"
         "figure bends back and the bombs pass over it.\n"
         "\n"
         "With no argument the game starts. Press the left half of the start panel to play,\n"
         "right-press it for the menu, click the X tile to quit.\n"
         "\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n";
}

}  // namespace

std::optional<CommandLineExit> ParseCommandLine(std::span<const std::string_view> args) {
  if (args.empty()) return std::nullopt;
  if (args.size() == 1 && args[0] == "--help") return CommandLineExit{0, Help(), ""};
  if (args.size() == 1 && args[0] == "--version")
    return CommandLineExit{0, "yokeyoke " TARO_VERSION "\n", ""};
  // Name the first argument that has no place: a second one after a good first.
  const bool firstIsGood = args[0] == "--help" || args[0] == "--version";
  // args[1] exists here, since a lone good argument has already returned: "--help --version"
  // blames "--version", while "foo --help" blames "foo".
  const std::string_view bad = firstIsGood ? args[1] : args[0];
  return CommandLineExit{
      2, "", "yokeyoke: unexpected argument '" + std::string(bad) + "'; usage: " +
                 std::string(kUsage) + "\n"};
}

std::optional<int> HandleCommandLine(int argc, const char* const* argv) {
  // Skips the program's name; an argc of 0 gives an empty range instead of stepping past the end.
  // The views point into argv's own strings.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const std::optional<CommandLineExit> exit = ParseCommandLine(args);
  if (!exit) return std::nullopt;
  std::fputs(exit->out.c_str(), stdout);
  std::fputs(exit->err.c_str(), stderr);
  std::fflush(stdout);
  return exit->code;
}

}  // namespace taro
