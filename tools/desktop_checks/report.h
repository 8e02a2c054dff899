// The checks' verdicts as scripts/desktop-matrix.sh reads them: one line per check,
// "CHECK PASS|FAIL|SKIP|INFO VALUE", appended to OUT/checks.txt as each is known.
#pragma once

#include <string>

namespace desktop_checks {

class Report {
 public:
  explicit Report(std::string file);
  void Pass(const std::string& check, const std::string& value) { Line(check, "PASS", value); }
  void Fail(const std::string& check, const std::string& value) { Line(check, "FAIL", value); }
  void Skip(const std::string& check, const std::string& value) { Line(check, "SKIP", value); }
  void Info(const std::string& check, const std::string& value) { Line(check, "INFO", value); }
  void Check(const std::string& check, bool ok, const std::string& value) {
    Line(check, ok ? "PASS" : "FAIL", value);
  }
  int failures() const { return failures_; }

 private:
  void Line(const std::string& check, const char* verdict, const std::string& value);
  std::string file_;
  int failures_ = 0;
};

}  // namespace desktop_checks
