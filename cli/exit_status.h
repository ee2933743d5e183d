// The exit statuses of every program, in one place.
//
// The companions share three: done; done, but the answer is "no" (a word
// not found, a damaged dictionary, a problem in a list); and trouble (bad
// arguments, a file that cannot be read or written, no memory). A reader
// that closes its end of standard output ends any program quietly, as it
// ends other tools: by SIGPIPE, which a shell shows as 141.
//
// The compiler keeps its own: 0 after a completed run, 1 when a file
// fails, 203 when there is no memory for its blocks, the errno value of a
// failed write to standard output (101 for a full disk), 255 when
// interrupted.
#pragma once

namespace lexiform {

inline constexpr int ExitDone = 0;
inline constexpr int ExitAnswerNo = 1;
inline constexpr int ExitTrouble = 2;
// What a run returns when standard output's reader has gone away; the
// start-up (program_start.h) then ends the process by SIGPIPE, whose status
// in a shell is this number.
inline constexpr int ExitClosedPipe = 128 + 13;

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFatal = 1;
inline constexpr int ExitNoMemory = 203;
inline constexpr int ExitDiskFull = 101;
inline constexpr int ExitInterrupted = 255;

}  // namespace lexiform
