// The command line: two options that print and exit, a usage error for anything else,
// and the version it prints is the one the version dialog shows.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "panels/panels.h"
#include "taro/version.h"
#include "tests/support/headless_fixture.h"

namespace {

using Args = std::vector<std::string_view>;

std::optional<taro::CommandLineExit> Parse(const Args& args) { return taro::ParseCommandLine(args); }

TEST(CommandLine, NoArgumentStartsTheGame) { EXPECT_FALSE(Parse({}).has_value()); }

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndSucceed) {
  const auto help = Parse({"--help"});
  ASSERT_TRUE(help.has_value());
  EXPECT_EQ(help->code, 0);
  EXPECT_EQ(help->out.rfind("Usage: yokeyoke [--help | --version]\n", 0), 0u) << help->out;
  EXPECT_NE(help->out.find("--version"), std::string::npos);
  EXPECT_EQ(help->err, "");

  const auto version = Parse({"--version"});
  ASSERT_TRUE(version.has_value());
  EXPECT_EQ(version->code, 0);
  EXPECT_EQ(version->out, "yokeyoke " TARO_VERSION "\n");
  EXPECT_EQ(version->err, "");
}

// Anything else is one line on standard error that names the argument, and status 2.
TEST(CommandLine, AnyOtherArgumentIsAOneLineUsageError) {
  struct Case {
    Args args;
    std::string_view named;
  };
  const Case cases[] = {
      {{"-h"}, "-h"},
      {{"--Help"}, "--Help"},
      {{"--version=1"}, "--version=1"},
      {{"-"}, "-"},
      {{"--"}, "--"},
      {{""}, ""},
      {{"play"}, "play"},
      {{"--help", "--version"}, "--version"},
      {{"--version", "x"}, "x"},
      {{"x", "--help"}, "x"},
  };
  for (const Case& c : cases) {
    const auto exit = Parse(c.args);
    ASSERT_TRUE(exit.has_value()) << c.args.size() << " arguments, first '" << c.args[0] << "'";
    SCOPED_TRACE(exit->err);
    EXPECT_EQ(exit->code, 2);
    EXPECT_EQ(exit->out, "");
    ASSERT_FALSE(exit->err.empty());
    EXPECT_EQ(exit->err.find('\n'), exit->err.size() - 1);
    EXPECT_NE(exit->err.find("'" + std::string(c.named) + "'"), std::string::npos);
    EXPECT_NE(exit->err.find("usage: yokeyoke [--help | --version]"), std::string::npos);
  }
}

// The dialog's version line and --version come from the same number.
using CommandLineDialog = HeadlessTest;

TEST_F(CommandLineDialog, VersionIsTheOneTheDialogShows) {
  std::string dialogVersion;
  for (const plat::LabelDesign& label : taro::frm_Version->Design().labels) {
    const std::string_view text = label.text;
    if (text.rfind("Version ", 0) == 0) dialogVersion = text.substr(8);
  }
  ASSERT_FALSE(dialogVersion.empty()) << "the version dialog has no \"Version\" line";
  EXPECT_EQ(dialogVersion, TARO_VERSION);
  EXPECT_EQ(Parse({"--version"})->out, "yokeyoke " + dialogVersion + "\n");
  taro::frm_Version.Unload();
}

}  // namespace
