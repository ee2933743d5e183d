// What an interrupt does to the files a program is in the middle of
// replacing: SIGINT, SIGTERM and SIGHUP (Ctrl-C, `kill`, `timeout`, a
// closed terminal) remove every new file that has not taken its name's
// place yet, then end the process by the same signal with its default
// action, so that the exit status tells the signal. A program may give
// SIGINT an exit status of its own instead.
//
// The handler only removes names relative to directories held open
// (unlinkat, async-signal-safe), so it works whatever the names' paths
// have come to mean. Holding interrupts costs no call: the flags live in
// the process's memory, and a signal that comes while they are held acts
// when they are released.
#pragma once

#include <cstddef>

#include "buffile/os_services.h"

namespace lexiform {

// SIGINT ends the process by the signal, as SIGTERM and SIGHUP do.
inline constexpr int InterruptEndsBySignal = -1;

// Installs the handler; each program calls it once at start-up.
// `interruptExit` is the exit status SIGINT ends the process with, or
// InterruptEndsBySignal.
void InstallInterruptCleaner(int interruptExit = InterruptEndsBySignal);

// Room for one noted name, its NUL included.
inline constexpr std::size_t NotedNameRoom = 32;
// Files noted at once.
inline constexpr int NotedFileSlots = 4;

// Notes `name` (shorter than NotedNameRoom) in `directory` for the
// handler to remove; the slot it took, or -1 when every slot is taken or
// the name too long. Call with interrupts held.
int NoteFileToRemove(OsHandle directory, const char* name);
// The file is no longer the handler's to remove.
void ForgetFileToRemove(int slot);

// While held (the holds nest), a signal waits; it acts at the last release.
void HoldInterrupts();
void ReleaseInterrupts();

// For tests: whether interrupts are held, and how many files are noted.
bool InterruptsAreHeld();
std::size_t NotedFileCount();

}  // namespace lexiform
