#pragma once
// How the process asks the C library for memory. Pictures come and go in buffers of a megabyte
// or two (render targets read back, hit-test pictures, decoded files); left to itself, glibc
// raises its threshold for giving such buffers their own pages each time one is freed, after
// which they are carved from the heap and the heap keeps the high-water mark for good.

namespace host {

// Gives every buffer of 256 KB or more pages of its own, returned when it is freed. Called once
// at start-up, before anything large is allocated.
void tuneAllocatorForPictures();

} // namespace host
