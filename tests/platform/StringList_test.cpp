/*
 * Exercises a string list through its public calls: order and duplicates while unsorted, the three
 * duplicate rules while sorted, sorting of existing entries together with their objects, and
 * splitting and joining of text. Each test builds its own lists, so no state passes between them.
 * Contents copies a list into a vector, so one comparison covers count, order and spelling.
 */
#include <platform/base/Exception.h>
#include <platform/base/StringList.h>

#include <gtest/gtest.h>

using platform::EListError;
using platform::TStringList;

namespace {

std::vector<std::string> Contents(const TStringList& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(list.Get(i));
    return out;
}

} // namespace

TEST(TStringList, UnsortedKeepsOrderAndDuplicates)
{
    TStringList list;
    EXPECT_EQ(list.Add("b"), 0);
    EXPECT_EQ(list.Add("a"), 1);
    EXPECT_EQ(list.Add("b"), 2);
    // The list goes from b, a, b to b, c, a, b, and Delete(0) then takes only the first b.
    list.Insert(1, "c");
    list.Delete(0);
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(list.IndexOf("B"), 2) << "look-up ignores case by default";
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("B"), -1);
    EXPECT_THROW(list.Get(3), EListError);
    EXPECT_THROW(list.Insert(4, "x"), EListError);
}

TEST(TStringList, SortedAddFollowsDuplicatesRule)
{
    struct Case {
        platform::TDuplicates rule;
        std::vector<std::string> expected;
        bool raises;
    };
    const Case cases[] = {
        {platform::dupIgnore, {"alpha", "Beta", "gamma"}, false},
        {platform::dupAccept, {"alpha", "Beta", "beta", "gamma"}, false}, // after its equals
        {platform::dupError, {"alpha", "Beta", "gamma"}, true},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetSorted(true);
        list.Duplicates = c.rule;
        list.Add("gamma");
        list.Add("Beta");
        list.Add("alpha");
        if (c.raises)
            EXPECT_THROW(list.Add("beta"), EListError);
        else
            list.Add("beta");
        EXPECT_EQ(Contents(list), c.expected) << "rule " << int(c.rule);
        int32_t index = -1;
        EXPECT_TRUE(list.Find("BETA", index));
        EXPECT_EQ(index, 1);
        // A failed Find still sets index to where the string would go: delta belongs after every
        // beta and before gamma, so 2 with three entries and 3 with four.
        EXPECT_FALSE(list.Find("delta", index));
        EXPECT_EQ(index, c.expected.size() == 4 ? 3 : 2) << "insertion place";
        EXPECT_THROW(list.Insert(0, "x"), EListError) << "a sorted list has no free insert";
    }
}

TEST(TStringList, SwitchingSortedOnSortsAndObjectsFollow)
{
    int one = 1, two = 2;
    TStringList list;
    list.AddObject("zeta", &one);
    list.AddObject("eta", &two);
    list.SetSorted(true);
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"eta", "zeta"}));
    EXPECT_EQ(list.GetObject(0), &two);
    EXPECT_EQ(list.GetObject(1), &one);
}

TEST(TStringList, TextRoundTripAcceptsEveryLineEnd)
{
    TStringList list;
    list.SetText("one\r\ntwo\nthree\rfour\n\nsix");
    EXPECT_EQ(Contents(list), (std::vector<std::string>{"one", "two", "three", "four", "", "six"}));
    // The last line had no line end, yet GetText gives it one.
    EXPECT_EQ(list.GetText(), "one\ntwo\nthree\nfour\n\nsix\n");
    TStringList copy;
    // Assign has to replace this entry, not append to it.
    copy.Add("stale");
    copy.Assign(list);
    EXPECT_EQ(Contents(copy), Contents(list));
}
