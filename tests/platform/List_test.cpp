/*
 * Checks the order, index rules and errors of TList, which holds untyped pointers. The tests start
 * from the a, b, c that MakeList returns and read the result back by index, so a mistake in
 * shifting items shows as a wrong address. Bad indices must raise EListError and leave the list as
 * it was.
 */
#include <platform/base/Exception.h>
#include <platform/base/List.h>

#include <gtest/gtest.h>

using platform::EListError;
using platform::TList;

namespace {

// The list stores their addresses, so the values of these integers do not matter.
int a, b, c;

TList MakeList() // a, b, c
{
    TList list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    return list;
}

} // namespace

TEST(TList, AddInsertDeleteKeepOrder)
{
    TList list = MakeList();
    EXPECT_EQ(list.GetCount(), 3);
    // The three steps give c a b c, then c a b c a, then c a c a.
    list.Insert(0, &c);
    list.Insert(4, &a); // inserting at Count appends
    list.Delete(2); // removes b
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.Get(0), &c);
    EXPECT_EQ(list.Get(1), &a);
    EXPECT_EQ(list.Get(2), &c);
    EXPECT_EQ(list.Get(3), &a);
    EXPECT_EQ(list.First(), &c);
    EXPECT_EQ(list.Last(), &a);
}

TEST(TList, IndexOfAndRemoveUseFirstOccurrence)
{
    TList list = MakeList();
    list.Add(&a);
    // The pointer to a stands at 0 and 3. Removing the first moves the other to 2, and Remove
    // returns the index it took out, or -1 if the pointer is not in the list.
    EXPECT_EQ(list.IndexOf(&a), 0);
    EXPECT_EQ(list.Remove(&a), 0);
    EXPECT_EQ(list.IndexOf(&a), 2);
    EXPECT_EQ(list.Remove(nullptr), -1);
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(TList, BadIndexRaisesListErrorAndChangesNothing)
{
    TList list = MakeList();
    EXPECT_THROW(list.Get(3), EListError);
    EXPECT_THROW(list.Get(-1), EListError);
    // Positions for reading and changing end at Count - 1, here 2, while Insert also takes Count
    // itself, so it is tried with 5.
    EXPECT_THROW(list.Put(3, &a), EListError);
    EXPECT_THROW(list.Delete(3), EListError);
    EXPECT_THROW(list.Insert(5, &a), EListError);
    EXPECT_THROW(list.Exchange(0, 3), EListError);
    EXPECT_THROW(list.Move(0, 3), EListError);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Get(0), &a);

    TList empty;
    EXPECT_THROW(empty.First(), EListError);
    EXPECT_THROW(empty.Last(), EListError);
    try {
        empty.Get(7);
    } catch (const platform::Exception& e) {
        EXPECT_NE(std::string(e.what()).find('7'), std::string::npos) << "the message names the index";
    }
}

TEST(TList, SetCountExchangeMoveAndClear)
{
    TList list = MakeList();
    list.Exchange(0, 2);
    EXPECT_EQ(list.Get(0), &c);
    list.Move(0, 2); // c b a becomes b a c
    EXPECT_EQ(list.Get(0), &b);
    EXPECT_EQ(list.Get(2), &c);
    // Growing fills the new places with nullptr; shrinking drops the items past the new count.
    list.SetCount(5);
    EXPECT_EQ(list.Get(4), nullptr);
    list.SetCount(1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_THROW(list.SetCount(-1), EListError);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}
