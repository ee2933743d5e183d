// Status values shared by every operation of the buffered file facility.
//
// A status is a signed 16-bit value: 0 for success, a few small negative
// values and one positive value of the facility's own, and otherwise the
// error code (an errno value) of the operating-system service that failed,
// passed on unchanged.
#pragma once

#include <cstdint>

namespace lexiform {

using Status = std::int16_t;

// Nothing more to hand out: the end of the file was reached.
inline constexpr Status BufStatusEof = -1;
// The start of the file was reached while stepping back.
inline constexpr Status BufStatusBof = -2;
// The write service took fewer bytes than it was given (a full disk).
// errno values on this platform stay far below it, so it cannot be
// mistaken for one.
inline constexpr Status BufStatusShortWrite = 241;

}  // namespace lexiform
