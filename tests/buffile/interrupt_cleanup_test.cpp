// The interrupt cleaner on real files, in child processes: SIGINT, SIGTERM
// and SIGHUP in the middle of a replacement remove the new file, leave the
// old one, and end the process by the signal (or SIGINT by the status the
// program gives it); a signal that comes while interrupts are held waits
// for the release; a signal the parent ignores stays ignored.
#include "buffile/interrupt_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "buffile/replace_file.h"

namespace lexiform {
namespace {

namespace fs = std::filesystem;

constexpr int kOwnInterruptStatus = 255;

class InterruptCleanup : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lexiform-cleanup-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(Target()) << "old";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Target() const { return (dir_ / "out").string(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Old() const {
    std::ifstream in(Target());
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // In the child: a replacement begun and written to, then the signal.
  [[noreturn]] void BeginThenRaise(int interruptExit, int signal) {
    InstallInterruptCleaner(interruptExit);
    ReplacedFile file;
    if (!file.Begin(Target(), {})) std::_Exit(3);
    if (::write(file.Handle(), "new", 3) != 3) std::_Exit(4);
    if (fs::directory_iterator(dir_) == fs::directory_iterator()) std::_Exit(5);
    ::raise(signal);
    std::_Exit(6);
  }

  fs::path dir_;
};

TEST_F(InterruptCleanup, EachSignalRemovesTheNewFileAndEndsByItself) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(BeginThenRaise(InterruptEndsBySignal, signal), ::testing::KilledBySignal(signal),
                "");
    EXPECT_EQ(Names(), std::vector<std::string>{"out"});
    EXPECT_EQ(Old(), "old");
  }
}

TEST_F(InterruptCleanup, AProgramMayGiveTheInterruptAStatusOfItsOwn) {
  EXPECT_EXIT(BeginThenRaise(kOwnInterruptStatus, SIGINT),
              ::testing::ExitedWithCode(kOwnInterruptStatus), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
  EXPECT_EXIT(BeginThenRaise(kOwnInterruptStatus, SIGTERM), ::testing::KilledBySignal(SIGTERM),
              "");
  EXPECT_EQ(Names(), std::vector<std::string>{"out"});
}

TEST_F(InterruptCleanup, ASignalWhileHeldActsAtTheRelease) {
  const std::string marker = (dir_ / "marker").string();
  EXPECT_EXIT(
      {
        InstallInterruptCleaner();
        HoldInterrupts();
        HoldInterrupts();
        ::raise(SIGTERM);
        ReleaseInterrupts();
        std::ofstream(marker) << "the held signal waited";
        ReleaseInterrupts();
        std::_Exit(7);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(fs::exists(marker));
}

TEST_F(InterruptCleanup, AnIgnoredHangupStaysIgnored) {
  EXPECT_EXIT(
      {
        ::signal(SIGHUP, SIG_IGN);
        InstallInterruptCleaner();
        ::raise(SIGHUP);
        std::_Exit(8);
      },
      ::testing::ExitedWithCode(8), "");
}

}  // namespace
}  // namespace lexiform
