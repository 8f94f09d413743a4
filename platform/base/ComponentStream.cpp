/*
 * Turns a component tree into one block of bytes and back, driven by the property tables of the
 * classes. TComponentWriter builds header and body in memory by recursion: class name, name,
 * stored properties, then children, with a zero byte closing each property list and list of
 * children. TComponentReader loads the whole body first and walks it in the same order, so the two
 * must agree on layout and depth counting. References by name wait in Fixups until the tree is
 * complete; Loaded runs after that. TReadComponents records what a read has touched, so a failure
 * can free what was made and release the rest.
 */
#include <platform/base/Collection.h>
#include <platform/base/Component.h>
#include <platform/base/ComponentStream.h>
#include <platform/base/LittleEndian.h>
#include <platform/base/StrUtils.h>
#include <platform/base/Stream.h>
#include <platform/base/StringList.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Ends a property list or a list of children; NextChild opens a nested component.
constexpr uint8_t EndOfList = 0;
constexpr uint8_t NextChild = 1;
// Every count is bounded by the bytes left: an element takes at least this much.
constexpr size_t MinStringSize = 4;
constexpr size_t MinItemSize = 1; // an empty property list
// The reader holds the announced number of names against this before it reads the first name of a
// set.
constexpr uint32_t MaxSetElements = 32;

std::string KindName(uint8_t Kind) { return std::string(PropertyKindName(static_cast<TPropertyKind>(Kind))); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Describe(const TPersistent& Object, const TPropInfo& Prop) { return Object.ClassName() + "." + Prop.Name; }

[[noreturn]] void Fail(int64_t Offset, const std::string& What)
{
    throw EComponentStreamError("Component stream: offset " + IntToStr(Offset) + ": " + What);
}

// ---- Writing --------------------------------------------------------------------------------

class TComponentWriter {
public:
    explicit TComponentWriter(TComponent& ARoot) : Root(ARoot) {}

    // The whole stream: header and body.
    std::vector<uint8_t> Write()
    {
        // Signature at 0, version at 4, reserved at 6, body length at 8: 12 bytes in all. The
        // length is patched in at offset 8 below, so these appends must keep their order and
        // widths.
        Out.assign(ComponentStreamSignature, ComponentStreamSignature + 4);
        AppendLE16(Out, ComponentStreamVersion);
        AppendLE16(Out, 0);
        AppendLE32(Out, 0); // the body length, known at the end
        Component(Root, 0);
        const size_t body = Out.size() - ComponentStreamHeaderSize;
        // The same bound the reader applies, so a body too long to be read back is refused here,
        // before its length is narrowed to 32 bits.
        if (body > MaxComponentStreamBody)
            Refuse(Root.ClassName() + " " + Quoted(Root.GetName()) + " needs " + IntToStr(int64_t(body)) +
                   " bytes, more than a component stream holds");
        PutLE32(Out.data() + 8, static_cast<uint32_t>(body));
        // Out is a member, so without the move the return would copy the whole buffer.
        return std::move(Out);
    }

private:
    [[noreturn]] static void Refuse(const std::string& What)
    {
        throw EComponentStreamError("Component stream: cannot write " + What);
    }

    void Byte(uint8_t b) { Out.push_back(b); }
    // A 32-bit length, then the characters without a terminator: "Tag" takes 4 + 3 = 7 bytes and
    // an empty string 4, hence MinStringSize.
    void String(std::string_view s)
    {
        AppendLE32(Out, static_cast<uint32_t>(s.size()));
        Out.insert(Out.end(), s.begin(), s.end());
    }
    // Depth 0 is the outermost level, so depth 32 still passes and 33 is refused. Components and
    // properties are counted apart: the properties of each component start at 0 again. The limit
    // also ends the recursion should objects contain each other in a circle.
    void Nest(int32_t Depth, const TPersistent& Object) const
    {
        if (Depth > MaxComponentStreamDepth)
            Refuse(Object.ClassName() + ": nested more than " + IntToStr(MaxComponentStreamDepth) + " levels deep");
    }

    // The field order is the one ReadRoot and Child expect. A nameless component of class "TA"
    // with no stored property and no child takes 6 + 4 + 1 + 1 = 12 bytes.
    void Component(TComponent& C, int32_t Depth)
    {
        Nest(Depth, C);
        String(C.ClassName());
        String(C.GetName());
        Properties(C, 0);
        // GetChildren hands the children over one at a time without a count, so a marker byte goes
        // ahead of each and a zero ends the list.
        C.GetChildren(
            [&](TComponent& Child) {
                Byte(NextChild);
                Component(Child, Depth + 1);
            },
            Root);
        Byte(EndOfList);
    }

    void Properties(TPersistent& Object, int32_t Depth)
    {
        Nest(Depth, Object);
        for (const TPropInfo* p : Object.ClassType().AllProperties()) {
            // A property left out takes no bytes, and the reader then leaves the object whatever
            // value it already has.
            if (!IsStoredProp(*p, Object))
                continue;
            // The kind stands where the reader also looks for EndOfList, so no property kind may
            // have the value 0.
            Byte(p->Kind);
            String(p->Name);
            Value(Object, *p, Depth);
        }
        Byte(EndOfList);
    }

    // Nothing in the stream tells how long a value is, so each case must write just what the same
    // case of TComponentReader::Value consumes.
    void Value(TPersistent& Object, const TPropInfo& Prop, int32_t Depth)
    {
        switch (Prop.Kind) {
        case pkInteger:
        // Keeps the low 32 bits, so -1 is stored as FF FF FF FF; whether that is read back signed
        // or unsigned depends on the kind.
        case pkColor: AppendLE32(Out, static_cast<uint32_t>(Prop.GetOrdinal(Object))); break;
        case pkBoolean: Byte(Prop.GetOrdinal(Object) ? 1 : 0); break;
        case pkEnumeration: String(ValueName(Object, Prop, Prop.GetOrdinal(Object))); break;
        case pkSet: SetNames(Object, Prop); break;
        case pkString: String(Prop.GetString(Object)); break;
        case pkStrings: Strings(*Prop.GetStrings(Object)); break;
        case pkCollection: Collection(Object, Prop, Depth); break;
        case pkClass: Properties(*Prop.GetObject(Object), Depth + 1); break;
        case pkComponent: String(ReferenceName(Object, Prop)); break;
        }
    }

    // Values are stored by name, so reordering an enumeration does not change what an old stream
    // means. An ordinal outside the table has nothing to be stored as and stops the write.
    static std::string_view ValueName(TPersistent& Object, const TPropInfo& Prop, int64_t Ordinal)
    {
        if (Ordinal < 0 || Ordinal >= static_cast<int64_t>(Prop.ValueNames.size()))
            Refuse(Describe(Object, Prop) + ": value " + IntToStr(Ordinal) + " has no name");
        return Prop.ValueNames[static_cast<size_t>(Ordinal)];
    }

    // Goes from the lowest bit up: mask 5 has bits 0 and 2, which gives the count 2, then
    // ValueNames[0] and ValueNames[2]. The names are gathered first because their count precedes
    // them. A set bit without a name makes ValueName refuse.
    void SetNames(TPersistent& Object, const TPropInfo& Prop)
    {
        const uint64_t mask = static_cast<uint64_t>(Prop.GetOrdinal(Object));
        std::vector<std::string_view> names;
        for (int64_t bit = 0; bit < 64; ++bit)
            if (mask >> bit & 1)
                names.push_back(ValueName(Object, Prop, bit));
        AppendLE32(Out, static_cast<uint32_t>(names.size()));
        for (std::string_view n : names)
            String(n);
    }

    void Strings(const TStrings& List)
    {
        AppendLE32(Out, static_cast<uint32_t>(List.GetCount()));
        for (int32_t i = 0; i < List.GetCount(); ++i)
            String(List.Get(i));
    }

    // Items carry neither class nor name, just a property list one level deeper than Object, so an
    // item with nothing stored is a single zero byte.
    void Collection(TPersistent& Object, const TPropInfo& Prop, int32_t Depth)
    {
        auto* collection = dynamic_cast<TCollection*>(Prop.GetObject(Object));
        if (!collection)
            Refuse(Describe(Object, Prop) + ": not a collection");
        AppendLE32(Out, static_cast<uint32_t>(collection->GetCount()));
        for (int32_t i = 0; i < collection->GetCount(); ++i)
            Properties(*collection->GetItem(i), Depth + 1);
    }

    // The name the reader finds the referenced component by: the root's, or an owned one's.
    std::string ReferenceName(TPersistent& Object, const TPropInfo& Prop) const
    {
        const TComponent* target = Prop.GetReference(Object);
        const std::string& name = target->GetName();
        // The reader searches the components Root owns first and falls back on the root itself. A
        // reference to the root thus needs a name that no owned component shares, or it would come
        // back as that other component. Any other target must be owned by Root itself, not by
        // something further down.
        const bool found =
            target == &Root ? !name.empty() && !Root.FindComponent(name) : target->GetOwner() == &Root && !name.empty();
        if (!found)
            Refuse(Describe(Object, Prop) + ": it refers to a " + target->ClassName() + " " + Quoted(name) +
                   ", which cannot be found by name in this stream");
        return name;
    }

    TComponent& Root;
    std::vector<uint8_t> Out;
};

// ---- Reading --------------------------------------------------------------------------------

// The components a read has touched, in reading order, each marked when the reader made it. It
// hears of every one that is freed meanwhile and forgets it, so neither Loaded nor the clean-up
// after a failure ever reaches a freed component.
class TReadComponents : public TComponent {
public:
    struct TEntry {
        TComponent* Component;
        // False for the caller's Instance and for components the root already owned; Abandon
        // leaves those alive.
        bool Created;
    };

    // Has no owner; it derives from TComponent to be able to receive Notification.
    TReadComponents() : TComponent(nullptr) {}
    // The listed components may outlive this object, so they must stop notifying it before it
    // goes.
    ~TReadComponents() override { Forget(); }

    void Add(TComponent& C, bool Created)
    {
        GuardAllocation([&] { Entries.push_back({&C, Created}); });
        C.FreeNotification(*this);
    }
    bool Contains(const TComponent& C) const { return Find(C) != Entries.end(); }
    bool IsCreated(const TComponent* C) const
    {
        auto e = C ? Find(*C) : Entries.end();
        return e != Entries.end() && e->Created;
    }
    // The last component made by the reader, taken off the list; nullptr when none is left.
    TComponent* TakeLastCreated()
    {
        // Searches from the back, so a component is freed before the parent and the root that were
        // made ahead of it.
        auto e = std::find_if(Entries.rbegin(), Entries.rend(), [](const TEntry& x) { return x.Created; });
        if (e == Entries.rend())
            return nullptr;
        TComponent* c = e->Component;
        // Unhooked before the caller deletes it, so that this deletion does not come back through
        // Notification.
        RemoveFreeNotification(*c);
        // A reverse iterator's base() is one element further on: in [a, b, c] with e at b,
        // e.base() is c and std::next(e).base() is b, the entry to erase.
        Entries.erase(std::next(e).base());
        return c;
    }
    // Drops every entry without touching the components further.
    void Forget()
    {
        for (const TEntry& e : Entries)
            RemoveFreeNotification(*e.Component);
        Entries.clear();
    }

    std::vector<TEntry> Entries;

protected:
    void Notification(TComponent* C, TOperation Operation) override
    {
        // Arrives while C is being destroyed, be it by a Loaded or by a parent that Abandon
        // deletes, so C is compared by address and not used otherwise.
        if (Operation == opRemove && C)
            Entries.erase(
                std::remove_if(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Component == C; }),
                Entries.end());
        TComponent::Notification(C, Operation);
    }

private:
    std::vector<TEntry>::const_iterator Find(const TComponent& C) const
    {
        return std::find_if(Entries.begin(), Entries.end(), [&](const TEntry& e) { return e.Component == &C; });
    }
};

// A reference waiting for the whole tree: resolved by name once every component is there.
struct TFixup {
    // Object and Prop are borrowed: both must still exist when ResolveFixups runs, after the whole
    // body has been walked.
    TPersistent* Object;
    const TPropInfo* Prop;
    std::string Name;
    // Body position of the stored name, so that an error found after the walk still points at the
    // reference.
    size_t At;
};

} // namespace

// Reads one component stream; a friend of TComponent for the csLoading flag.
class TComponentReader {
public:
    explicit TComponentReader(TStream& AStream) : Stream(AStream) {}

    TComponent* Read(TComponent* Instance)
    {
        // Stays outside the try because no component has been touched until the body is in memory.
        ReadBody();
        try {
            TComponent& root = ReadRoot(Instance);
            // The root's closing byte must be the body's last. Leftover bytes are refused before a
            // reference is set or Loaded runs.
            if (Pos != Body.size())
                FailAt(Pos, IntToStr(int64_t(Body.size() - Pos)) + " bytes follow the root component's end");
            // The order matters: references need the complete tree, and Loaded is to find them
            // set. Forget comes last because CallLoaded relies on still hearing of freed
            // components.
            ResolveFixups();
            CallLoaded();
            Touched.Forget();
            return &root;
        } catch (...) {
            // Reached for every exception, including those Call lets through and those a Loaded
            // raises.
            Abandon();
            throw;
        }
    }

private:
    // ---- bytes of the body, every read checked against its end

    [[noreturn]] void FailAt(size_t At, const std::string& What) const
    {
        // Turns a body position into a stream offset: with the header at 0, body byte 45 is
        // reported as 12 + 45 = 57.
        Fail(BodyOffset + static_cast<int64_t>(At), What);
    }

    void Need(size_t Count, const char* What) const
    {
        // Pos moves only after a check like this one, so it stays at or below Body.size() and the
        // unsigned subtraction cannot wrap.
        if (Body.size() - Pos < Count)
            FailAt(Pos, std::string(What) + " runs past the end of the body (it needs " + IntToStr(int64_t(Count)) +
                            " bytes, " + IntToStr(int64_t(Body.size() - Pos)) + " are left)");
    }
    uint8_t Byte(const char* What)
    {
        Need(1, What);
        return Body[Pos++];
    }
    uint32_t Word32(const char* What)
    {
        Need(4, What);
        const uint32_t v = GetLE32(Body.data() + Pos);
        Pos += 4;
        return v;
    }
    std::string String(const char* What)
    {
        // Position of the length field, so an overlong string is reported where its length stands.
        const size_t at = Pos;
        const uint32_t length = Word32(What);
        if (length > Body.size() - Pos)
            FailAt(at, std::string(What) + " of " + IntToStr(length) + " bytes runs past the end of the body");
        std::string s(reinterpret_cast<const char*>(Body.data() + Pos), length);
        Pos += length;
        return s;
    }
    // A count of elements of at least MinSize bytes each, which the bytes left must be able to hold.
    uint32_t Count(const char* What, size_t MinSize, uint32_t Limit = UINT32_MAX)
    {
        const size_t at = Pos;
        const uint32_t n = Word32(What);
        // Divides the bytes left instead of multiplying n, a product that could wrap where size_t
        // has 32 bits. With 10 bytes left and MinSize 4, a count of 2 passes and 3 fails, so a
        // damaged count ends here and not in a long loop.
        if (n > Limit || n > (Body.size() - Pos) / MinSize)
            FailAt(at, std::string(What) + " " + IntToStr(n) + " is more than " +
                           (n > Limit ? "the bound of " + IntToStr(Limit) : "the bytes left can hold"));
        return n;
    }

    // Runs component code for the read; what it raises becomes a stream error at At, naming What.
    template <class F>
    auto Call(size_t At, const std::string& What, F&& Code) -> decltype(Code())
    {
        // The two specific types are caught first because both derive from Exception. Running out
        // of memory is no fault of the stream, and a stream error already carries its own, closer
        // offset. Exceptions outside the platform's hierarchy pass through unchanged.
        try {
            return Code();
        } catch (const EOutOfMemory&) {
            throw;
        } catch (const EComponentStreamError&) {
            throw;
        } catch (const Exception& e) {
            FailAt(At, What + ": " + e.what());
        }
    }

    // ---- the header and the body

    void ReadBody()
    {
        // The component stream may begin anywhere within Stream; the offsets in the messages are
        // built on this position.
        const int64_t start = Stream.GetPosition();
        uint8_t header[ComponentStreamHeaderSize];
        const int32_t got = Stream.Read(header, ComponentStreamHeaderSize);
        if (got < ComponentStreamHeaderSize)
            Fail(start + got, "the header ends after " + IntToStr(got) + " of its " +
                                  IntToStr(ComponentStreamHeaderSize) + " bytes");
        if (std::memcmp(header, ComponentStreamSignature, 4) != 0)
            Fail(start, "no component stream signature");
        const uint16_t version = GetLE16(header + 4);
        if (version != ComponentStreamVersion)
            Fail(start + 4, "version " + IntToStr(version) + " is not the version this reader knows (" +
                                IntToStr(ComponentStreamVersion) + ")");
        if (const uint16_t reserved = GetLE16(header + 6))
            Fail(start + 6, "the reserved field holds " + IntToStr(reserved) + ", not 0");
        const uint32_t length = GetLE32(header + 8);
        const int64_t left = Stream.GetSize() - Stream.GetPosition();
        // Checked before the resize, so a damaged length cannot ask for more memory than the bound
        // or the remaining stream allows. The bound also keeps the later casts of length to
        // int32_t in range.
        if (length > MaxComponentStreamBody || length > left)
            Fail(start + 8, "a body of " + IntToStr(length) + " bytes is " +
                                (length > MaxComponentStreamBody
                                     ? "over the bound of " + IntToStr(MaxComponentStreamBody) + " bytes"
                                     : "more than the " + IntToStr(left) + " bytes left"));
        // Must be set before the first FailAt, which adds it to the body position.
        BodyOffset = start + ComponentStreamHeaderSize;
        GuardAllocation([&] { Body.resize(length); });
        const int32_t read = Stream.Read(Body.data(), static_cast<int32_t>(length));
        if (read < static_cast<int32_t>(length))
            Fail(BodyOffset + read, "the body ends after " + IntToStr(read) + " of its " + IntToStr(length) + " bytes");
    }

    // ---- components

    TComponent& ReadRoot(TComponent* Instance)
    {
        const size_t at = Pos;
        const std::string className = String("the class name");
        const std::string name = String("the component name");
        if (Instance && !SameText(className, Instance->ClassName()))
            FailAt(at, "the stream holds a " + className + ", not a " + Instance->ClassName());
        // Create enters a new root in Touched through Begin; a given Instance has to be entered
        // separately. Root must be set before Children runs, since Child searches it and makes it
        // the owner.
        Root = Instance ? Instance : &Create(at, className, nullptr);
        if (Instance)
            Begin(*Instance, false);
        // With an empty name in the stream, Instance keeps the name it has.
        if (!name.empty())
            Call(at, "naming the " + className, [&] { Root->SetName(name); });
        Properties(*Root, 0);
        Children(*Root, 1);
        return *Root;
    }

    // A new component of the registered class ClassName, owned by Owner.
    TComponent& Create(size_t At, const std::string& ClassName, TComponent* Owner)
    {
        const TClassInfo* info = GetClass(ClassName);
        if (!info)
            FailAt(At, "class " + ClassName + " is not registered");
        if (!info->NewComponent)
            FailAt(At, "class " + ClassName + " cannot be made by name");
        // Counts components made by this read, not reused ones. The 4096th still passes; the next
        // one fails.
        if (++Components > MaxComponentStreamComponents)
            FailAt(At, "more than " + IntToStr(MaxComponentStreamComponents) + " components");
        // The pointer owns the new component until Begin has listed it. After the release, Abandon
        // is what frees it on failure.
        std::unique_ptr<TComponent> made(Call(At, "making a " + ClassName, [&] { return info->NewComponent(Owner); }));
        Begin(*made, true);
        return *made.release();
    }

    void Begin(TComponent& C, bool Created)
    {
        // Listed before it is flagged, so a component given csLoading here is one that CallLoaded
        // or Abandon can find to clear it.
        Touched.Add(C, Created);
        C.ComponentState |= csLoading;
    }

    // Depth is the level the children would have, 1 for those of the root. It is tested after the
    // end marker, so a component at level 32 can still close its empty list, though Children runs
    // for it with Depth 33.
    void Children(TComponent& Parent, int32_t Depth)
    {
        for (;;) {
            const size_t at = Pos;
            const uint8_t marker = Byte("the list of children");
            if (marker == EndOfList)
                return;
            if (marker != NextChild)
                FailAt(at, "byte " + IntToStr(marker) + " where a child of " + Parent.ClassName() +
                               " or the end of its children belongs");
            if (Depth > MaxComponentStreamDepth)
                FailAt(at, "components nested more than " + IntToStr(MaxComponentStreamDepth) + " levels deep");
            Child(Parent, Depth);
        }
    }

    void Child(TComponent& Parent, int32_t Depth)
    {
        const size_t at = Pos;
        const std::string className = String("the class name");
        const std::string name = String("the component name");
        // A hit can be a component to reuse, one this read has already handled, or a namesake of
        // another class; the two checks below sort these out.
        TComponent* c = Root->FindComponent(name);
        if (c && !SameText(c->ClassName(), className))
            FailAt(at, "the stream holds a " + className + " " + Quoted(name) + ", but the " + c->ClassName() +
                           " of that name is in the way");
        // Components made earlier in this read belong to Root too and are found just the same, so
        // Touched is what tells a repeated name from one to reuse.
        if (c && Touched.Contains(*c))
            FailAt(at, "component " + Quoted(name) + " appears twice");
        if (c) {
            Begin(*c, false);
        } else {
            // The owner is Root at every depth, not Parent. That is what lets nested components be
            // found by name for references and for the duplicate check.
            c = &Create(at, className, Root);
            Call(at, "naming the " + className, [&] { c->SetName(name); });
        }
        // Applies to reused components as well, which can put one inside a parent made by this
        // read; Abandon takes it off again on failure.
        if (c->HasParent())
            Call(at, "putting the " + className + " " + Quoted(name) + " into the " + Parent.ClassName(),
                 [&] { c->SetParentComponent(&Parent); });
        Properties(*c, 0);
        Children(*c, Depth + 1);
    }

    // ---- properties

    void Properties(TPersistent& Object, int32_t Depth)
    {
        if (Depth > MaxComponentStreamDepth)
            FailAt(Pos, "properties nested more than " + IntToStr(MaxComponentStreamDepth) + " levels deep");
        // Kept per list, so a repeated property is refused within one object while each item of a
        // collection may give the same one.
        std::vector<const TPropInfo*> seen;
        for (;;) {
            const size_t kindAt = Pos;
            const uint8_t kind = Byte("the property list");
            if (kind == EndOfList)
                return;
            // Keeps unknown numbers away from KindName, which casts the byte to TPropertyKind.
            if (kind < pkInteger || kind > pkComponent)
                FailAt(kindAt, "unknown property kind " + IntToStr(kind));
            const size_t nameAt = Pos;
            const std::string name = String("the property name");
            const TPropInfo* prop = Object.ClassType().FindProperty(name);
            if (!prop)
                FailAt(nameAt, Object.ClassName() + " has no published property " + Quoted(name));
            // The value is decoded by the kind in the property table, so a stream written with
            // another kind would be cut up at the wrong places from here on.
            if (prop->Kind != kind)
                FailAt(kindAt, Describe(Object, *prop) + " is a property of kind " + KindName(prop->Kind) +
                                   ", the stream holds kind " + KindName(kind));
            if (std::find(seen.begin(), seen.end(), prop) != seen.end())
                FailAt(nameAt, Describe(Object, *prop) + " is given twice");
            seen.push_back(prop);
            Value(Object, *prop, Depth);
        }
    }

    void Value(TPersistent& Object, const TPropInfo& Prop, int32_t Depth)
    {
        // Start of the value, so a setter's refusal is reported there and not behind the bytes
        // already consumed.
        const size_t at = Pos;
        switch (Prop.Kind) {
        // The cast restores the sign: FF FF FF FF becomes -1 here, but 4294967295 in the colour
        // case below.
        case pkInteger: SetOrdinal(at, Object, Prop, static_cast<int32_t>(Word32("an integer"))); break;
        case pkColor: SetOrdinal(at, Object, Prop, Word32("a colour")); break;
        case pkBoolean: SetOrdinal(at, Object, Prop, Boolean()); break;
        case pkEnumeration: SetOrdinal(at, Object, Prop, Ordinal(Object, Prop)); break;
        case pkSet: SetOrdinal(at, Object, Prop, SetMask(Object, Prop)); break;
        case pkString: {
            const std::string s = String("a string");
            Call(at, "setting " + Describe(Object, Prop), [&] { Prop.SetString(Object, s); });
            break;
        }
        case pkStrings: Strings(at, Object, Prop); break;
        case pkCollection: Collection(at, Object, Prop, Depth); break;
        // The object is not created; its properties are read into the one Object already holds,
        // and a null one is an error.
        case pkClass: Properties(*Target(at, Object, Prop.GetObject(Object), Prop), Depth + 1); break;
        case pkComponent: Reference(at, Object, Prop); break;
        }
    }

    void SetOrdinal(size_t At, TPersistent& Object, const TPropInfo& Prop, int64_t Value)
    {
        Call(At, "setting " + Describe(Object, Prop), [&] { Prop.SetOrdinal(Object, Value); });
    }

    int64_t Boolean()
    {
        const size_t at = Pos;
        const uint8_t b = Byte("a boolean");
        if (b > 1)
            FailAt(at, "boolean " + IntToStr(b) + " is neither 0 nor 1");
        return b;
    }

    // The result is the index in ValueNames: with the names clA, clB, clC, "clC" gives 2. SetMask
    // uses the same index as a bit number.
    int64_t Ordinal(const TPersistent& Object, const TPropInfo& Prop)
    {
        const size_t at = Pos;
        const std::string name = String("a value name");
        for (size_t i = 0; i < Prop.ValueNames.size(); ++i)
            if (SameText(Prop.ValueNames[i], name))
                return static_cast<int64_t>(i);
        FailAt(at, Quoted(name) + " is not a value of " + Describe(Object, Prop));
    }

    // Names with the ordinals 0 and 2 give 1 | 4 = 5. Their order does not matter, a repeated name
    // sets the same bit again, and a count of 0 gives the empty set.
    int64_t SetMask(const TPersistent& Object, const TPropInfo& Prop)
    {
        uint64_t mask = 0;
        for (uint32_t n = Count("a set of", MinStringSize, MaxSetElements); n > 0; --n)
            mask |= uint64_t(1) << Ordinal(Object, Prop);
        return static_cast<int64_t>(mask);
    }

    template <class T>
    T* Target(size_t At, const TPersistent& Object, T* Found, const TPropInfo& Prop) const
    {
        if (!Found)
            FailAt(At, Describe(Object, Prop) + " has no " + KindName(Prop.Kind) + " to read into");
        return Found;
    }

    void Strings(size_t At, TPersistent& Object, const TPropInfo& Prop)
    {
        TStrings* list = Target(At, Object, Prop.GetStrings(Object), Prop);
        const uint32_t n = Count("a string list of", MinStringSize);
        // All lines are read before the list is cleared, so a string cut short by the end of the
        // body leaves the old content in place.
        std::vector<std::string> lines;
        for (uint32_t i = 0; i < n; ++i)
            lines.push_back(String("a string of a list"));
        Call(At, "filling " + Describe(Object, Prop), [&] {
            list->Clear();
            for (const std::string& line : lines)
                list->Add(line);
        });
    }

    void Collection(size_t At, TPersistent& Object, const TPropInfo& Prop, int32_t Depth)
    {
        auto* collection = Target(At, Object, dynamic_cast<TCollection*>(Prop.GetObject(Object)), Prop);
        const uint32_t n = Count("a collection of", MinItemSize);
        // Every way out of the loop must reach one matching EndUpdate, hence the catch that calls
        // it and rethrows.
        collection->BeginUpdate();
        try {
            Call(At, "clearing " + Describe(Object, Prop), [&] { collection->Clear(); });
            for (uint32_t i = 0; i < n; ++i) {
                // Counted over all collections of the read, nested ones included, because an item
                // can be as short as one byte and a 16 MiB body could announce millions.
                if (++Items > MaxComponentStreamItems)
                    FailAt(Pos, "more than " + IntToStr(MaxComponentStreamItems) + " collection items");
                TCollectionItem* item =
                    Call(Pos, "adding an item to " + Describe(Object, Prop), [&] { return collection->Add(); });
                Properties(*item, Depth + 1);
            }
        } catch (...) {
            collection->EndUpdate();
            throw;
        }
        collection->EndUpdate();
    }

    void Reference(size_t At, TPersistent& Object, const TPropInfo& Prop)
    {
        std::string name = String("a component name");
        // An empty name stands for no component, so there is nothing to wait for and the property
        // is cleared at once. A real name may belong to a component further on in the body.
        if (name.empty())
            Call(At, "setting " + Describe(Object, Prop), [&] { Prop.SetReference(Object, nullptr); });
        else
            GuardAllocation([&] { Fixups.push_back({&Object, &Prop, std::move(name), At}); });
    }

    void ResolveFixups()
    {
        for (const TFixup& f : Fixups) {
            // Owned components come before the root, the order ReferenceName counts on when it
            // lets a reference to the root through.
            TComponent* target = Root->FindComponent(f.Name);
            if (!target && SameText(f.Name, Root->GetName()))
                target = Root;
            if (!target)
                FailAt(f.At, Describe(*f.Object, *f.Prop) + " refers to " + Quoted(f.Name) +
                                 ", which is not a component of this stream");
            // The name alone does not prove that the component found is of a class the property
            // can hold, so this is asked before the setter gets it.
            if (!f.Prop->AcceptsReference(*target))
                FailAt(f.At, Describe(*f.Object, *f.Prop) + " cannot refer to " + Quoted(f.Name) + ", a " +
                                 target->ClassName());
            Call(f.At, "setting " + Describe(*f.Object, *f.Prop), [&] { f.Prop->SetReference(*f.Object, target); });
        }
    }

    // ---- the end of a read

    void CallLoaded()
    {
        // A copy, because a Loaded that frees components shrinks Touched.Entries through
        // Notification and would upset a loop over it.
        std::vector<TComponent*> order;
        for (const auto& e : Touched.Entries)
            order.push_back(e.Component);
        for (TComponent* c : order) {
            if (!Touched.Contains(*c))
                continue; // freed by an earlier Loaded
            // csLoading is still set while Loaded runs and is cleared after it. The call is not
            // wrapped in Call, so an exception keeps its own type on the way to the caller.
            c->Loaded();
            c->ComponentState &= ~csLoading;
        }
    }

    // After a failure: what the reader made is freed, the rest is no longer loading. A surviving
    // component whose parent is about to go is taken off it first, since a parent control frees
    // its children.
    void Abandon()
    {
        for (const auto& e : Touched.Entries) {
            if (e.Created)
                continue;
            e.Component->ComponentState &= ~csLoading;
            if (e.Component->HasParent() && Touched.IsCreated(e.Component->GetParentComponent()))
                e.Component->SetParentComponent(nullptr);
        }
        // Asks for the last entry anew each time, because one deletion can take others along and
        // Notification then drops them. With root, panel and button made in that order, the button
        // goes first and the root last.
        while (TComponent* c = Touched.TakeLastCreated())
            delete c;
        Touched.Forget();
    }

    TStream& Stream;
    std::vector<uint8_t> Body;
    int64_t BodyOffset = 0;
    // Next unread byte of Body; equal to Body.size() once everything is consumed.
    size_t Pos = 0;
    TComponent* Root = nullptr;
    TReadComponents Touched;
    std::vector<TFixup> Fixups;
    int32_t Components = 0;
    int32_t Items = 0;
};

void WriteComponentStream(TStream& Stream, TComponent& Root)
{
    // The bytes are complete before the first one goes out, so a refused component leaves Stream
    // untouched.
    const std::vector<uint8_t> bytes = TComponentWriter(Root).Write();
    Stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TComponent* ReadComponentStream(TStream& Stream, TComponent* Instance)
{
    // Position, counters and fixups belong to a single read, hence a new reader for each call.
    return TComponentReader(Stream).Read(Instance);
}

} // namespace platform
