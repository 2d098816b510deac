// Bytes the program holds on the heap right now, for memory soaks: growth in this figure is
// the program keeping more, where resident memory also moves with the allocator's own
// bookkeeping (under AddressSanitizer: quarantine, shadow pages, stored call stacks).
#pragma once

#include <cstdint>

namespace bl {

// Under AddressSanitizer, the bytes its allocator has handed out and not had back; otherwise
// glibc's in-use total (small blocks and mapped ones).
std::uint64_t heapBytesInUse();

// The process's resident memory in kilobytes, read at the moment of the call (0 when the
// system does not say).
std::uint64_t residentKilobytes();

}  // namespace bl
