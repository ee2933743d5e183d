// Property checks of the fuzz targets. A broken property aborts, which
// libFuzzer reports as a crash with the input that caused it and which
// fails the corpus replay of the test suite.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                \
  do {                                                                       \
    if (!(condition)) {                                                      \
      std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__,         \
                   __LINE__, #condition);                                    \
      std::abort();                                                          \
    }                                                                        \
  } while (false)
