/*
 * Builds a property row from a label and an edit box, names it after the map's definition and lays
 * it out for a total width. SetMapData re-reads the name itself; after changing PropIndex alone
 * the host must call RefreshProperty. Naming updates MinWidth but moves nothing, as only
 * SetTotalWidth does the layout.
 */
#include <pixlark/GBPropEdit.h>

#include <platform/ui/Edit.h>
#include <platform/ui/Label.h>

namespace pixlark {

const platform::TClassInfo TGBPropEdit::ClassInfo = platform::MakeClassInfo<TGBPropEdit>(
    "TGBPropEdit", &platform::TWinControl::ClassInfo,
    {
        platform::TPublished<TGBPropEdit>::Integer("TotalWidth", &TGBPropEdit::GetTotalWidth,
                                                   &TGBPropEdit::SetTotalWidth),
    });

TGBPropEdit::TGBPropEdit(platform::TComponent* AOwner)
    : platform::TCustomControl(AOwner), FLabel(new platform::TLabel(this)), FEdit(new platform::TEdit(this))
{
    FLabel->SetParent(this);
    FLabel->SetAutoSize(false);
    FLabel->SetBounds(0, 3, FLabel->GetWidth(), FLabel->GetHeight());
    FEdit->SetParent(this);
    FEdit->SetAutoSize(false);
    FEdit->SetBounds(FEdit->GetLeft(), 0, EditWidth, EditHeight);
    // An "&" in a property's name makes its accelerator reach the box.
    FLabel->SetFocusControl(FEdit);
}

TGBPropEdit::~TGBPropEdit()
{
    // Owned components and children: freed while the strip is still whole.
    delete FEdit;
    delete FLabel;
}

void TGBPropEdit::Loaded()
{
    // The inherited step runs first, so the fixed height replaces whatever height was loaded.
    platform::TCustomControl::Loaded();
    SetHeight(LoadedHeight);
}

void TGBPropEdit::SetMapData(TGBMapType* Value)
{
    FMapData = Value;
    RefreshProperty();
}

void TGBPropEdit::RefreshProperty()
{
    // The map's getter does not check its index.
    if (!FMapData || PropIndex < 0 || PropIndex >= FMapData->PropCount)
        return;
    TGBPropDef def;
    FMapData->GetPropDef(PropIndex, def);
    FLabel->SetCaption(def.Name.Str());
    // A name 60 pixels wide gives 60 + 15 + 38 = 113.
    MinWidth = GetCanvas().TextWidth(FLabel->GetCaption()) + Gap + EditWidth;
}

void TGBPropEdit::SetTotalWidth(int32_t T)
{
    TotalWidth = T;
    // For T = 200 the label is 147 wide and the box starts at 162.
    FLabel->SetWidth(T - Gap - EditWidth);
    FEdit->SetLeft(T - EditWidth);
    SetWidth(T);
}

} // namespace pixlark
