#include "buffile/interrupt_cleanup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace lexiform {

namespace {

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kNoDirectory = -1;
// The exit status of a process ended by a signal, where raising it again
// did not end the process.
constexpr int kSignalExitBase = 128;

struct NotedFile {
  std::atomic<int> Directory{kNoDirectory};
  char Name[NotedNameRoom] = {};
};
static_assert(std::atomic<int>::is_always_lock_free);

NotedFile g_noted[NotedFileSlots];
std::atomic<int> g_holds{0};
std::atomic<int> g_pendingSignal{0};
int g_interruptExit = InterruptEndsBySignal;

void RemoveNotedFiles() {
  for (NotedFile& file : g_noted) {
    const int directory = file.Directory.exchange(kNoDirectory);
    if (directory != kNoDirectory) ::unlinkat(directory, file.Name, 0);
  }
}

[[noreturn]] void EndBy(int signal) {
  RemoveNotedFiles();
  if (signal == SIGINT && g_interruptExit != InterruptEndsBySignal) ::_exit(g_interruptExit);
  // The default action, with the signal no longer blocked by its handler.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  ::sigemptyset(&defaultAction.sa_mask);
  ::sigaction(signal, &defaultAction, nullptr);
  sigset_t only;
  ::sigemptyset(&only);
  ::sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  ::_exit(kSignalExitBase + signal);
}

extern "C" void OnCleanedSignal(int signal) {
  if (g_holds.load() > 0) {
    g_pendingSignal.store(signal);
    return;
  }
  EndBy(signal);
}

}  // namespace

void InstallInterruptCleaner(int interruptExit) {
  g_interruptExit = interruptExit;
  struct sigaction action {};
  action.sa_handler = OnCleanedSignal;
  ::sigemptyset(&action.sa_mask);
  // One signal's cleaning is not cut short by another's.
  for (int signal : kCleanedSignals) ::sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (int signal : kCleanedSignals) {
    // A signal the parent set to be ignored (nohup) stays ignored: it is
    // put back, which costs a call only where it was so.
    struct sigaction old {};
    if (::sigaction(signal, &action, &old) == 0 && old.sa_handler == SIG_IGN) {
      ::sigaction(signal, &old, nullptr);
    }
  }
}

int NoteFileToRemove(OsHandle directory, const char* name) {
  const std::size_t length = std::strlen(name);
  if (length >= NotedNameRoom) return -1;
  for (int slot = 0; slot < NotedFileSlots; ++slot) {
    NotedFile& file = g_noted[slot];
    if (file.Directory.load() != kNoDirectory) continue;
    std::memcpy(file.Name, name, length + 1);
    file.Directory.store(directory);
    return slot;
  }
  return -1;
}

void ForgetFileToRemove(int slot) {
  if (slot >= 0 && slot < NotedFileSlots) g_noted[slot].Directory.store(kNoDirectory);
}

void HoldInterrupts() { g_holds.fetch_add(1); }

void ReleaseInterrupts() {
  if (g_holds.fetch_sub(1) != 1) return;
  if (const int signal = g_pendingSignal.exchange(0); signal != 0) EndBy(signal);
}

bool InterruptsAreHeld() { return g_holds.load() > 0; }

std::size_t NotedFileCount() {
  std::size_t count = 0;
  for (const NotedFile& file : g_noted) count += file.Directory.load() != kNoDirectory ? 1 : 0;
  return count;
}

}  // namespace lexiform
