// The steps of a compile around its per-word loop, in the order every
// caller takes them (the compiler, which shows them on its console, and
// the library, which reports them as codes): the zero header and the seed
// record, the loop over the list's words, and the finished index written
// over the header. Each works on the driver's state and reports the
// status of the step that failed; what to say of it is the caller's.
#pragma once

#include "buffile/status.h"
#include "compiler/compile_loop.h"
#include "compiler/driver_state.h"
#include "dictionary/writer/pair_index.h"

namespace lexiform {

// The 2704 zero bytes of the header, then the record of the seed word "a",
// noted in the index. 0, or the status of the write or tell that failed.
Status WriteHeaderAndSeed(DriverState& State, IndexBuilder& Builder);

// The loop over the rest of the list, from the state and back into it;
// `Loop` is left as the loop ended it, for what it saw of the list.
LoopStop CompileListWords(DriverState& State, IndexBuilder& Builder, WordProgress& Progress,
                          WordLoop& Loop);

// After the list's last word: the list closed, the index completed and
// written over the header, the dictionary's block written out (not closed:
// its target syncs it and puts it in place). 0, or the failed status,
// which State.Status holds too.
Status FinishDictionary(DriverState& State, IndexBuilder& Builder);

}  // namespace lexiform
