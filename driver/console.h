// The compiler's console output: the banner, usage and message lines, the
// running count that overwrites itself, the closing count, and the one-line
// run-time error report. Lines end in CR LF.
//
// The running count is shown at a human rate rather than at every display:
// displays are collected, byte for byte as they would have been written,
// and go out in one write once ProgressIntervalNanoseconds have passed
// since the last console write, before any other line, and at the end. Standard output
// thus receives exactly the bytes it would receive display by display, in
// a handful of writes. A failure of standard output is then found at the
// write that carries the collected displays, a little after the display
// that met it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/process_io.h"
#include "compiler/word_progress.h"

namespace lexiform {

inline constexpr char BannerText[] =
    "LEXIFORM dictionary compiler, Copyright (C) 2026 the LEXIFORM developers";
inline constexpr char UsageText[] = "USAGE:  LEXIFORM text_file dictionary_file";
inline constexpr char CouldNotOpenMessage[] = "Could not open ";
inline constexpr char CouldNotReadMessage[] = "Could not read ";
inline constexpr char CouldNotWriteMessage[] = "Could not write ";
inline constexpr char ClosingSuffix[] = " words.";
inline constexpr char ConsoleLineEnd[] = "\r\n";
// Width of the count on the console. A progress display is followed by as
// many backspaces as it has characters: CountWidth, or the digits of a
// longer count.
inline constexpr int CountWidth = 6;

// Least time between two console writes while displays are collected.
inline constexpr std::uint64_t ProgressIntervalNanoseconds = 50'000'000;
// Bytes of displays held at most; a full hold is written at once. About
// ten thousand displays, so a fast run is written in a few pieces.
inline constexpr std::size_t ProgressHoldBytes = 128 * 1024;


class Console final : public WordProgress {
 public:
  explicit Console(ProcessIo& io);
  // Writes what is still held, so that no display is lost whichever way
  // the run ends.
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Each returns false once standard output has failed; ExitStatus() then
  // tells the status to end with, after the run-time error report. A line
  // goes out at once, after the displays collected before it.
  bool Line(std::string_view text);
  bool Line(std::string_view text, std::string_view more);
  // Collects one display; writes the collection when its time has come.
  bool Progress(std::int32_t count) override;
  bool Closing(std::int32_t count);

  // Reports that the blocks' memory could not be had.
  int NoMemory();
  int ExitStatus() const { return exitStatus_; }

 private:
  // Appends to the held bytes, writing them first when they would not fit.
  bool Hold(const char* bytes, std::size_t count);
  // Writes the held bytes, if any, and notes the time.
  bool WriteHeld();
  bool Send(const char* bytes, std::size_t count);
  void Report(int status, std::string_view what);

  ProcessIo& io_;
  int exitStatus_ = 0;
  std::uint64_t lastWrite_ = 0;
  std::size_t held_ = 0;
  char hold_[ProgressHoldBytes];
};

}  // namespace lexiform
