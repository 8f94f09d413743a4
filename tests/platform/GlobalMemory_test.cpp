/*
 * Exercises the global memory calls through the whole life of a block: allocation, counted
 * locking, freeing, and what stale or invented handles get. Sizes of zero and SIZE_MAX mark the
 * two extremes.
 */
#include <platform/base/Exception.h>
#include <platform/base/GlobalMemory.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace platform;

TEST(GlobalMemory, ABlockIsZeroedLockedAndFreed)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 6);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 6u);
    auto* bytes = static_cast<char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\0\0\0\0\0\0", 6), 0);
    std::memcpy(bytes, "hello", 6);
    EXPECT_EQ(GlobalLock(block), bytes) << "the bytes stay where they are while the block lives";
    // The result tells whether the block is still locked: going from two locks to one is true,
    // from one to none false, and a further call is false as well.
    EXPECT_TRUE(GlobalUnlock(block)) << "locked twice, unlocked once";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_FALSE(GlobalUnlock(block)) << "not locked at all";
    EXPECT_STREQ(static_cast<char*>(GlobalLock(block)), "hello");
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, HandlesThatNameNoBlockAreRefused)
{
    HGLOBAL freed = GlobalAlloc(GMEM_FIXED, 4);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    // An equal-sized request right after a free is where an allocator would most likely reuse the
    // address.
    HGLOBAL later = GlobalAlloc(GMEM_FIXED, 4);
    EXPECT_NE(later, freed) << "a handle is never given out twice";
    const HGLOBAL bad[] = {freed, nullptr, reinterpret_cast<HGLOBAL>(uintptr_t{12345})};
    for (HGLOBAL h : bad) {
        EXPECT_EQ(GlobalLock(h), nullptr);
        EXPECT_FALSE(GlobalUnlock(h));
        EXPECT_EQ(GlobalSize(h), 0u);
        // GlobalFree returns null on success and the handle itself on failure.
        EXPECT_EQ(GlobalFree(h), h);
    }
    EXPECT_EQ(GlobalSize(later), 4u);
    GlobalFree(later);
}

TEST(GlobalMemory, AnEmptyBlockHasAnAddressAndAnImpossibleOneRaises)
{
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    EXPECT_EQ(GlobalSize(empty), 0u);
    EXPECT_NE(GlobalLock(empty), nullptr);
    GlobalFree(empty);
    EXPECT_THROW(GlobalAlloc(GMEM_MOVEABLE, SIZE_MAX), EOutOfMemory);
}
