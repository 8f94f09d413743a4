/*
 * Implements run-time class information: readable type names, property lookup along the Parent
 * chain, assignment between objects, and a registry of classes by name. The registry holds
 * pointers, so a TClassInfo must outlive its registration. Classes are the same when their
 * TClassInfo addresses match, while names are compared ignoring case. RegisterClass and FindClass
 * both search through GetClass, so they agree on what counts as the same name.
 */
#include <platform/base/Exception.h>
#include <platform/base/Persistent.h>
#include <platform/base/StrUtils.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace platform {

namespace {

// Every registered class; a function's static so that registrations made while libraries load
// find it constructed.
std::vector<const TClassInfo*>& Registry()
{
    static std::vector<const TClassInfo*> classes;
    return classes;
}

} // namespace

std::string ClassNameOf(const std::type_info& Type)
{
    const char* mangled = Type.name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If it
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so "platform::TScrollBar" becomes "TScrollBar".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool TClassInfo::InheritsFrom(const TClassInfo& Other) const
{
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &Other)
            return true;
    return false;
}

std::vector<const TPropInfo*> TClassInfo::AllProperties() const
{
    // Starts from the parent's finished list, then overrides in place or appends. A parent giving
    // Left, Color and a class declaring Color, Width yield Left, the new Color, Width.
    std::vector<const TPropInfo*> all = Parent ? Parent->AllProperties() : std::vector<const TPropInfo*>{};
    for (const TPropInfo& p : Properties) {
        auto same = std::find_if(all.begin(), all.end(), [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
        if (same != all.end())
            *same = &p;
        else
            all.push_back(&p);
    }
    return all;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view PropName) const
{
    // Searches from the derived class upwards, so a redeclared property hides the inherited one,
    // in agreement with AllProperties.
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
            if (SameText(p.Name, PropName))
                return &p;
    return nullptr;
}

const TClassInfo TPersistent::ClassInfo = MakeClassInfo<TPersistent>("TPersistent", nullptr);

// Gives the source a chance to copy itself into a class that does not know it. An AssignTo
// override should pass unknown destinations to its base, which raises, and not call Assign back,
// which could recurse without end.
void TPersistent::Assign(const TPersistent& Source) { Source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& Dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest.ClassName());
}

void RegisterClass(const TClassInfo& Info)
{
    const TClassInfo* known = GetClass(Info.Name);
    if (known == &Info)
        return;
    if (known)
        throw EInvalidOperation("A class named " + Info.Name + " is already registered");
    Registry().push_back(&Info);
}

void UnRegisterClass(const TClassInfo& Info)
{
    auto& classes = Registry();
    // The same information is held once however often it was registered, so a single call removes
    // it.
    classes.erase(std::remove(classes.begin(), classes.end(), &Info), classes.end());
}

const TClassInfo* GetClass(std::string_view Name)
{
    for (const TClassInfo* c : Registry())
        if (SameText(c->Name, Name))
            return c;
    return nullptr;
}

const TClassInfo& FindClass(std::string_view Name)
{
    if (const TClassInfo* c = GetClass(Name))
        return *c;
    throw EClassNotFound("Class " + std::string(Name) + " not found");
}

void RaiseInvalidCast(const TObject& Object, const std::type_info& Target)
{
    throw EInvalidCast("Invalid class typecast: a " + Object.ClassName() + " is not a " + ClassNameOf(Target));
}

} // namespace platform
