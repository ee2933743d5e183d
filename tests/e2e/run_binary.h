// Runs the built lexiform binary as a child process, for end-to-end tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lexiform::testing {

struct BinaryRun {
  int ExitStatus = -1;  // exit status, or 128 + signal when killed
  std::string Out;
  std::string Err;
};

struct BinaryOptions {
  // Fed to standard input through a pipe; standard input is /dev/null
  // otherwise.
  std::optional<std::string> Stdin;
  // Standard input is this file, opened for reading, as a shell's `<`
  // gives it: read in full blocks, and repositionable.
  std::optional<std::string> StdinPath;
  // Standard output goes to this file instead of being captured.
  std::optional<std::string> StdoutPath;
  // Called with the child's pid once its first output has arrived.
  std::function<void(int pid)> OnFirstOutput;
  // The child's limit on the size of a file it writes (RLIMIT_FSIZE).
  std::optional<unsigned long> FileSizeLimit;
  // Standard output is a small non-blocking pipe that is read slowly:
  // `SlowReadBytes` at a time, a millisecond apart.
  bool NonBlockingSlowStdout = false;
  std::size_t SlowReadBytes = 256;
  // Standard input, output or error closed in the child.
  bool ClosedStdin = false;
  bool ClosedStdout = false;
  bool ClosedStderr = false;
  // Standard output is a pipe whose reader has gone.
  bool ClosedPipeStdout = false;
  // Standard input is a non-blocking pipe, and Stdin is written into it
  // only after a pause, so that the child's first read finds it empty.
  bool NonBlockingLateStdin = false;
};

// The path of the binary under test, as CTest passes it.
std::string LexiformBinary();

BinaryRun RunBinary(const std::string& binary, const std::vector<std::string>& args,
                    const BinaryOptions& options = {});

// A fresh directory, removed with everything in it at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  const std::string& Dir() const { return dir_; }
  std::vector<std::string> Files() const;
  // The names in any directory, sorted, dot files included.
  static std::vector<std::string> FilesIn(const std::string& dir);

 private:
  std::string dir_;
};

void WriteFile(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace lexiform::testing
