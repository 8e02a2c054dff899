// The probe's command line: a table of subcommands, each with its arguments, a line of
// help and the function that runs it and prints its result.
#pragma once

#include <span>

#include "tools/window_probe/session.h"

namespace probe {

struct Command {
  const char* name;
  const char* args;  // as the usage shows them; [X] optional
  const char* help;
  int minArgs, maxArgs;
  // Prints the result; the exit status, or -1 when the arguments do not parse.
  int (*run)(Session& s, std::span<char* const> args);
};

std::span<const Command> Commands();
const Command* FindCommand(const char* name, int args);
// The usage, from the table, on stderr; returns the status for it.
int Usage();

}  // namespace probe
