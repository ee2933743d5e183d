// The process's own interrupt handling: an interrupt that comes while
// interrupts are held waits for the release, then removes the named file
// and ends the process; one that comes otherwise does so at once.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "driver/console.h"
#include "cli/process_io.h"

namespace lexiform {
namespace {

// Exercises PosixProcessIo inside the child process of a gtest exit test, since a working
// interrupt ends the process. The child installs this handler, raises SIGINT itself and leaves
// files behind; the parent then judges by the exit status and by which files exist. In the two
// tests that raise the signal, the closing _Exit(0) turns an interrupt without effect into a wrong
// status.
extern "C" void Interrupted(int) { OnInterrupt(ExitInterrupted); }

bool Exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }

void Touch(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) ::close(fd);
}

class ProcessIoInterrupt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so tests run side by side do not delete each
    // other's files.
    std::string base = ::testing::TempDir() + "process_io_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    newFile_ = base + ".new";
    afterInterrupt_ = base + ".after";
    // A marker left by an earlier, broken run would otherwise pass for one this child made.
    std::remove(newFile_.c_str());
    std::remove(afterInterrupt_.c_str());
  }
  void TearDown() override {
    std::remove(newFile_.c_str());
    std::remove(afterInterrupt_.c_str());
  }
  std::string newFile_;
  std::string afterInterrupt_;
};

TEST_F(ProcessIoInterrupt, AnInterruptWhileHeldActsOnTheRelease) {
  EXPECT_EXIT(
      {
        std::signal(SIGINT, Interrupted);
        PosixProcessIo io;
        io.HoldInterrupts(true);
        Touch(newFile_);
        std::raise(SIGINT);
        // Still running: the file is named only now, as after a create.
        io.RemoveOnInterrupt(newFile_.c_str());
        Touch(afterInterrupt_);
        io.HoldInterrupts(false);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(ExitInterrupted), "");
  // The child makes this file after raise(), so it exists only if raise() returned.
  EXPECT_TRUE(Exists(afterInterrupt_)) << "the held interrupt ended the process at once";
  EXPECT_FALSE(Exists(newFile_)) << "the file named while held was left behind";
}

TEST_F(ProcessIoInterrupt, AnInterruptNotHeldActsAtOnce) {
  // Holding and releasing first shows that a release really ends the hold, not just that a fresh
  // object starts without one.
  EXPECT_EXIT(
      {
        std::signal(SIGINT, Interrupted);
        PosixProcessIo io;
        io.HoldInterrupts(true);
        io.HoldInterrupts(false);
        Touch(newFile_);
        io.RemoveOnInterrupt(newFile_.c_str());
        std::raise(SIGINT);
        Touch(afterInterrupt_);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(ExitInterrupted), "");
  EXPECT_FALSE(Exists(afterInterrupt_)) << "the interrupt waited though not held";
  EXPECT_FALSE(Exists(newFile_));
}

TEST_F(ProcessIoInterrupt, AReleaseWithoutAnInterruptGoesOn) {
  // With nothing pending the release must return, which status 0 proves: only the child's last
  // line gives it.
  EXPECT_EXIT(
      {
        std::signal(SIGINT, Interrupted);
        PosixProcessIo io;
        io.HoldInterrupts(true);
        io.HoldInterrupts(false);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace lexiform
