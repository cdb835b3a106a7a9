/*
 * Exercises the pool's slot order, its handles and its iterators. A handle is the slot index
 * shifted left by eight plus the slot's flag byte, so 0x201 is slot 2 with flag byte 1. Creation
 * searches onward from a remembered slot and wraps, which is why the expected indices depend on
 * the order of the calls before them.
 */
#include "base/FixedPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FixedPool, HandsOutSlotOneLastAndThenStaysFull) {
    CFixedPool<int> pool(70);
    EXPECT_EQ(pool.GetHandle(pool.Create()), 0x201);
    for (int slot = 3; slot < 70; ++slot) {
        ASSERT_EQ(pool.GetIndex(pool.Create()), slot);
    }
    // Slots 2 to 69 are taken by now, so the search wraps to slot 1. Slot 0 is never handed out,
    // and a pool of 70 holds 69 records.
    EXPECT_EQ(pool.GetIndex(pool.Create()), 1);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(pool.New(), nullptr);
    }
    pool.Delete(pool.GetAt(69));
    EXPECT_EQ(pool.GetIndex(pool.Create()), 69);
}

TEST(FixedPool, AFreedSlotWaitsForTheWrapAndComesBackClearedUnderANewHandle) {
    CFixedPool<int> pool(4, 16);
    int* first = pool.Create(7);
    const int32_t handle = pool.GetHandle(first);
    EXPECT_EQ(pool.GetFromHandle(handle), first);
    pool.Delete(first);
    EXPECT_EQ(pool.GetFromHandle(handle), nullptr);

    EXPECT_EQ(pool.GetIndex(pool.Create()), 3);
    EXPECT_EQ(pool.GetIndex(pool.Create()), 1);
    ASSERT_EQ(pool.New(), first);
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(pool.GetFromHandle(handle), nullptr);
    EXPECT_EQ(pool.GetHandle(first), handle + 1);

    // The other slots are full, so New can only return this one. With the reuse above that makes
    // 128 in all, and the seven-bit count in the handle is back where it began: a very old handle
    // can match again.
    for (int reuse = 0; reuse < 127; ++reuse) {
        pool.Delete(first);
        pool.New();
    }
    EXPECT_EQ(pool.GetHandle(first), handle);
}

TEST(FixedPool, RejectsWhatIsNotItsOwn) {
    CFixedPool<int> pool(70);
    // 70 is the flag byte of slot 0, and 0x380 that of a free slot.
    for (const int32_t handle : {0, 70, -1, 0x380, 70 << 8, INT32_MAX, INT32_MIN}) {
        EXPECT_EQ(pool.GetFromHandle(handle), nullptr) << handle;
    }
    const int foreign = 0;
    EXPECT_EQ(pool.GetHandle(&foreign), -1);
    EXPECT_EQ(pool.GetHandle(nullptr), -1);

    int* record = pool.Create();
    pool.Delete(&foreign);
    pool.Delete(record);
    // A second delete must not lower the count again.
    pool.Delete(record);
    EXPECT_EQ(pool.CountUsed(), 0);
}

TEST(FixedPool, RestoresARecordUnderItsOldHandle) {
    CFixedPool<int> pool(8);
    void* restored = pool.NewAt(0x533);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(pool.GetFromHandle(0x533), restored);
    // Slot 5 is taken, slot 0 is never given out, and 0x801 names slot 8, one past the end.
    for (const int32_t refused : {0x501, 0x001, 0x801}) {
        EXPECT_EQ(pool.NewAt(refused), nullptr);
    }
}

TEST(FixedPool, ARestoredRecordSendsTheSearchBackToTheFirstFreeSlot) {
    CFixedPool<int> pool(8);
    int* second = pool.Create(2);
    pool.Create(3);
    pool.Create(4);
    pool.Delete(second); // The search would now start at slot 3 and take slot 5.
    ASSERT_NE(pool.NewAt(0x633), nullptr);
    // Slot 1 is the first free one, so the search starts after it.
    EXPECT_EQ(pool.GetIndex(pool.Create(9)), 2);
}

TEST(FixedPool, WalksSkipRecordsDeletedOnTheWay) {
    CFixedPool<int> pool(5);
    for (const int slot : {2, 3, 4, 1}) {
        pool.Create(slot);
    }
    std::vector<int> seen;
    // Slot 3 is freed while the walk stands on slot 4, so the walk must test a slot when it gets
    // there, not earlier.
    for (int* record : pool.Descending()) {
        seen.push_back(*record);
        pool.Delete(pool.GetAt(3));
    }
    for (int* record : pool) {
        seen.push_back(*record);
        pool.Delete(record);
    }
    EXPECT_EQ(seen, (std::vector{4, 2, 1, 1, 2, 4}));
}

} // namespace
