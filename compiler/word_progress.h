// What the compile loop tells while it runs: the count of words compiled,
// every ProgressEvery counted words. The compiler's console shows it; a
// caller of the loop outside the program takes it some other way. False
// stops the loop (LoopStop::ConsoleFailed).
#pragma once

#include <cstdint>

namespace lexiform {

class WordProgress {
 public:
  virtual bool Progress(std::int32_t count) = 0;

 protected:
  ~WordProgress() = default;
};

}  // namespace lexiform
