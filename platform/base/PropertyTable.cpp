#include <platform/base/PropertyTable.h>

namespace platform {

bool IsStoredProp(const TPropInfo& Prop, TPersistent& Object)
{
    if (Prop.Stored && !Prop.Stored(Object))
        return false;
    switch (Prop.Kind) {
    case pkInteger:
    case pkBoolean:
    case pkEnumeration:
    case pkSet:
    case pkColor: return !Prop.DefaultOrdinal || Prop.GetOrdinal(Object) != *Prop.DefaultOrdinal;
    case pkString: return !Prop.DefaultString || Prop.GetString(Object) != *Prop.DefaultString;
    case pkStrings: return Prop.GetStrings(Object) != nullptr;
    case pkCollection:
    case pkClass: return Prop.GetObject(Object) != nullptr;
    case pkComponent: return Prop.GetReference(Object) != nullptr;
    }
    return false;
}

} // namespace platform
