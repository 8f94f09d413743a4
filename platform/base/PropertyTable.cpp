/*
 * Decides whether a property's value belongs in a stream and words a property's description for
 * people. Both work from a TPropInfo entry and switch on its Kind, which tells which accessors and
 * default are set. IsStoredProp reads the live object, while DescribeProperty uses the table entry
 * alone and so can state the rules but not their outcome. A new kind needs a case in IsStoredProp
 * and PropertyKindName, and in the text helpers if its values are not plain numbers.
 */
#include <platform/base/PropertyTable.h>
#include <platform/base/StrUtils.h>

#include <cstdio>

namespace platform {

bool IsStoredProp(const TPropInfo& Prop, TPersistent& Object)
{
    // The stored rule can only veto: when it holds, the value must still differ from the default,
    // or the object be present.
    if (Prop.Stored && !Prop.Stored(Object))
        return false;
    switch (Prop.Kind) {
    case pkInteger:
    case pkBoolean:
    case pkEnumeration:
    case pkSet:
    // Without a default the test ends before the getter is called, and the property is stored
    // whatever its value.
    case pkColor: return !Prop.DefaultOrdinal || Prop.GetOrdinal(Object) != *Prop.DefaultOrdinal;
    case pkString: return !Prop.DefaultString || Prop.GetString(Object) != *Prop.DefaultString;
    case pkStrings: return Prop.GetStrings(Object) != nullptr;
    case pkCollection:
    case pkClass: return Prop.GetObject(Object) != nullptr;
    case pkComponent: return Prop.GetReference(Object) != nullptr;
    }
    // Reached when Kind holds a number outside the enumeration; such a property is not stored.
    return false;
}

namespace {

std::string JoinNames(const std::vector<std::string_view>& Names, uint64_t Mask)
{
    std::string text;
    // Bit i selects name i: mask 5 over three names joins the first and third. Bits beyond the
    // last name are ignored.
    for (size_t i = 0; i < Names.size(); ++i)
        if (Mask >> i & 1)
            text += (text.empty() ? "" : ", ") + std::string(Names[i]);
    return text;
}

std::string OrdinalText(const TPropInfo& Prop, int64_t Value)
{
    switch (Prop.Kind) {
    case pkBoolean: return Value ? "true" : "false";
    case pkEnumeration:
        // An ordinal without a name, negative or past the end, is shown as its number.
        return Value >= 0 && static_cast<size_t>(Value) < Prop.ValueNames.size()
                   ? std::string(Prop.ValueNames[static_cast<size_t>(Value)])
                   : IntToStr(Value);
    case pkSet: return "[" + JoinNames(Prop.ValueNames, static_cast<uint64_t>(Value)) + "]";
    case pkColor: {
        char hex[16];
        // Shows the low 32 bits, so 255 gives "$000000FF" and -1 gives "$FFFFFFFF".
        std::snprintf(hex, sizeof hex, "$%08X", static_cast<unsigned>(Value));
        return hex;
    }
    default: return IntToStr(Value);
    }
}

std::string DefaultText(const TPropInfo& Prop)
{
    // Stays empty when no default is declared, which keeps that case apart from a declared default
    // of 0 or an empty string.
    std::optional<std::string> value;
    switch (Prop.Kind) {
    case pkStrings:
    case pkCollection:
    case pkClass:
    case pkComponent: return Prop.Stored ? "stored when present and its rule holds" : "stored when present";
    case pkString:
        if (Prop.DefaultString)
            value = "\"" + *Prop.DefaultString + "\"";
        break;
    default:
        if (Prop.DefaultOrdinal)
            value = OrdinalText(Prop, *Prop.DefaultOrdinal);
    }
    if (Prop.Stored)
        return (value ? "default " + *value : "no default") + ", stored when its rule holds";
    return value ? "default " + *value : "no default (always stored)";
}

} // namespace

std::string_view PropertyKindName(TPropertyKind Kind)
{
    switch (Kind) {
    case pkInteger: return "integer";
    case pkBoolean: return "boolean";
    case pkEnumeration: return "enumeration";
    case pkSet: return "set";
    case pkString: return "string";
    case pkColor: return "colour";
    case pkStrings: return "string list";
    case pkCollection: return "collection";
    case pkClass: return "object";
    case pkComponent: return "component reference";
    }
    return "unknown";
}

std::string DescribeProperty(const TPropInfo& Prop)
{
    std::string text = Prop.Name + ": " + std::string(PropertyKindName(Prop.Kind));
    // A mask of all ones makes JoinNames list the names instead of selecting by value.
    if (!Prop.ValueNames.empty())
        text += " (" + JoinNames(Prop.ValueNames, ~uint64_t{0}) + ")";
    return text + ", " + DefaultText(Prop);
}

} // namespace platform
