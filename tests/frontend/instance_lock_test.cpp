// One game per desktop: the first copy plays, a later one on the same desktop leaves with
// one line, and a copy that has ended no longer holds the desktop.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/headless/instance_lock.h"
#include "platform/instance_lock.h"

namespace {

using plat::FirstCopy;
using plat::headless::HeadlessInstanceLock;

// What a copy wrote to its error stream.
class ErrStream {
 public:
  ErrStream() : file_(std::tmpfile()) {}
  ~ErrStream() {
    if (file_) std::fclose(file_);
  }
  std::FILE* get() const { return file_; }
  std::string Text() const {
    std::string text;
    std::rewind(file_);
    for (int c; (c = std::fgetc(file_)) != EOF;) text += char(c);
    return text;
  }

 private:
  std::FILE* file_;
};

TEST(InstanceLock, ALaterCopyOnTheSameDesktopLeavesWithOneLine) {
  ErrStream firstErr, secondErr, thirdErr;
  ASSERT_TRUE(firstErr.get() && secondErr.get() && thirdErr.get());
  HeadlessInstanceLock first("desk"), second("desk"), third("desk");

  EXPECT_TRUE(FirstCopy(first, "yokeyoke", firstErr.get()));
  EXPECT_EQ(firstErr.Text(), "");

  EXPECT_FALSE(FirstCopy(second, "yokeyoke", secondErr.get()));
  EXPECT_EQ(secondErr.Text(), "yokeyoke: already running on this desktop\n");
  EXPECT_EQ(second.Attempts(), 1);

  // The refused copy took nothing: the first still holds the desktop.
  EXPECT_FALSE(FirstCopy(third, "yokeyoke", thirdErr.get()));
  EXPECT_EQ(thirdErr.Text(), "yokeyoke: already running on this desktop\n");
}

TEST(InstanceLock, AnotherDesktopIsItsOwn) {
  HeadlessInstanceLock here("desk"), there("other desk");
  EXPECT_TRUE(FirstCopy(here, "yokeyoke", nullptr));
  EXPECT_TRUE(FirstCopy(there, "yokeyoke", nullptr));
}

TEST(InstanceLock, ACopyThatEndedNoLongerHoldsTheDesktop) {
  auto first = std::make_unique<HeadlessInstanceLock>("desk");
  ASSERT_TRUE(FirstCopy(*first, "yokeyoke", nullptr));
  HeadlessInstanceLock refused("desk");
  ASSERT_FALSE(FirstCopy(refused, "yokeyoke", nullptr));  // no stream: nothing shown

  first.reset();  // the process ended, crashed or not
  HeadlessInstanceLock next("desk");
  EXPECT_TRUE(FirstCopy(next, "yokeyoke", nullptr));
}

// A refused copy calls the holder of its own desktop, once, and no one else; a copy that
// goes on calls no one.
TEST(InstanceLock, ARefusedCopyCallsOnlyItsDesktopsHolder) {
  HeadlessInstanceLock here("desk"), there("other desk");
  ASSERT_TRUE(FirstCopy(here, "yokeyoke", nullptr));
  ASSERT_TRUE(FirstCopy(there, "yokeyoke", nullptr));
  EXPECT_EQ(here.CallsReceived() + there.CallsReceived(), 0);
  {
    HeadlessInstanceLock later("desk");
    EXPECT_FALSE(FirstCopy(later, "yokeyoke", nullptr));
    EXPECT_EQ(later.CallsReceived(), 0);
  }
  EXPECT_EQ(here.CallsReceived(), 1);
  EXPECT_EQ(there.CallsReceived(), 0);
  HeadlessInstanceLock again("desk");
  EXPECT_FALSE(FirstCopy(again, "yokeyoke", nullptr));
  EXPECT_EQ(here.CallsReceived(), 2);
}

}  // namespace
