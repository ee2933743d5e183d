// The compiler's console output: the banner, usage and message lines, the
// running count that overwrites itself, the closing count, and the one-line
// run-time error report. Lines end in CR LF. Each piece leaves in one write,
// so the running count shows at once.
#pragma once

#include <cstdint>
#include <string_view>

#include "driver/driver_io.h"

namespace lexiform {

inline constexpr char BannerText[] =
    "LEXIFORM dictionary compiler, Copyright (C) 2026 the LEXIFORM developers";
inline constexpr char UsageText[] = "USAGE:  LEXIFORM text_file dictionary_file";
inline constexpr char CouldNotOpenMessage[] = "Could not open ";
inline constexpr char CouldNotReadMessage[] = "Could not read ";
inline constexpr char CouldNotWriteMessage[] = "Could not write ";
inline constexpr char ClosingSuffix[] = " words.";
inline constexpr char ConsoleLineEnd[] = "\r\n";
// Width of the count on the console, and backspaces after a display.
inline constexpr int CountWidth = 6;

// Exit statuses of the run.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFatal = 1;
inline constexpr int ExitNoMemory = 203;
inline constexpr int ExitDiskFull = 101;
inline constexpr int ExitInterrupted = 255;

class Console {
 public:
  explicit Console(DriverIo& io) : io_(io) {}

  // Each returns false once standard output has failed; ExitStatus() then
  // tells the status to end with, after the run-time error report.
  bool Line(std::string_view text);
  bool Line(std::string_view text, std::string_view more);
  bool Progress(std::int32_t count);
  bool Closing(std::int32_t count);

  // Reports that the blocks' memory could not be had.
  int NoMemory();
  int ExitStatus() const { return exitStatus_; }

 private:
  bool Send(const char* bytes, std::size_t count);
  void Report(int status, std::string_view what);

  DriverIo& io_;
  int exitStatus_ = 0;
};

}  // namespace lexiform
