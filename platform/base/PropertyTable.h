// Published properties. A class that can be stored in a component stream declares its properties
// once, as a table of TPropInfo entries (name, kind, accessors, default, stored rule); the stream
// writer and reader and the component registration know a class only through that table.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class TPersistent;
class TComponent;
class TStrings;

// The kinds of published property. The numbers are the value tags of the component stream format
// (docs/component-streams.md): never renumber them, only add.
enum TPropertyKind : uint8_t {
    pkInteger = 1, // 32-bit signed; an unsigned property travels as its bit pattern
    pkBoolean = 2,
    pkEnumeration = 3, // stored by the value's name
    pkSet = 4, // a bit mask of up to 32 elements, stored by the element names
    pkString = 5,
    pkColor = 6, // a TColor as it is: system colours stay system colours
    pkStrings = 7, // a TStrings, stored as its strings (the objects are not stored)
    pkCollection = 8, // a TCollection, stored as its items' properties
    pkClass = 9, // a TPersistent (a font, a title), stored as its own published properties
    pkComponent = 10, // a reference to another component of the same stream, stored by name
};

// One published property. Accessors take the object whose class declared the property (or a
// class derived from it); only the group of the property's kind is set.
struct TPropInfo {
    std::string Name;
    TPropertyKind Kind = pkInteger;
    // pkEnumeration: the value names by ordinal; pkSet: the element names by bit number.
    std::vector<std::string_view> ValueNames;

    // pkInteger, pkBoolean (0 / 1), pkEnumeration, pkSet (the bit mask), pkColor.
    std::function<int64_t(TPersistent&)> GetOrdinal;
    std::function<void(TPersistent&, int64_t)> SetOrdinal;
    std::optional<int64_t> DefaultOrdinal; // none: always stored

    // pkString.
    std::function<std::string(TPersistent&)> GetString;
    std::function<void(TPersistent&, const std::string&)> SetString;
    std::optional<std::string> DefaultString; // none: always stored

    // pkStrings, pkCollection and pkClass: the object itself, which a reader fills in place.
    // A null object is not stored.
    std::function<TStrings*(TPersistent&)> GetStrings;
    std::function<TPersistent*(TPersistent&)> GetObject;

    // pkComponent: a null reference is not stored; AcceptsReference tells whether a component
    // is of the class the setter takes.
    std::function<TComponent*(TPersistent&)> GetReference;
    std::function<void(TPersistent&, TComponent*)> SetReference;
    bool (*AcceptsReference)(const TComponent&) = nullptr;

    // The stored rule; empty means "stored unless the value equals the default".
    std::function<bool(TPersistent&)> Stored;
};

// Whether Object's value of Prop belongs in a stream: its stored rule holds, it differs from its
// declared default, and an object or reference is there at all.
bool IsStoredProp(const TPropInfo& Prop, TPersistent& Object);

// What a designer lists of a property: "NAME: KIND, DEFAULT" with the value names of an
// enumeration or set, e.g. "TileSize: enumeration (gbts8x8, gbts8x16), no default (always
// stored)", "TabStop: boolean, default false", "Color: colour, no default, stored when its rule holds".
std::string DescribeProperty(const TPropInfo& Prop);
// The kind's name as DescribeProperty gives it ("integer", "string list").
std::string_view PropertyKindName(TPropertyKind Kind);

// "No declared default": the property is stored whatever its value (unless its stored rule says no).
inline constexpr std::nullopt_t NoDefault = std::nullopt;

// Builds the table entries of class T. Getters and setters may be member functions, data members
// (a data member serves as both) or callables taking T&; a stored rule is a member function or a
// callable taking T& and answering bool.
template <class T>
struct TPublished {
    using TStoredRule = std::function<bool(T&)>;

    template <class Getter, class Setter>
    static TPropInfo Integer(std::string Name, Getter G, Setter S, std::optional<int64_t> Default = NoDefault,
                             TStoredRule Stored = {})
    {
        return Ordinal(std::move(Name), pkInteger, G, S, Default, std::move(Stored));
    }
    template <class Getter, class Setter>
    static TPropInfo Boolean(std::string Name, Getter G, Setter S, std::optional<bool> Default = NoDefault,
                             TStoredRule Stored = {})
    {
        std::optional<int64_t> ordinal;
        if (Default)
            ordinal = *Default ? 1 : 0;
        return Ordinal(std::move(Name), pkBoolean, G, S, ordinal, std::move(Stored));
    }
    template <class Getter, class Setter>
    static TPropInfo Enumeration(std::string Name, std::vector<std::string_view> Names, Getter G, Setter S,
                                 std::optional<int64_t> Default = NoDefault, TStoredRule Stored = {})
    {
        return Named(std::move(Name), pkEnumeration, std::move(Names), G, S, Default, std::move(Stored));
    }
    template <class Getter, class Setter>
    static TPropInfo Set(std::string Name, std::vector<std::string_view> Names, Getter G, Setter S,
                         std::optional<int64_t> Default = NoDefault, TStoredRule Stored = {})
    {
        return Named(std::move(Name), pkSet, std::move(Names), G, S, Default, std::move(Stored));
    }
    template <class Getter, class Setter>
    static TPropInfo Color(std::string Name, Getter G, Setter S, std::optional<int64_t> Default = NoDefault,
                           TStoredRule Stored = {})
    {
        return Ordinal(std::move(Name), pkColor, G, S, Default, std::move(Stored));
    }
    template <class Getter, class Setter>
    static TPropInfo String(std::string Name, Getter G, Setter S, std::optional<std::string> Default = NoDefault,
                            TStoredRule Stored = {})
    {
        TPropInfo p = Base(std::move(Name), pkString, std::move(Stored));
        p.GetString = [G](TPersistent& o) { return std::string(std::invoke(G, Self(o))); };
        p.SetString = [S](TPersistent& o, const std::string& v) { Assign(S, Self(o), v); };
        p.DefaultString = std::move(Default);
        return p;
    }
    template <class Getter>
    static TPropInfo Strings(std::string Name, Getter G, TStoredRule Stored = {})
    {
        TPropInfo p = Base(std::move(Name), pkStrings, std::move(Stored));
        p.GetStrings = [G](TPersistent& o) -> TStrings* { return AddressOf(std::invoke(G, Self(o))); };
        return p;
    }
    template <class Getter>
    static TPropInfo Collection(std::string Name, Getter G, TStoredRule Stored = {})
    {
        return Owned(std::move(Name), pkCollection, G, std::move(Stored));
    }
    template <class Getter>
    static TPropInfo Object(std::string Name, Getter G, TStoredRule Stored = {})
    {
        return Owned(std::move(Name), pkClass, G, std::move(Stored));
    }
    // The setter's parameter (a pointer to some TComponent class) decides which components fit.
    template <class Getter, class Setter>
    static TPropInfo Component(std::string Name, Getter G, Setter S, TStoredRule Stored = {})
    {
        using Target = std::remove_pointer_t<std::remove_cvref_t<std::invoke_result_t<Getter, T&>>>;
        TPropInfo p = Base(std::move(Name), pkComponent, std::move(Stored));
        p.GetReference = [G](TPersistent& o) -> TComponent* { return std::invoke(G, Self(o)); };
        p.SetReference = [S](TPersistent& o, TComponent* c) { Assign(S, Self(o), dynamic_cast<Target*>(c)); };
        p.AcceptsReference = [](const TComponent& c) {
            if constexpr (std::is_same_v<std::remove_cv_t<Target>, TComponent>)
                return true;
            else
                return dynamic_cast<const Target*>(&c) != nullptr;
        };
        return p;
    }

private:
    static T& Self(TPersistent& o) { return static_cast<T&>(o); }

    template <class V>
    static auto* AddressOf(V&& v)
    {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<V>>)
            return v;
        else
            return &v;
    }

    template <class Setter, class V>
    static void Assign(const Setter& S, T& o, V&& v)
    {
        if constexpr (std::is_member_object_pointer_v<Setter>)
            std::invoke(S, o) = std::forward<V>(v);
        else
            std::invoke(S, o, std::forward<V>(v));
    }

    static TPropInfo Base(std::string Name, TPropertyKind Kind, TStoredRule Stored)
    {
        TPropInfo p;
        p.Name = std::move(Name);
        p.Kind = Kind;
        if (Stored)
            p.Stored = [Stored = std::move(Stored)](TPersistent& o) { return Stored(Self(o)); };
        return p;
    }

    template <class Getter, class Setter>
    static TPropInfo Ordinal(std::string Name, TPropertyKind Kind, Getter G, Setter S, std::optional<int64_t> Default,
                             TStoredRule Stored)
    {
        using Value = std::remove_cvref_t<std::invoke_result_t<Getter, T&>>;
        TPropInfo p = Base(std::move(Name), Kind, std::move(Stored));
        p.GetOrdinal = [G](TPersistent& o) { return static_cast<int64_t>(std::invoke(G, Self(o))); };
        p.SetOrdinal = [S](TPersistent& o, int64_t v) { Assign(S, Self(o), static_cast<Value>(v)); };
        p.DefaultOrdinal = Default;
        return p;
    }

    template <class Getter>
    static TPropInfo Owned(std::string Name, TPropertyKind Kind, Getter G, TStoredRule Stored)
    {
        TPropInfo p = Base(std::move(Name), Kind, std::move(Stored));
        p.GetObject = [G](TPersistent& o) -> TPersistent* { return AddressOf(std::invoke(G, Self(o))); };
        return p;
    }

    template <class Getter, class Setter>
    static TPropInfo Named(std::string Name, TPropertyKind Kind, std::vector<std::string_view> Names, Getter G,
                           Setter S, std::optional<int64_t> Default, TStoredRule Stored)
    {
        TPropInfo p = Ordinal(std::move(Name), Kind, G, S, Default, std::move(Stored));
        p.ValueNames = std::move(Names);
        return p;
    }
};

} // namespace platform
