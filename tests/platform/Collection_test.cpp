/*
 * Checks how a collection and its items keep each other informed, by writing notifications and
 * item ends into one log and comparing its lines. TLoggedColumns logs a line for each Update, and
 * a TColumn logs "~" and its name when it is destroyed. Both go to the fixture's log, so the order
 * between updates and frees can be tested too. Tests call Take to drop the lines of their
 * preparation before the step they examine.
 */
#include <platform/base/Collection.h>
#include <platform/base/Exception.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes every Update it receives (the item's label, or "all") and every item's end into a log.
class TLog {
public:
    std::vector<std::string> Lines;
    // Hands the lines over and leaves the log empty, so the next comparison sees only what
    // happened since.
    std::vector<std::string> Take() { return std::exchange(Lines, {}); }
};

class TLoggedColumns;

class TColumn : public TCollectionItem {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    explicit TColumn(TCollection* ACollection);
    ~TColumn() override;
    void Assign(const TPersistent& Source) override
    {
        if (auto* c = dynamic_cast<const TColumn*>(&Source))
            Label = c->Label;
        else
            TCollectionItem::Assign(Source);
    }
    // Without a label the inherited name is used, which for these items is the class name,
    // "TColumn".
    std::string GetDisplayName() const override { return Label.empty() ? TCollectionItem::GetDisplayName() : Label; }
    // Lets a test report a change from outside: false names this item to Update, true reports the
    // whole collection.
    void Touch(bool AllItems) { Changed(AllItems); }
    std::string Label;
};

const TClassInfo TColumn::ClassInfo = MakeClassInfo<TColumn>("TColumn", &TPersistent::ClassInfo);

class TLoggedColumns : public TCollection {
public:
    explicit TLoggedColumns(TLog& ALog) : TCollection(TColumn::ClassInfo), Log(ALog) {}
    // The cast relies on the collection holding TColumn items only, the class it was constructed
    // with.
    TColumn* Column(int32_t i) const { return static_cast<TColumn*>(GetItem(i)); }
    TColumn* AddColumn(const std::string& label)
    {
        auto* c = static_cast<TColumn*>(Add());
        c->Label = label;
        return c;
    }
    TPersistent* GetOwner() const override { return Owner; }
    TPersistent* Owner = nullptr;
    // Held by reference, so the log must outlive the collection.
    TLog& Log;

protected:
    // A null item means that the whole collection changed.
    void Update(TCollectionItem* Item) override
    {
        Log.Lines.push_back(Item ? static_cast<TColumn*>(Item)->GetDisplayName() : "all");
    }
};

// Null outside a running CollectionTest; a column destroyed then logs nothing.
TLog* EndLog = nullptr; // where columns report their end

TColumn::TColumn(TCollection* ACollection) : TCollectionItem(ACollection) {}
TColumn::~TColumn()
{
    // Label is still alive in the destructor's body, so the name can be used here.
    if (EndLog)
        EndLog->Lines.push_back("~" + GetDisplayName());
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override { EndLog = &Log; }
    void TearDown() override { EndLog = nullptr; }
    // A member of the fixture, because collections local to a test still log their items' ends
    // when the test body returns.
    TLog Log;
};

TEST_F(CollectionTest, AddAppendsAndEveryChangeReachesUpdateAtOnce)
{
    TLoggedColumns columns(Log);
    TColumn* a = columns.AddColumn("a");
    TColumn* b = columns.AddColumn("b");
    // Update(all) of an Add runs while the item is being made, before its label is set.
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"all", "all"}));
    EXPECT_EQ(columns.GetCount(), 2);
    EXPECT_EQ(columns.GetItem(1), b);
    EXPECT_EQ(b->GetIndex(), 1);
    EXPECT_EQ(a->GetCollection(), &columns);
    a->Touch(false);
    b->Touch(true);
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"a", "all"}));
}

TEST_F(CollectionTest, ABracketDefersEverythingIntoOneUpdateOfAllAtItsOutermostEnd)
{
    TLoggedColumns columns(Log);
    TColumn* a = columns.AddColumn("a");
    Log.Take();
    struct Case {
        const char* Name;
        // A case that adds "x" and deletes it logs "~x" at once, since only updates wait for the
        // bracket and not the freeing.
        std::function<void()> Inside; // runs inside two nested brackets
        std::vector<std::string> AtInnerEnd, AtOuterEnd;
    };
    const Case cases[] = {
        {"item change", [&] { a->Touch(false); }, {}, {"all"}},
        {"all items", [&] { a->Touch(true); }, {}, {"all"}},
        {"add and delete", [&] { columns.Delete(columns.AddColumn("x")->GetIndex()); }, {"~x"}, {"~x", "all"}},
        {"nothing changed", [] {}, {}, {}},
    };
    for (const Case& c : cases) {
        columns.BeginUpdate();
        columns.BeginUpdate();
        c.Inside();
        columns.EndUpdate();
        // Looks without emptying the log, so the lines expected at the outer end include those
        // already there at the inner end.
        EXPECT_EQ(Log.Lines, c.AtInnerEnd) << c.Name;
        columns.EndUpdate();
        EXPECT_EQ(Log.Take(), c.AtOuterEnd) << c.Name;
    }
    columns.EndUpdate(); // unbalanced: ignored, and later changes still arrive at once
    a->Touch(false);
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"a"}));
}

TEST_F(CollectionTest, IndexOutOfRangeRaisesAListErrorAndChangesNothing)
{
    TLoggedColumns columns(Log);
    columns.AddColumn("a");
    Log.Take();
    // With one item only index 0 is valid; 1 is the first index past the end.
    for (int32_t index : {-1, 1, 1000}) {
        try {
            columns.GetItem(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const EListError& e) {
            EXPECT_EQ(std::string(e.what()), "Collection index out of bounds (" + std::to_string(index) + ")");
        }
        EXPECT_THROW(columns.Delete(index), EListError);
    }
    EXPECT_EQ(columns.GetCount(), 1);
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(CollectionTest, FreeingAnItemTakesItOutAndClearFreesAllWithOneUpdate)
{
    TLoggedColumns columns(Log);
    TColumn* a = columns.AddColumn("a");
    columns.AddColumn("b");
    columns.AddColumn("c");
    Log.Take();
    // An item deleted directly takes itself out of its collection first, so no dangling pointer
    // stays behind and "b" moves to index 0.
    delete a;
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"~a", "all"}));
    EXPECT_EQ(columns.Column(0)->Label, "b");
    columns.Clear();
    // Items are freed from the last to the first, and the single update follows when all are gone.
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"~c", "~b", "all"}));
    EXPECT_EQ(columns.GetCount(), 0);
    columns.Clear(); // empty: nothing changes, nothing is told
    EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(CollectionTest, TheCollectionsEndFreesItsItemsWithoutUpdates)
{
    {
        TLoggedColumns columns(Log);
        columns.AddColumn("a");
        columns.AddColumn("b");
        Log.Take();
    }
    // The same backward order as in Clear, but no "all" line.
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"~b", "~a"}));
}

TEST_F(CollectionTest, AnItemWithoutCollectionJoinsOneLaterAndMovesWithinIt)
{
    TLoggedColumns first(Log), second(Log);
    first.AddColumn("a");
    first.AddColumn("b");
    auto loose = std::make_unique<TColumn>(nullptr);
    loose->Label = "loose";
    EXPECT_EQ(loose->GetCollection(), nullptr);
    EXPECT_EQ(loose->GetIndex(), -1);
    EXPECT_EQ(loose->GetOwner(), nullptr);
    loose->Touch(false); // no collection to tell
    Log.Take();
    // Ownership must leave the unique_ptr before the item joins, as the collection frees its items
    // itself.
    TColumn* item = loose.release();
    item->SetCollection(&first);
    EXPECT_EQ(item->GetIndex(), 2);
    EXPECT_EQ(item->GetOwner(), &first);
    // Indexes are clamped to the valid range: with three items, -5 becomes 0 and 99 becomes 2.
    item->SetIndex(-5);
    EXPECT_EQ(first.Column(0), item);
    item->SetIndex(99);
    EXPECT_EQ(item->GetIndex(), 2);
    item->SetCollection(&second);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(second.Column(0), item);
    // One update for joining, one for each of the two moves, and two for changing collection, as
    // the one left and the one joined both change.
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"all", "all", "all", "all", "all"}));
}

TEST_F(CollectionTest, AssignCopiesTheItemsAndRefusesOtherClasses)
{
    TLoggedColumns source(Log), copy(Log);
    source.AddColumn("a");
    source.AddColumn("b");
    copy.AddColumn("old");
    Log.Take();
    copy.Assign(source);
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.Column(1)->Label, "b");
    // Two items are copied, yet the old item's end is followed by one update only.
    EXPECT_EQ(Log.Take(), (std::vector<std::string>{"~old", "all"}));
    copy.SetItem(0, *source.Column(1));
    EXPECT_EQ(copy.Column(0)->Label, "b");
    // A column is persistent but no collection, so there is nothing to copy items from.
    TColumn stranger(nullptr);
    EXPECT_THROW(copy.Assign(stranger), EConvertError);
    EXPECT_EQ(copy.GetCount(), 2);
}

TEST_F(CollectionTest, DisplayNameOwnerAndItemClass)
{
    TLoggedColumns columns(Log);
    TColumn* c = columns.AddColumn("");
    EXPECT_EQ(c->GetDisplayName(), "TColumn");
    c->Label = "Title";
    EXPECT_EQ(c->GetDisplayName(), "Title");
    EXPECT_EQ(columns.GetOwner(), nullptr);
    TColumn holder(nullptr);
    columns.Owner = &holder;
    EXPECT_EQ(columns.GetOwner(), &holder);
    EXPECT_EQ(&columns.GetItemClass(), &TColumn::ClassInfo);
    // A collection can only be made for a class of items, and TPersistent is not one.
    EXPECT_THROW(TCollection{TPersistent::ClassInfo}, EInvalidOperation);
}

} // namespace
