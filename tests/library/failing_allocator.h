// Memory that runs out on demand: while armed, the n-th allocation through
// operator new fails (std::bad_alloc, or nullptr for the nothrow forms),
// so that a test can sweep every allocation a call makes.
#pragma once

#include <cstddef>

namespace lexiform::testing {

// Allocations counted from 1 after the call; 0 disarms.
void FailAllocation(std::size_t n);
// Allocations made since the last FailAllocation.
std::size_t AllocationsMade();

}  // namespace lexiform::testing
