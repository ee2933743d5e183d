// The floor of a word-list compile: the least work any compiler of this
// format must do, written as one plain vectorised loop, timed beside
// lexiform by bench/run. It reads the list in 9980-byte pieces, lowers A to
// Z, finds the CR line ends through a bitmap of each piece, takes the
// prefix each line of 1 to 30 bytes shares with the one before it, and
// writes a prefix byte and the rest of the line through a 9980-byte
// buffer. No letter groups, no index, no checks: what it writes is no
// dictionary.
//
// Usage: lexiform_floor LIST OUTPUT
#include <emmintrin.h>
#include <fcntl.h>
#include <cstdint>
#include <cstring>
#include <unistd.h>

enum { kPiece = 9980, kWord = 32, kLongest = 80 };

static uint8_t out[kPiece + kWord];
static size_t outUsed;
static int outFd;

// Room for a record: the prefix byte and a tail of two whole vectors.
static uint8_t *Room(void) {
  if (outUsed + 1 + kWord > kPiece) {
    if (write(outFd, out, outUsed) != (ssize_t)outUsed) _exit(2);
    outUsed = 0;
  }
  return out + outUsed;
}

// Lowers A to Z in place, sixteen bytes at a time.
static void Lower(uint8_t *at, size_t count) {
  const __m128i beforeA = _mm_set1_epi8('A' - 1), afterZ = _mm_set1_epi8('Z' + 1);
  const __m128i offset = _mm_set1_epi8('a' - 'A');
  for (size_t k = 0; k < count; k += 16) {
    __m128i v = _mm_loadu_si128((const __m128i *)(at + k));
    __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, beforeA), _mm_cmpgt_epi8(afterZ, v));
    _mm_storeu_si128((__m128i *)(at + k), _mm_add_epi8(v, _mm_and_si128(upper, offset)));
  }
}

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  int in = open(argv[1], O_RDONLY);
  outFd = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || outFd < 0) return 2;
  // The kept end of the last piece, then the new piece; room for vector
  // reads past either.
  static uint8_t buffer[kLongest + kPiece + 64];
  static uint8_t prev[kWord + 16];
  static uint64_t ends[(kLongest + kPiece + 63) / 64 + 1];
  size_t kept = 0;
  int prevLength = 0;
  for (;;) {
    ssize_t got = read(in, buffer + kept, kPiece);
    if (got <= 0) break;
    size_t have = kept + (size_t)got;
    Lower(buffer + kept, (size_t)got);
    memset(buffer + have, 0, 64);
    memset(ends, 0, sizeof ends);
    const __m128i cr = _mm_set1_epi8('\r');
    for (size_t k = 0; k < have; k += 16) {
      uint32_t bits = (uint32_t)_mm_movemask_epi8(
          _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)(buffer + k)), cr));
      ends[k / 64] |= (uint64_t)bits << (k % 64);
    }
    size_t start = 0;
    for (size_t w = 0; w * 64 < have; ++w) {
      uint64_t bits = ends[w];
      while (bits != 0) {
        size_t end = w * 64 + (size_t)__builtin_ctzll(bits);
        bits &= bits - 1;
        if (end >= have) break;
        const uint8_t *line = buffer + start;
        int length = (int)(end - start);
        start = end + (end + 1 < have && buffer[end + 1] == '\n' ? 2 : 1);
        if (length < 1 || length > 30) continue;
        // The shared prefix, two vectors at most.
        uint32_t same = (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(
            _mm_loadu_si128((const __m128i *)line), _mm_loadu_si128((const __m128i *)prev)));
        same |= (uint32_t)_mm_movemask_epi8(_mm_cmpeq_epi8(
                    _mm_loadu_si128((const __m128i *)(line + 16)),
                    _mm_loadu_si128((const __m128i *)(prev + 16)))) << 16;
        int shortest = length < prevLength ? length : prevLength;
        int prefix = __builtin_ctz(~same | (1u << shortest) | 0x80000000u);
        uint8_t *record = Room();
        record[0] = (uint8_t)prefix;
        _mm_storeu_si128((__m128i *)(record + 1), _mm_loadu_si128((const __m128i *)(line + prefix)));
        _mm_storeu_si128((__m128i *)(record + 17),
                         _mm_loadu_si128((const __m128i *)(line + prefix + 16)));
        outUsed += (size_t)(1 + length - prefix);
        _mm_storeu_si128((__m128i *)prev, _mm_loadu_si128((const __m128i *)line));
        _mm_storeu_si128((__m128i *)(prev + 16), _mm_loadu_si128((const __m128i *)(line + 16)));
        prevLength = length;
      }
    }
    kept = have - start;
    if (kept > kLongest) kept = 0;
    memmove(buffer, buffer + start, kept);
  }
  if (outUsed != 0 && write(outFd, out, outUsed) != (ssize_t)outUsed) return 2;
  return close(outFd) == 0 ? 0 : 2;
}
