// The roots of the object model: TObject (class name, Free), TPersistent (Assign, and the class
// information that lists its published properties), class references registered by name for the
// component stream reader and the component palette, and the checked cast.
#pragma once

#include <platform/base/PropertyTable.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class TComponent;
class TCollection;
class TCollectionItem;

// The class name of a type without namespace, e.g. "TScrollBar".
std::string ClassNameOf(const std::type_info& Type);

// The root of the platform's object classes.
class TObject {
public:
    virtual ~TObject() = default;
    // The class name of the object's dynamic type; used in error texts and stream headers.
    std::string ClassName() const { return ClassNameOf(typeid(*this)); }
    // Destroys an object made with new (the classic Free; `delete` does the same).
    void Free() { delete this; }
};

// A class reference: what a stream, a designer or a collection knows of a class without having an
// instance. Each class that publishes properties or is created by name has one, as its static
// ClassInfo, made with MakeClassInfo.
struct TClassInfo {
    std::string Name; // equal to ClassName() of the class's instances
    const TClassInfo* Parent = nullptr; // the nearest base class that has class information
    std::vector<TPropInfo> Properties; // declared by this class, in declaration order
    // The virtual constructors; null when the class has none of that shape (abstract classes).
    TComponent* (*NewComponent)(TComponent* AOwner) = nullptr;
    TCollectionItem* (*NewItem)(TCollection* ACollection) = nullptr;

    bool InheritsFrom(const TClassInfo& Other) const; // Other is this class or one of its bases
    // Every published property, inherited ones first. A class that declares a property of the
    // same name (ignoring case) as an inherited one replaces it in the inherited place.
    std::vector<const TPropInfo*> AllProperties() const;
    const TPropInfo* FindProperty(std::string_view PropName) const; // ignoring case; nullptr if none
};

// The class information of T; its virtual constructor is `new T(owner)` when T is a concrete
// component class, `new T(collection)` when T is a concrete collection item class.
template <class T>
TClassInfo MakeClassInfo(std::string Name, const TClassInfo* Parent, std::vector<TPropInfo> Properties = {})
{
    TClassInfo info{std::move(Name), Parent, std::move(Properties)};
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>)
        info.NewComponent = [](TComponent* AOwner) -> TComponent* { return new T(AOwner); };
    else if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TCollection*>)
        info.NewItem = [](TCollection* ACollection) -> TCollectionItem* { return new T(ACollection); };
    return info;
}

class TPersistent : public TObject {
public:
    static const TClassInfo ClassInfo;
    // The class information of the nearest class of this object that declares one. A class with
    // published properties of its own overrides this to answer its own ClassInfo.
    virtual const TClassInfo& ClassType() const { return ClassInfo; }

    // Copies Source into this object. The base asks Source to AssignTo this object, whose base
    // raises EConvertError naming both classes ("Cannot assign a TFoo to a TBar").
    virtual void Assign(const TPersistent& Source);
    // Who this object belongs to (a component's owner, an item's collection); nullptr for none.
    virtual TPersistent* GetOwner() const { return nullptr; }

protected:
    virtual void AssignTo(TPersistent& Dest) const;
};

// The class registry: the names the component stream reader creates classes by. Names compare
// ignoring case. Registering the same information again does nothing; another class of a
// registered name raises EInvalidOperation.
void RegisterClass(const TClassInfo& Info);
void UnRegisterClass(const TClassInfo& Info); // a class that is not registered is ignored
const TClassInfo* GetClass(std::string_view Name); // nullptr when no class has that name
const TClassInfo& FindClass(std::string_view Name); // raises EClassNotFound naming it

// Keeps a class registered for its own lifetime: a unit's static one registers its classes while
// the library is loaded, as a unit initialisation would.
class TClassRegistration {
public:
    explicit TClassRegistration(const TClassInfo& AInfo) : Info(AInfo) { RegisterClass(Info); }
    ~TClassRegistration() { UnRegisterClass(Info); }
    TClassRegistration(const TClassRegistration&) = delete;
    TClassRegistration& operator=(const TClassRegistration&) = delete;

private:
    const TClassInfo& Info;
};

[[noreturn]] void RaiseInvalidCast(const TObject& Object, const std::type_info& Target);

// The checked cast (`Sender as TMRUMenuItem`): nullptr stays nullptr; an object that is not a T
// raises EInvalidCast naming both classes.
template <class T, class U>
T* As(U* Object)
{
    if (!Object)
        return nullptr;
    if (T* result = dynamic_cast<T*>(Object))
        return result;
    RaiseInvalidCast(*Object, typeid(T));
}

} // namespace platform
