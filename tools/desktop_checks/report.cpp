// Appends the verdict lines; each is flushed at once so that a session cut short by its
// timeout still leaves what it found.
#include "report.h"

#include <fstream>

namespace desktop_checks {

Report::Report(std::string file) : file_(std::move(file)) {}

void Report::Line(const std::string& check, const char* verdict, const std::string& value) {
  if (std::string(verdict) == "FAIL") ++failures_;
  std::ofstream(file_, std::ios::app) << check << ' ' << verdict << ' ' << value << '\n';
}

}  // namespace desktop_checks
