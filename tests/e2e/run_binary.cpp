/*
 * Runs a program as a child process and captures its output, error text and exit status, with
 * helpers for scratch directories and whole-file reads and writes. RunBinary makes the pipes,
 * forks, and lets the child arrange its own descriptors and limits before exec. The parent then
 * writes all of the input, drains both output pipes through one poll loop until each ends, and
 * reaps the child last. TempDir owns a directory for as long as the object lives.
 */
#include "tests/e2e/run_binary.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lexiform::testing {

namespace fs = std::filesystem;

std::string LexiformBinary() {
  const char* path = std::getenv("LEXIFORM_BINARY");
  if (path == nullptr) throw std::runtime_error("LEXIFORM_BINARY is not set");
  return path;
}

namespace {

// The smallest pipe the system makes: one page.
constexpr int kSmallPipe = 4096;
// How long a late standard input keeps the child waiting.
constexpr useconds_t kLateInputMicroseconds = 200000;

// Makes one read of at most 4096 bytes. End of file and a failed read both append nothing, which
// RunBinary takes as the end of that stream.
void Drain(int fd, std::string& into, std::size_t most) {
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, most));
  if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
}

}  // namespace

BinaryRun RunBinary(const std::string& binary, const std::vector<std::string>& args,
                    const BinaryOptions& options) {
  int out[2], err[2], in[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0 || ::pipe(in) != 0) {
    throw std::runtime_error("pipe failed");
  }
  if (options.NonBlockingSlowStdout) ::fcntl(out[1], F_SETPIPE_SZ, kSmallPipe);
  rlimit limit{};
  if (options.FileSizeLimit) limit.rlim_cur = limit.rlim_max = *options.FileSizeLimit;
  // The pointers borrow from `binary` and `args`, which outlive the exec; execv needs the closing
  // null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    if (options.Stdin) {
      ::dup2(in[0], STDIN_FILENO);
    } else if (options.StdinPath) {
      int file = ::open(options.StdinPath->c_str(), O_RDONLY);
      ::dup2(file, STDIN_FILENO);
    } else {
      int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, STDIN_FILENO);
    }
    if (options.ClosedPipeStdout) {
      // The reading end is gone before exec, so the program's first write already meets a broken
      // pipe.
      int gone[2];
      if (::pipe(gone) == 0) {
        ::dup2(gone[1], STDOUT_FILENO);
        ::close(gone[0]);
        ::close(gone[1]);
      }
    } else if (options.StdoutPath) {
      int fd = ::open(options.StdoutPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(fd, STDOUT_FILENO);
    } else {
      ::dup2(out[1], STDOUT_FILENO);
    }
    ::dup2(err[1], STDERR_FILENO);
    // If the child kept in[1], it would hold its own input open and never see the end of it.
    for (int fd : {out[0], out[1], err[0], err[1], in[0], in[1]}) ::close(fd);
    if (options.NonBlockingSlowStdout) {
      ::fcntl(STDOUT_FILENO, F_SETFL, ::fcntl(STDOUT_FILENO, F_GETFL) | O_NONBLOCK);
    }
    if (options.NonBlockingLateStdin) {
      ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    }
    // Closing comes after every dup2, so 0, 1 and 2 are really free at exec and the program's next
    // open takes the lowest of them.
    if (options.ClosedStdin) ::close(STDIN_FILENO);
    if (options.ClosedStdout) ::close(STDOUT_FILENO);
    if (options.ClosedStderr) ::close(STDERR_FILENO);
    if (options.FileSizeLimit) ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  ::close(in[0]);
  if (options.Stdin) {
    // The child reads the list while we write it; small lists fit the pipe.
    const std::string& text = *options.Stdin;
    if (options.NonBlockingLateStdin) ::usleep(kLateInputMicroseconds);
    // A program may end without reading its input (a refusal told first):
    // the write then fails with EPIPE instead of ending the test.
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    std::size_t done = 0;
    while (done < text.size()) {
      // A pipe may take only part of the text; `done` marks where the next write resumes.
      ssize_t n = ::write(in[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::sigaction(SIGPIPE, &before, nullptr);
  }
  ::close(in[1]);

  BinaryRun run;
  bool told = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) break;
    for (pollfd& p : fds) {
      // A pipe that is empty with its writers gone may report POLLHUP without POLLIN, so both lead
      // to a read.
      if (p.fd < 0 || (p.revents & (POLLIN | POLLHUP)) == 0) continue;
      const bool slow = p.fd == out[0] && options.NonBlockingSlowStdout;
      if (slow) ::usleep(1000);
      std::string& into = p.fd == out[0] ? run.Out : run.Err;
      std::size_t before = into.size();
      Drain(p.fd, into, slow ? options.SlowReadBytes : SIZE_MAX);
      if (into.size() == before) {
        ::close(p.fd);
        // poll skips negative descriptors, so the other stream can go on alone.
        p.fd = -1;
        --open;
      }
    }
    // Called once at most, from inside the loop: nothing is drained until it returns. The child
    // isn't reaped yet, so `pid` is still valid to signal.
    if (!told && !run.Out.empty() && options.OnFirstOutput) {
      told = true;
      options.OnFirstOutput(pid);
    }
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Follows the shell's convention: death by SIGPIPE (13) gives 141. A failed exec shows as 127.
  run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TempDir::TempDir() {
  char pattern[] = "/tmp/lexiform-e2e-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

std::vector<std::string> TempDir::Files() const { return FilesIn(dir_); }

std::vector<std::string> TempDir::FilesIn(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    out.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(out.begin(), out.end());
  return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives nullopt, an empty one an empty string, so tests can tell them
// apart.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

}  // namespace lexiform::testing
