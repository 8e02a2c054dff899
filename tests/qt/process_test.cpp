// How the program ends when there is no display, or when the display goes away under it:
// one line on stderr, a non-zero status, no abort.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/qt/desktop.h"

namespace {

// Trimming first keeps the closing newline from counting as a further line: "a\n" gives 1,
// "a\nb\n" gives 2. Empty text gives 1 as well, since split returns one empty part, so each caller
// also checks what the line says.
int CountLines(const QByteArray& text) { return int(text.trimmed().split('\n').size()); }

TEST(Process, NoDisplayEndsWithOneLine) {
  struct Case {
    const char* display;  // null: unset
  } cases[] = {{nullptr}, {":97"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display ? c.display : "(unset)");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited value could pick a Qt platform that needs no display, and the game would then
    // start instead of failing.
    env.remove("QT_QPA_PLATFORM");
    if (c.display)
      env.insert("DISPLAY", c.display);
    else
      env.remove("DISPLAY");
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QString::fromUtf8(TARO_GAME_PATH), {});
    // False after ten seconds or if the game could not be started; the exit status and code mean
    // something only once this holds.
    ASSERT_TRUE(game.waitForFinished(10000));
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(game.exitCode(), 0);
    const QByteArray err = game.readAllStandardError();
    EXPECT_EQ(CountLines(err), 1) << err.constData();
    EXPECT_TRUE(err.startsWith("yokeyoke: no display: ")) << err.constData();
  }
}

TEST(Process, EndLeavesAtOnceWithItsStatus) {
  QProcess child;
  // The test program starts itself as the child. Status 7 cannot be mistaken for the 0 or 1 that
  // an ordinary googletest run returns.
  child.start(QCoreApplication::applicationFilePath(), {"--end-with", "7"});
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 7);
  EXPECT_TRUE(child.readAllStandardError().trimmed().isEmpty());
}

// A private X server is started and killed under a program that is showing a window.
TEST(Process, LostDisplayEndsPromptly) {
  QProcess server;
  server.setProgram("Xvfb");
  // With -displayfd 1 the server picks a free display number and writes it to its standard output
  // once it is ready, so reading that line also waits for the server.
  server.setArguments({"-displayfd", "1", "-screen", "0", "320x240x24", "-nolisten", "tcp"});
  server.start();
  if (!server.waitForStarted(5000)) GTEST_SKIP() << "no Xvfb";
  ASSERT_TRUE(server.waitForReadyRead(10000));
  const QByteArray number = server.readLine().trimmed();
  ASSERT_FALSE(number.isEmpty());

  QProcess holder;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", ":" + QString::fromLatin1(number));
  holder.setProcessEnvironment(env);
  holder.start(QCoreApplication::applicationFilePath(), {"--hold-window"});
  ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.readAllStandardError().constData();
  // The server may be killed only after this line; earlier, the child could fail while connecting,
  // which is the other case, not the loss of a display in use.
  ASSERT_EQ(holder.readLine().trimmed(), "ready");

  server.kill();
  server.waitForFinished(5000);
  ASSERT_TRUE(holder.waitForFinished(5000)) << "still running without its display";
  EXPECT_EQ(holder.exitStatus(), QProcess::NormalExit);  // no signal, no core
  EXPECT_EQ(holder.exitCode(), 1);
  const QByteArray err = holder.readAllStandardError();
  EXPECT_EQ(CountLines(err), 1) << err.constData();
  EXPECT_TRUE(err.contains("lost the connection to the X server")) << err.constData();
}

}  // namespace
