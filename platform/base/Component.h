// The component model: TPersistent objects that copy themselves with Assign, and TComponent
// objects with an owner that frees what it owns, names, tags, a load/design/destroy state and
// notifications when components come and go.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The root of the platform's object classes: a virtual destructor and the class name.
class TObject {
public:
    virtual ~TObject() = default;
    // The class name without namespace, e.g. "TScrollBar"; used in error texts.
    std::string ClassName() const;
};

// An event that only names who raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
public:
    // Copies Source into this object. The base asks Source to AssignTo this object, whose base
    // raises EConvertError naming both classes.
    virtual void Assign(const TPersistent& Source);

protected:
    virtual void AssignTo(TPersistent& Dest) const;
};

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

class TComponent : public TPersistent {
public:
    // Joins AOwner's list of owned components (nullptr: no owner); the owner frees it.
    explicit TComponent(TComponent* AOwner);
    // Tells the free-notification list and the owner, then frees every owned component.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    void Free() { delete this; }

    TComponent* GetOwner() const { return Owner; }
    int32_t GetComponentCount() const { return static_cast<int32_t>(Components.size()); }
    // Owned component at index 0..ComponentCount-1 (in insertion order); raises EListError.
    TComponent* GetComponent(int32_t Index) const;
    int32_t GetComponentIndex() const; // position in the owner's list, -1 without owner
    // Adopts AComponent (taking it from its former owner) and notifies with opInsert.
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
    // Called once after the stored properties were read; the base clears csLoading.
    virtual void Loaded();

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
    void Unlink(std::vector<TComponent*>& list, const TComponent* item);

    TComponent* Owner = nullptr;
    std::vector<TComponent*> Components;
    std::vector<TComponent*> FreeNotifies; // components to tell when this one goes
    std::string Name;
    TComponentState ComponentState = 0;
};

} // namespace platform
