// Moving around in a block being read: going back to the start, reading
// backwards, moving back and forward by whole lines, stepping back over a
// line end, skipping past a byte, reading a fixed number of bytes and
// telling the read position. The module also owns SetLineEnd, the one way
// to replace the process-wide LineEnd pair that every line operation of the
// facility follows.
//
// Everything here works on a block opened for reading with BufOpen and
// mixes freely with BufGetChar, BufReadLine and BufSeekRead. It keeps no
// state of its own: the block's header and LineEnd are all there is. Like
// the core it never prints, allocates or ends the process, and every
// operating-system call goes through CurrentOsServices().
//
// The read position is the file offset of the next byte BufGetChar hands
// out. Every operation keeps it equal to the operating system's position
// minus Remaining, which is what BufReadPos reports and what lets forward
// reading resume after a backward step without a gap or a repeated byte.
//
// A line start is the start of the file or the position after a LineEnd[0]
// byte, or after the LineEnd[1] byte directly following it. Line ends are
// counted by their LineEnd[0] byte; a lone LineEnd[1] ends nothing.
//
// Two cases that could reasonably go more than one way are settled here:
//
// - BufSkipLines with Lines 0 runs the step that ends a completed skip as
//   if a line end had just been read: when LineEnd[1] is not 0, the byte at
//   the read position is consumed whatever it is. LinesLeft is 0; the
//   status is 0, or -1 when the end of the file lies at the position
//   reached.
//
// - BufGetPrevChar stepping out of a buffer that starts at an offset S
//   below the capacity (only BufSeekRead makes such a buffer) reloads the
//   buffer from offset 0 with one ordinary refill, and leaves the read
//   position on byte S - 1. The refill may bring bytes at and after S as
//   well; they stay buffered, and Remaining counts them, so the operating
//   system's position (the end of the refill) minus Remaining is S - 1
//   and forward reading goes on from there. So every byte before the read
//   position can be read backwards, wherever BufSeekRead left the buffer.
//   AtEof is then whatever that refill found, as for any refill.
//
// BufRewind sets BufferStart to 0 only once its move to offset 0 has
// succeeded, so that after a failed move a second BufRewind tries the
// move again instead of taking the empty buffer for the start of the file.
//
// One further case is settled here: a read position past the end of the
// file (again only BufSeekRead makes one). Stepping back from it delivers
// the file's last byte, however far past the end the position lay, and
// gives -2 for an empty file.
#pragma once

#include <cstdint>

#include "buffile/file_block.h"

namespace lexiform {

// Goes back to the start of the file. When the buffer holds the start of
// the file no operating-system call is made and its bytes are handed out
// again; otherwise the buffer is dropped and the next read refills from
// offset 0.
Status BufRewind(FileBlock* Block);

// Steps the read position back one byte and delivers that byte, which the
// next BufGetChar hands out again. At the start of the file: -2, with the
// block rewound. Stepping out of the buffer reloads the whole capacity
// that ends where the old buffer began. `Byte` is written only on success.
// A failed move or refill leaves nothing buffered and the read position
// undefined: reposition with BufRewind or BufSeekRead before reading on.
Status BufGetPrevChar(FileBlock* Block, std::uint8_t* Byte);

// Steps back over the line end directly before the read position, leaving
// the read position on its LineEnd[0] byte: 0. -1 when the byte or bytes
// stepped over are no line end; the read position is not restored.
Status BufBackOverLineEnd(FileBlock* Block);

// Moves the read position to the Lines-th line start before it (counting
// only line starts strictly before it, nearest first); -2 at the start of
// the file when there are not that many. Lines 0 moves forward to the
// first line start at or after the read position; -1 when the end of the
// file comes first.
Status BufLinesBack(FileBlock* Block, std::uint32_t Lines);

// Moves the read position forward past Lines - 1 line ends. Lines below 0
// or equal to 1 read nothing. `LinesLeft` is written on every return: 1
// on success, and at the end of the file (-1) Lines minus the lines met,
// an unterminated last line counting as one.
Status BufSkipLines(FileBlock* Block, std::int32_t Lines,
                    std::int32_t* LinesLeft);

// Reads up to `Max` bytes as they are into `Buffer`. `Count` is written on
// every return. A failure after at least one byte is hidden (status 0 with
// the short count) and met again by the next read.
Status BufReadBytes(FileBlock* Block, std::uint8_t* Buffer,
                    std::uint16_t* Count, std::int16_t Max);

// Consumes bytes up to and including the next `Byte`; -1 with the read
// position at the end of the file when there is none.
Status BufSkipPast(FileBlock* Block, std::uint8_t Byte);

// The read position, as two halves; written only on success. For a block
// being written BufTell tells the position instead.
Status BufReadPos(FileBlock* Block, std::uint16_t* Low, std::uint16_t* High);

// Replaces the LineEnd pair at once for every block. A `Second` of 0 makes
// a one-byte line end wherever an operation tests LineEnd[1] against 0.
void SetLineEnd(std::uint8_t First, std::uint8_t Second);

}  // namespace lexiform
