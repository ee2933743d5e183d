// Taking a file that is already open into a FileBlock.
//
// For callers that create a file by other means than BufOpen (a new file
// of a unique name, say) and want it written through a block: the block is
// set up exactly as BufOpen with the same mode would set it up, with the
// given handle, and no operating-system call is made.
#pragma once

#include <cstdint>

#include "buffile/file_block.h"

namespace lexiform {

void BufAttach(OsHandle Handle, std::uint8_t Mode, FileBlock* Block,
               std::uint16_t BlockSize);

}  // namespace lexiform
