/*
 * Checks ownership, removal notices, name lookup and state flags of TComponent through a subclass
 * that writes what it hears into a vector. The vector belongs to the test and is held by
 * reference, so it is declared before the components and outlives them. Where a test compares the
 * vector with a literal list, the order of events is part of what is checked, and lines added by
 * setup are cleared first.
 */
#include <platform/base/Component.h>
#include <platform/base/Exception.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Writes what it hears about into a shared log, and "~Name" when it goes.
class TLogged : public TComponent {
public:
    TLogged(TComponent* owner, std::string name, std::vector<std::string>& log) : TComponent(owner), Log(log)
    {
        SetName(name);
    }
    // The body runs before the base destructor, so the name is still readable and an owner logs
    // its line before its children go. Once the base destructor runs, virtual calls no longer
    // reach this class's overrides.
    ~TLogged() override { Log.push_back("~" + GetName()); }
    void Notification(TComponent* c, TOperation op) override
    {
        Log.push_back(GetName() + (op == opInsert ? " +" : " -") + (c ? c->GetName() : "?"));
        if (op == opRemove && c == Watched)
            Watched = nullptr;
        TComponent::Notification(c, op);
    }
    void Loaded() override
    {
        Log.push_back(GetName() + " loaded");
        TComponent::Loaded();
    }
    TComponent* Watched = nullptr;
    std::vector<std::string>& Log;
};

} // namespace

TEST(TComponent, OwnerFreesOwnedLastFirstAndSiblingsHearOfTheRemoval)
{
    std::vector<std::string> log;
    auto* owner = new TLogged(nullptr, "Owner", log);
    auto* a = new TLogged(nullptr, "A", log);
    auto* b = new TLogged(nullptr, "B", log);
    owner->InsertComponent(*a);
    owner->InsertComponent(*b);
    EXPECT_EQ(owner->GetComponentCount(), 2);
    EXPECT_EQ(owner->FindComponent("b")->GetName(), "B");
    EXPECT_EQ(a->GetComponentIndex(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Owner +A", "Owner +B", "A +B"}));
    log.clear();
    delete owner;
    // B, inserted last, goes first: A hears of it before B's own destructor body runs. Then A goes
    // with no sibling left to tell.
    EXPECT_EQ(log, (std::vector<std::string>{"~Owner", "A -B", "~B", "~A"}));
}

TEST(TComponent, FreeNotificationClearsReferenceToAComponentNotOwned)
{
    std::vector<std::string> log;
    TLogged holder(nullptr, "Holder", log);
    auto* menu = new TLogged(nullptr, "Menu", log);
    holder.Watched = menu;
    menu->FreeNotification(holder);
    delete menu;
    EXPECT_EQ(holder.Watched, nullptr);
    // The holder going first must not leave a dangling entry in the other's list.
    auto* other = new TLogged(nullptr, "Other", log);
    {
        TLogged shortLived(nullptr, "Short", log);
        other->FreeNotification(shortLived);
    }
    // Drops "~Short", so that "~Other" is the sole line expected.
    log.clear();
    delete other;
    EXPECT_EQ(log, (std::vector<std::string>{"~Other"}));
}

TEST(TComponent, NamesAreUniqueAmongSiblingsIgnoringCase)
{
    std::vector<std::string> log;
    TLogged owner(nullptr, "Owner", log);
    new TLogged(&owner, "Grid", log);
    auto* second = new TLogged(&owner, "", log);
    // Matches "Grid" when case is ignored. The refused call leaves the old name, here empty, in
    // place.
    EXPECT_THROW(second->SetName("GRID"), EInvalidOperation);
    EXPECT_EQ(second->GetName(), "");
    second->SetName("Other");
    EXPECT_EQ(owner.FindComponent("other"), second);
    EXPECT_EQ(owner.FindComponent(""), nullptr);
    EXPECT_THROW(owner.GetComponent(2), EListError);
}

TEST(TComponent, StateFlagsForLoadingAndDesigning)
{
    std::vector<std::string> log;
    TLogged owner(nullptr, "Owner", log);
    auto* child = new TLogged(&owner, "Child", log);
    child->Loading();
    EXPECT_TRUE(child->GetComponentState() & csLoading);
    child->Loaded();
    EXPECT_FALSE(child->GetComponentState() & csLoading);
    owner.SetDesigning(true);
    EXPECT_TRUE(child->GetComponentState() & csDesigning);
    owner.SetDesigning(false);
    EXPECT_EQ(child->GetComponentState(), 0);
}

TEST(TComponent, AComponentJoiningADesigningOwnerIsDesigningToo)
{
    std::vector<std::string> log;
    TLogged owner(nullptr, "Owner", log);
    owner.SetDesigning(true);
    auto* made = new TLogged(&owner, "Made", log);
    auto* adopted = new TLogged(nullptr, "Adopted", log);
    EXPECT_FALSE(adopted->GetComponentState() & csDesigning);
    // The flag is taken on at insertion: adopted was made without an owner and lacks it until this
    // call.
    owner.InsertComponent(*adopted);
    EXPECT_TRUE(made->GetComponentState() & csDesigning);
    EXPECT_TRUE(adopted->GetComponentState() & csDesigning);
}
