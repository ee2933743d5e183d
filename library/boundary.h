// What every call of the C interface does at its edge: no exception passes
// it, errno values of the file seam become the interface's codes, and a
// failure's reason reaches the caller's buffer.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <string_view>

#include "buffile/status.h"
#include "lexiform.h"

namespace lexiform::library {

// Runs `body`, which returns the call's result; an exception out of it
// becomes a code: memory that could not be had LEXIFORM_ENOMEM, anything
// else LEXIFORM_EINTERNAL.
template <class Body>
int Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return LEXIFORM_ENOMEM;
  } catch (const std::length_error&) {
    return LEXIFORM_ENOMEM;
  } catch (...) {
    return LEXIFORM_EINTERNAL;
  }
}

// `fallback` for a failed call of the file seam, except that a lack of
// memory is reported as that.
int CodeOfStatus(Status status, int fallback);

// Copies `text` into the caller's buffer, cut to `size` with its NUL; a
// null buffer or a size of 0 takes nothing.
void CopyReason(std::string_view text, char* reason, std::size_t size) noexcept;

// The text of a failed call of the file seam, as the programs give it.
const char* TextOfStatus(Status status);

}  // namespace lexiform::library
