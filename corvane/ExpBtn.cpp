/*
 * Swaps a speed button's Glyph between the host's coloured bitmap and a silhouette computed from
 * it. BuildBitmaps computes the silhouette, RestingPicture decides what an idle button shows, and
 * ShowPicture copies the choice into Glyph and records it in FShown. The mouse and group messages
 * go through these, and FShown spares them needless copies.
 */
#include <corvane/ExpBtn.h>

#include <platform/graphics/Canvas.h>

namespace corvane {

using platform::TBitmap;

namespace {

const platform::TClassRegistration Registration(TExpButton::ClassInfo);

} // namespace

const platform::TClassInfo TExpButton::ClassInfo = platform::MakeClassInfo<TExpButton>(
    "TExpButton", &platform::TSpeedButton::ClassInfo,
    {
        platform::TPublished<TExpButton>::Boolean("KeepColor", &TExpButton::KeepColor, &TExpButton::KeepColor),
    });

TExpButton::TExpButton(platform::TComponent* AOwner) : TSpeedButton(AOwner) {}

void TExpButton::SetMainGlyph(TBitmap* Value)
{
    FMainGlyph = Value;
    BuildBitmaps();
}

bool TExpButton::IsDesigning() const { return (GetComponentState() & platform::csDesigning) != 0; }

TExpButton::TShown TExpButton::RestingPicture() const { return GetDown() && KeepColor ? shMainGlyph : shSilhouette; }

// In a design environment the glyph set there stays.
void TExpButton::ShowPicture(TShown Which)
{
    if (IsDesigning())
        return;
    const TBitmap none;
    const TBitmap* picture = Which == shMainGlyph ? FMainGlyph : &FSilhouette;
    // SetGlyph is given an empty bitmap when there is no MainGlyph, so the pointer is never
    // dereferenced while null.
    SetGlyph(picture ? *picture : none);
    FShown = Which;
}

void TExpButton::BuildBitmaps()
{
    if (!FMainGlyph || IsDesigning())
        return;
    const platform::TCanvas& source = FMainGlyph->GetCanvas();
    const platform::TColor background = source.GetPixels(0, 0);
    // This changes the host's own bitmap, not a copy.
    FMainGlyph->SetTransparentColor(background);
    FSilhouette.SetSize(FMainGlyph->GetWidth(), FMainGlyph->GetHeight());
    platform::TCanvas& target = FSilhouette.GetCanvas();
    for (int32_t x = 0; x < FMainGlyph->GetWidth(); ++x)
        for (int32_t y = 0; y < FMainGlyph->GetHeight(); ++y) {
            const platform::TColor p = source.GetPixels(x, y);
            target.SetPixels(x, y, p != platform::clBlack && p != background ? platform::clWhite : p);
        }
    FSilhouette.SetTransparentColor(background);
    ShowPicture(RestingPicture());
}

void TExpButton::KludgeKeepColor() { ShowPicture(RestingPicture()); }

void TExpButton::Loaded()
{
    BuildBitmaps();
    TSpeedButton::Loaded();
}

void TExpButton::CMMouseEnter(platform::TMessage& Message)
{
    if (GetFlat() && GetEnabled() && FShown != shMainGlyph)
        ShowPicture(shMainGlyph);
    TSpeedButton::CMMouseEnter(Message);
}

void TExpButton::CMMouseLeave(platform::TMessage& Message)
{
    // With KeepColor on and the button down, RestingPicture gives shMainGlyph, so leaving changes
    // nothing.
    if (GetFlat() && GetEnabled() && !FDragging && FShown != shSilhouette && RestingPicture() == shSilhouette)
        ShowPicture(shSilhouette);
    TSpeedButton::CMMouseLeave(Message);
}

void TExpButton::CMButtonPressed(platform::TMessage& Message)
{
    // The inherited handling comes first because it can change Down, which RestingPicture reads.
    // While the component is loading the picture is left alone; Loaded builds it afterwards.
    TSpeedButton::CMButtonPressed(Message);
    if (platform::TCMButtonPressed(Message).GroupIndex == GetGroupIndex() &&
        (GetComponentState() & platform::csLoading) == 0)
        KludgeKeepColor();
}

} // namespace corvane
