// The component model: TComponent objects with an owner that frees what it owns, names, tags, a
// load/design/destroy state, notifications when components come and go, and the parent links a
// component stream follows.
#pragma once

#include <platform/base/Persistent.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// An event that only names who raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent;

enum TOperation : uint8_t { opInsert, opRemove };

// A set of TComponentStateFlag values.
enum TComponentStateFlag : uint8_t {
    csLoading = 1 << 0, // stored properties are being read; cleared by Loaded
    csReading = 1 << 1,
    csWriting = 1 << 2,
    csDestroying = 1 << 3, // the destructor has begun
    csDesigning = 1 << 4, // the component lives in a design environment
};
using TComponentState = uint8_t;

// Called by GetChildren for each component a stream stores inside another.
using TGetChildProc = std::function<void(TComponent& Child)>;

class TComponent : public TPersistent {
public:
    static const TClassInfo ClassInfo; // publishes Tag
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // Joins AOwner's list of owned components (nullptr: no owner); the owner frees it. A
    // component joining a designing owner is designing too.
    explicit TComponent(TComponent* AOwner);
    // Tells the free-notification list and the owner, then frees every owned component.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* GetOwner() const override { return Owner; }
    int32_t GetComponentCount() const { return static_cast<int32_t>(Components.size()); }
    // Owned component at index 0..ComponentCount-1 (in insertion order); raises EListError.
    TComponent* GetComponent(int32_t Index) const;
    int32_t GetComponentIndex() const; // position in the owner's list, -1 without owner
    // Adopts AComponent (taking it from its former owner), makes it designing when this
    // component is, and notifies with opInsert.
    void InsertComponent(TComponent& AComponent);
    // Releases AComponent without freeing it and notifies with opRemove.
    void RemoveComponent(TComponent& AComponent);
    void DestroyComponents();
    // The owned component with that name, ignoring letter case; nullptr when there is none.
    TComponent* FindComponent(const std::string& AName) const;

    const std::string& GetName() const { return Name; }
    // Raises EInvalidOperation when a sibling (same owner) already has that name; empty is free.
    void SetName(const std::string& NewName);

    int32_t Tag = 0; // free for the host's use

    TComponentState GetComponentState() const { return ComponentState; }
    void SetDesigning(bool Value);
    // Marks the component as being read; Loaded ends it.
    void Loading() { ComponentState |= csLoading; }
    // Called once after the stored properties of the whole tree being read were read (every
    // component of it has csLoading until its own Loaded); the base clears csLoading, so an
    // override calls it.
    virtual void Loaded();

    // The components a stream stores inside this one when Root is being written: the base gives
    // Root's owned components that have no parent component (controls are given by their
    // parents). Overrides call the base.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent& Root);
    // Whether the component has a parent besides its owner (controls: their parent control),
    // which a stream reader sets to the component it read this one inside.
    virtual bool HasParent() const { return false; }
    virtual TComponent* GetParentComponent() const { return nullptr; }
    // The base ignores the call; a class with a parent raises EInvalidCast for one it cannot have.
    virtual void SetParentComponent(TComponent*) {}

    // AComponent is told with Notification(this, opRemove) when this component is destroyed,
    // for references to components it does not own. Both sides forget each other then.
    void FreeNotification(TComponent& AComponent);
    void RemoveFreeNotification(TComponent& AComponent);

    // Called when AComponent is inserted into or removed from this component's owner (and
    // passed on to every owned component), or when a component this one asked to be told
    // about is destroyed. Overrides drop their references on opRemove and call the base.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
    // Starts destruction early (from a derived destructor) so that notifications go out while
    // the derived parts still exist. Idempotent.
    void Destroying();
    // Points Field at Value (either may be null), moving the free notification with it, so
    // that Notification hears when the component referred to goes. True when it changed.
    template <class T>
    bool SetReference(T*& Field, T* Value)
    {
        if (Field == Value)
            return false;
        if (Field)
            Field->RemoveFreeNotification(*this);
        Field = Value;
        if (Field)
            Field->FreeNotification(*this);
        return true;
    }

private:
    friend class TComponentReader; // sets and clears csLoading around a read
    void Unlink(std::vector<TComponent*>& list, const TComponent* item);

    TComponent* Owner = nullptr;
    std::vector<TComponent*> Components;
    uint64_t Removals = 0; // components taken out of Components so far
    std::vector<TComponent*> FreeNotifies; // components to tell when this one goes
    std::string Name;
    TComponentState ComponentState = 0;
};

} // namespace platform
