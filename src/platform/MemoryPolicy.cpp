#include "platform/MemoryPolicy.h"

#include <cstdlib>  // defines __GLIBC__ on that C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nk {

namespace {

// Blocks from this size up get pages of their own. Pictures and textures are far larger;
// the many small blocks of scenes and text stay in the heaps.
constexpr int kOwnPagesFromBytes = 1 << 20;

}  // namespace

void ReturnLargeBlocksToSystem() {
#if defined(__GLIBC__)
    // Setting the limit also stops the allocator from moving it.
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFromBytes);
#endif
}

}  // namespace nk
