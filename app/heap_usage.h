// Bytes the program holds on the heap right now, for memory soaks: growth in this figure is
// the program keeping more, where resident memory also moves with the allocator's own
// bookkeeping (under AddressSanitizer: quarantine, shadow pages, stored call stacks).
#pragma once

#include <cstdint>

namespace bl {

// Under AddressSanitizer, the bytes its allocator has handed out and not had back; otherwise
// glibc's in-use total (small blocks and mapped ones).
std::uint64_t heapBytesInUse();

// The process's resident memory in kilobytes, read at the moment of the call (zeros when the
// system does not say). `anonymousKb` leaves out pages of mapped files (the program and its
// libraries), which the system drops and reads again as it likes.
struct Resident {
    std::uint64_t totalKb = 0, anonymousKb = 0;
};
Resident residentNow();

}  // namespace bl
