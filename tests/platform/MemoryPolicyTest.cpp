#include "platform/MemoryPolicy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NELKA_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NELKA_OWN_ALLOCATOR 1
#endif
#endif

namespace nk {
namespace {

#if defined(__GLIBC__) && !defined(NELKA_OWN_ALLOCATOR)

size_t MappedBytes() {
    return mallinfo2().hblkhd;
}

// A backdrop's texture is freed and the next level's, a little smaller, made: each must get
// pages of its own and give them back, or the freed ones linger in the heap as the game runs.
// Each block is larger than all the heap's free space, which would otherwise serve it.
TEST(MemoryPolicyTest, LargeBlocksGoBackToTheSystemWhenFreed) {
    ReturnLargeBlocksToSystem();
    const size_t before = MappedBytes();
    for (size_t megabytes : {16, 12, 4, 2}) {
        SCOPED_TRACE(megabytes);
        const size_t bytes = mallinfo2().fordblks + (megabytes << 20);
        auto block = std::make_unique_for_overwrite<unsigned char[]>(bytes);
        std::memset(block.get(), 1, bytes);
        asm volatile("" : : "r"(block.get()) : "memory");  // the block must really exist
        EXPECT_GE(MappedBytes(), before + bytes);
        block.reset();
        EXPECT_EQ(MappedBytes(), before);
    }
}

#else

TEST(MemoryPolicyTest, LargeBlocksGoBackToTheSystemWhenFreed) {
    GTEST_SKIP() << "only the GNU C library's own allocator is tuned";
}

#endif

}  // namespace
}  // namespace nk
