#include <platform/base/Component.h>
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>

#include <algorithm>

namespace platform {

const TClassInfo TComponent::ClassInfo =
    MakeClassInfo<TComponent>("TComponent", &TPersistent::ClassInfo,
                              {TPublished<TComponent>::Integer("Tag", &TComponent::Tag, &TComponent::Tag, 0)});

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(*this);
}

TComponent::~TComponent()
{
    Destroying();
    DestroyComponents();
}

void TComponent::Destroying()
{
    if (ComponentState & csDestroying)
        return;
    ComponentState |= csDestroying;
    // Each side of a free notification removes the other from its list when told, so copy.
    std::vector<TComponent*> notifies;
    notifies.swap(FreeNotifies);
    for (TComponent* c : notifies) {
        c->Unlink(c->FreeNotifies, this);
        c->Notification(this, opRemove);
    }
    if (Owner)
        Owner->RemoveComponent(*this);
}

TComponent* TComponent::GetComponent(int32_t Index) const
{
    if (Index < 0 || Index >= GetComponentCount())
        throw EListError("Component index out of bounds (" + IntToStr(Index) + ")");
    return Components[static_cast<size_t>(Index)];
}

int32_t TComponent::GetComponentIndex() const
{
    if (!Owner)
        return -1;
    auto it = std::find(Owner->Components.begin(), Owner->Components.end(), this);
    return static_cast<int32_t>(it - Owner->Components.begin());
}

void TComponent::InsertComponent(TComponent& AComponent)
{
    if (AComponent.Owner == this)
        return;
    if (!AComponent.Name.empty() && FindComponent(AComponent.Name))
        throw EInvalidOperation("A component named " + AComponent.Name + " already exists");
    if (AComponent.Owner)
        AComponent.Owner->RemoveComponent(AComponent);
    Components.push_back(&AComponent);
    AComponent.Owner = this;
    if (ComponentState & csDesigning)
        AComponent.SetDesigning(true);
    Notification(&AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent& AComponent)
{
    if (AComponent.Owner != this)
        return;
    Notification(&AComponent, opRemove);
    Unlink(Components, &AComponent);
    ++Removals;
    AComponent.Owner = nullptr;
}

void TComponent::DestroyComponents()
{
    // Last first, so the indices of the rest stay valid. Each one starts its destruction (and
    // so tells its siblings and its free-notification list) while it is still whole.
    while (!Components.empty()) {
        TComponent* c = Components.back();
        c->Destroying();
        delete c;
    }
}

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent* c : Components)
        if (SameText(c->Name, AName))
            return c;
    return nullptr;
}

void TComponent::SetName(const std::string& NewName)
{
    if (SameText(NewName, Name)) {
        Name = NewName;
        return;
    }
    if (Owner && Owner->FindComponent(NewName))
        throw EInvalidOperation("A component named " + NewName + " already exists");
    Name = NewName;
}

void TComponent::SetDesigning(bool Value)
{
    ComponentState = Value ? (ComponentState | csDesigning) : (ComponentState & ~csDesigning);
    for (TComponent* c : Components)
        c->SetDesigning(Value);
}

void TComponent::Loaded() { ComponentState &= ~csLoading; }

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent& Root)
{
    if (&Root != this)
        return;
    for (TComponent* c : Components)
        if (!c->HasParent())
            Proc(*c);
}

void TComponent::FreeNotification(TComponent& AComponent)
{
    if (&AComponent == this)
        return;
    if (std::find(FreeNotifies.begin(), FreeNotifies.end(), &AComponent) == FreeNotifies.end())
        FreeNotifies.push_back(&AComponent);
    // Both directions, so whichever goes first clears the other's reference.
    if (std::find(AComponent.FreeNotifies.begin(), AComponent.FreeNotifies.end(), this) ==
        AComponent.FreeNotifies.end())
        AComponent.FreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent& AComponent)
{
    Unlink(FreeNotifies, &AComponent);
    AComponent.Unlink(AComponent.FreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == opRemove && AComponent)
        RemoveFreeNotification(*AComponent);
    // Copy: a handler may free components of this owner. Only after a removal can a copied one
    // be gone, so the list is searched only then (an owner of n components stays O(n) per call).
    std::vector<TComponent*> owned = Components;
    const uint64_t removals = Removals;
    for (TComponent* c : owned)
        if (c != AComponent &&
            (Removals == removals || std::find(Components.begin(), Components.end(), c) != Components.end()))
            c->Notification(AComponent, Operation);
}

void TComponent::Unlink(std::vector<TComponent*>& list, const TComponent* item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace platform
