/*
 * Keeps the shared line-end pair; changing it affects even bytes already buffered but unread.
 */
#include "buffile/buf_navigation.h"
#include "buffile/file_block.h"

namespace lexiform {

std::uint8_t LineEnd[2] = {DefaultLineEndFirst, DefaultLineEndSecond};

void SetLineEnd(std::uint8_t First, std::uint8_t Second) {
  LineEnd[0] = First;
  LineEnd[1] = Second;
}

}  // namespace lexiform
