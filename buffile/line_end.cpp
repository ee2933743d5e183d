#include "buffile/file_block.h"

namespace lexiform {

std::uint8_t LineEnd[2] = {DefaultLineEndFirst, DefaultLineEndSecond};

}  // namespace lexiform
