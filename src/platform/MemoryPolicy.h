#pragma once

namespace nk {

/// Makes the C library hand every large block (a decoded picture, a texture's storage in a
/// software GL driver) straight back to the system when it is freed. Left to itself the
/// allocator raises that limit once such a block is freed and then serves the next ones from
/// its heaps, where the holes they leave stay resident: the game grew by megabytes with each
/// level entered and left though it held no more than before. Call once, before any thread starts.
void ReturnLargeBlocksToSystem();

}  // namespace nk
