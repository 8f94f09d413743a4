/*
 * Tests assignment between persistent objects, checked casts, class information with its published
 * properties, and the registry that finds classes by name. Small local classes supply the cases:
 * TShape3 and TSquare form a base and a derived property table, which the TClassInfo and TPropInfo
 * tests read, and TPanelish adds text, string lists and references. Properties are looked up
 * through a class's ClassInfo and then applied to an instance. The registry is shared by the whole
 * process, so its test registers within a scope and checks that the name is free before and after.
 */
#include <platform/base/Collection.h>
#include <platform/base/Component.h>
#include <platform/base/Exception.h>
#include <platform/base/Persistent.h>
#include <platform/base/StringList.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// A point that knows how to take a TPoint2 and how to give itself to a TPoint2, so both
// directions of Assign are reached; everything else goes to the base.
class TPoint2 : public TPersistent {
public:
    int X = 0;
    void Assign(const TPersistent& Source) override
    {
        // The pointer form of dynamic_cast gives null for a foreign class, so an unknown source
        // falls through to the base, which in turn asks the source's AssignTo.
        if (auto* p = dynamic_cast<const TPoint2*>(&Source))
            X = p->X;
        else
            TPersistent::Assign(Source);
    }
};

// Overrides AssignTo alone: it can give its value to a TPoint2 but takes nothing itself, so
// assigning a point to a scalar is refused.
class TScalar : public TPersistent {
public:
    int Value = 0;

protected:
    void AssignTo(TPersistent& Dest) const override
    {
        if (auto* p = dynamic_cast<TPoint2*>(&Dest))
            p->X = Value;
        else
            TPersistent::AssignTo(Dest);
    }
};

// Overrides neither direction, so it is refused both as a source and as a destination.
class TOther : public TPersistent {};

TEST(TPersistent, AssignTakesKnownSourcesAsksTheSourceNextAndOtherwiseNamesBothClasses)
{
    TPoint2 point, source;
    source.X = 7;
    point.Assign(source);
    EXPECT_EQ(point.X, 7);
    TScalar scalar;
    scalar.Value = 9;
    point.Assign(scalar); // TPoint2 does not know TScalar, but TScalar knows how to give itself
    EXPECT_EQ(point.X, 9);

    struct Case {
        std::function<void()> Assign;
        const char* Message;
    };
    TOther other;
    // Each case ends in the base by another way: TOther has no AssignTo, TScalar has no Assign,
    // and in the last one TScalar::AssignTo is asked but finds no TPoint2. The message names the
    // source first, then the destination.
    const Case cases[] = {
        {[&] { point.Assign(other); }, "Cannot assign a TOther to a TPoint2"},
        {[&] { scalar.Assign(point); }, "Cannot assign a TPoint2 to a TScalar"},
        {[&] { other.Assign(scalar); }, "Cannot assign a TScalar to a TOther"},
    };
    for (const Case& c : cases) {
        try {
            c.Assign();
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no exception for " << c.Message;
        } catch (const EConvertError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    EXPECT_EQ(point.X, 9); // a refused Assign changes nothing
}

class TBase : public TComponent {
public:
    using TComponent::TComponent;
};
class TDerived : public TBase {
public:
    using TBase::TBase;
};
class TUnrelated : public TComponent {
public:
    using TComponent::TComponent;
};

TEST(As, PassesNullAndInstancesOfTheClassAndRaisesNamingBothClassesOtherwise)
{
    TDerived derived(nullptr);
    TUnrelated unrelated(nullptr);
    TObject* none = nullptr;
    EXPECT_EQ(As<TBase>(none), nullptr);
    // The cast to TObject* hides the static type, so the result depends on the object's class at
    // run time.
    EXPECT_EQ(As<TBase>(static_cast<TObject*>(&derived)), &derived);
    EXPECT_EQ(As<const TDerived>(static_cast<const TObject*>(&derived)), &derived);
    try {
        // TUnrelated and TBase share TComponent as an ancestor, which is not enough: the object
        // must be a TBase or derive from it.
        As<TBase>(static_cast<TObject*>(&unrelated));
        FAIL() << "no exception";
    } catch (const EInvalidCast& e) {
        EXPECT_STREQ(e.what(), "Invalid class typecast: a TUnrelated is not a TBase");
    }
}

// Class information with inherited, added and redeclared properties.
class TShape3 : public TComponent {
public:
    static const TClassInfo ClassInfo;
    // Gives the information of the object's real class even through a base pointer; TSquare
    // overrides it again to name its own table.
    const TClassInfo& ClassType() const override { return ClassInfo; }
    explicit TShape3(TComponent* AOwner) : TComponent(AOwner) {}
    int32_t Width = 10;
    bool Filled = false;
    uint32_t Cells = 0; // an unsigned field
};

class TSquare : public TShape3 {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    using TShape3::TShape3;
    int32_t Side = 1;
};

// The field pointer is given twice, for reading and for writing, and the last argument is the
// default that the stored rule compares with. The second argument links to the parent's table,
// from which Tag is inherited.
const TClassInfo TShape3::ClassInfo =
    MakeClassInfo<TShape3>("TShape3", &TComponent::ClassInfo,
                           {
                               TPublished<TShape3>::Integer("Width", &TShape3::Width, &TShape3::Width, 10),
                               TPublished<TShape3>::Boolean("Filled", &TShape3::Filled, &TShape3::Filled, false),
                               TPublished<TShape3>::Integer("Cells", &TShape3::Cells, &TShape3::Cells, 0),
                           });
// Redeclares Width with another default and no stored rule of its own.
const TClassInfo TSquare::ClassInfo =
    MakeClassInfo<TSquare>("TSquare", &TShape3::ClassInfo,
                           {
                               TPublished<TSquare>::Integer("Side", &TSquare::Side, &TSquare::Side, 1),
                               TPublished<TSquare>::Integer("width", &TSquare::Width, &TSquare::Width, 20),
                           });

// Keeps the order of AllProperties, so the comparisons below check the order as well as the names.
std::vector<std::string> NamesOf(const TClassInfo& info)
{
    std::vector<std::string> names;
    for (const TPropInfo* p : info.AllProperties())
        names.push_back(p->Name);
    return names;
}

TEST(TClassInfo, InheritedPropertiesComeFirstAndARedeclarationKeepsTheirPlace)
{
    EXPECT_EQ(NamesOf(TShape3::ClassInfo), (std::vector<std::string>{"Tag", "Width", "Filled", "Cells"}));
    // TSquare lists Side before width, yet width comes second: it replaces the inherited Width in
    // its place and brings its own spelling, while the new Side goes to the end.
    EXPECT_EQ(NamesOf(TSquare::ClassInfo), (std::vector<std::string>{"Tag", "width", "Filled", "Cells", "Side"}));
    EXPECT_EQ(TSquare::ClassInfo.FindProperty("WIDTH")->DefaultOrdinal, 20);
    // The redeclaration leaves the parent alone: TShape3 still answers 10 where TSquare answers
    // 20.
    EXPECT_EQ(TShape3::ClassInfo.FindProperty("width")->DefaultOrdinal, 10);
    // A property that is not redeclared is the ancestor's own record, so the two pointers are
    // equal.
    EXPECT_EQ(TSquare::ClassInfo.FindProperty("tag"), TComponent::ClassInfo.FindProperty("Tag"));
    EXPECT_EQ(TSquare::ClassInfo.FindProperty("Side2"), nullptr);
    EXPECT_TRUE(TSquare::ClassInfo.InheritsFrom(TComponent::ClassInfo));
    // A class counts as inheriting from itself.
    EXPECT_TRUE(TSquare::ClassInfo.InheritsFrom(TSquare::ClassInfo));
    EXPECT_FALSE(TShape3::ClassInfo.InheritsFrom(TSquare::ClassInfo));
}

class TLine : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
};
const TClassInfo LineInfo = MakeClassInfo<TLine>("TLine", &TPersistent::ClassInfo);
const TClassInfo SquareInfo = MakeClassInfo<TSquare>("TSquare", nullptr);
const TClassInfo PointInfo = MakeClassInfo<TPoint2>("TPoint2", &TPersistent::ClassInfo);

TEST(TClassInfo, VirtualConstructorsFollowTheShapeOfTheClassesConstructor)
{
    // NewComponent is set for a class built from an owner component and NewItem for a collection
    // item. TPoint2 is neither and gets null for both, so a caller has to test the pointer before
    // calling it.
    EXPECT_NE(SquareInfo.NewComponent, nullptr);
    EXPECT_EQ(SquareInfo.NewItem, nullptr);
    EXPECT_EQ(LineInfo.NewComponent, nullptr);
    EXPECT_NE(LineInfo.NewItem, nullptr);
    EXPECT_EQ(PointInfo.NewComponent, nullptr);
    EXPECT_EQ(PointInfo.NewItem, nullptr);
    TComponent owner(nullptr);
    // The new component belongs to owner, which frees it at the end of the test; there must be no
    // delete here.
    TComponent* made = SquareInfo.NewComponent(&owner);
    EXPECT_EQ(made->ClassName(), "TSquare");
    EXPECT_EQ(made->GetOwner(), &owner);
}

TEST(TPropInfo, AccessorsReachFieldsAndTheStoredRuleComparesWithTheDefault)
{
    TSquare square(nullptr);
    const TPropInfo& width = *TSquare::ClassInfo.FindProperty("Width");
    const TPropInfo& filled = *TSquare::ClassInfo.FindProperty("Filled");
    const TPropInfo& cells = *TSquare::ClassInfo.FindProperty("Cells");
    width.SetOrdinal(square, 33);
    EXPECT_EQ(square.Width, 33);
    filled.SetOrdinal(square, 1);
    EXPECT_TRUE(square.Filled);
    cells.SetOrdinal(square, -1); // an unsigned field takes the bit pattern of a 32-bit value
    EXPECT_EQ(square.Cells, 0xFFFFFFFFu);
    // Read back, the value is 4294967295 and not -1: the ordinal is wider than 32 bits and an
    // unsigned field is not sign-extended.
    EXPECT_EQ(cells.GetOrdinal(square), 0xFFFFFFFFll);

    struct Case {
        int32_t Width;
        bool Stored;
    };
    // The default that counts is TSquare's 20. So 20 is not stored, while 10, which is only
    // TShape3's default, is stored, and so is 0.
    for (const Case& c : {Case{20, false}, Case{10, true}, Case{0, true}}) {
        square.Width = c.Width;
        EXPECT_EQ(IsStoredProp(width, square), c.Stored) << c.Width;
    }
}

// A class whose properties have stored rules and object kinds.
class TPanelish : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    using TComponent::TComponent;
    std::string Caption;
    bool Custom = false;
    TStringList Lines;
    TStringList* Optional = nullptr;
    TComponent* Buddy = nullptr;
};

// Caption has no default, so its lambda alone decides whether it is stored. Lines is reached
// through a function returning a reference, Optional through a pointer field that may be null.
const TClassInfo TPanelish::ClassInfo = MakeClassInfo<TPanelish>(
    "TPanelish", &TComponent::ClassInfo,
    {
        TPublished<TPanelish>::String("Caption", &TPanelish::Caption, &TPanelish::Caption, NoDefault,
                                      [](TPanelish& p) { return p.Custom; }),
        TPublished<TPanelish>::Strings("Lines", [](TPanelish& p) -> TStrings& { return p.Lines; }),
        TPublished<TPanelish>::Strings("Optional", &TPanelish::Optional),
        TPublished<TPanelish>::Component("Buddy", &TPanelish::Buddy, &TPanelish::Buddy),
    });

TEST(TPropInfo, StoredRulesObjectsAndReferences)
{
    TPanelish panel(nullptr);
    const TPropInfo& caption = *TPanelish::ClassInfo.FindProperty("Caption");
    const TPropInfo& lines = *TPanelish::ClassInfo.FindProperty("Lines");
    const TPropInfo& optional = *TPanelish::ClassInfo.FindProperty("Optional");
    const TPropInfo& buddy = *TPanelish::ClassInfo.FindProperty("Buddy");
    EXPECT_FALSE(IsStoredProp(caption, panel)); // the rule says no, though there is no default
    panel.Custom = true;
    EXPECT_TRUE(IsStoredProp(caption, panel)); // no default: even the empty text is stored
    // GetStrings hands out the panel's own list, not a copy, so changes through it reach the
    // panel.
    EXPECT_EQ(lines.GetStrings(panel), &panel.Lines);
    EXPECT_TRUE(IsStoredProp(lines, panel));
    // A null list and a null reference have nothing to store; an existing list is stored even when
    // empty, as Lines shows.
    EXPECT_FALSE(IsStoredProp(optional, panel));
    EXPECT_FALSE(IsStoredProp(buddy, panel));
    TComponent other(nullptr);
    buddy.SetReference(panel, &other);
    EXPECT_EQ(panel.Buddy, &other);
    EXPECT_TRUE(IsStoredProp(buddy, panel));
    EXPECT_TRUE(buddy.AcceptsReference(other));
}

TEST(ClassRegistry, FindsByNameIgnoringCaseAndRefusesASecondClassOfATakenName)
{
    EXPECT_EQ(GetClass("TShape3"), nullptr);
    {
        // The registration lasts until the closing brace; after it the name must be unknown again.
        TClassRegistration registration(TShape3::ClassInfo);
        RegisterClass(TShape3::ClassInfo); // again: nothing happens
        EXPECT_EQ(GetClass("tshape3"), &TShape3::ClassInfo);
        EXPECT_EQ(&FindClass("TSHAPE3"), &TShape3::ClassInfo);
        // Same name and same C++ class, but another TClassInfo object: the registry tells classes
        // apart by that object, refuses this one and keeps the first.
        const TClassInfo impostor = MakeClassInfo<TShape3>("TShape3", nullptr);
        EXPECT_THROW(RegisterClass(impostor), EInvalidOperation);
        EXPECT_EQ(GetClass("TShape3"), &TShape3::ClassInfo);
    }
    EXPECT_EQ(GetClass("TShape3"), nullptr);
    try {
        // FindClass raises for an unknown name where GetClass returns null.
        FindClass("TShape3");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_STREQ(e.what(), "Class TShape3 not found");
    }
    UnRegisterClass(TShape3::ClassInfo); // not registered: ignored
}

} // namespace
