/*
 * Builds a fixed-size colour picker out of child controls and ties their events together. A colour
 * pointed at on the chart is written into three number boxes as five-bit values and read back by
 * UpdateColor, which sets the view; a key released in a box enters at that same step. A click on
 * the chart, or a key released while all boxes hold numbers, then copies ViewColor to FirstColor
 * and the swatch and raises OnChange. Both colours are kept untranslated, so GBCFilter alters what
 * is drawn, not what is picked. The view's caption doubles as state: it is empty while the view
 * shows a colour.
 */
#include <pixlark/GammaPanel.h>

#include <corvane/mainlib.h>
#include <pixlark/ColorController.h>
#include <pixlark/Resources.h>
#include <platform/base/Persistent.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Image.h>
#include <platform/ui/Label.h>
#include <platform/ui/Screen.h>
#include <platform/ui/Shape.h>

#include <algorithm>
#include <array>
#include <optional>

namespace pixlark {

// FirstColor and GBCFilter go through their setters, so setting them as properties raises OnChange
// or swaps the chart just as a call does; LastRGB and SuppressChanges are plain fields.
const platform::TClassInfo TGammaPanel::ClassInfo = platform::MakeClassInfo<TGammaPanel>(
    "TGammaPanel", &platform::TCustomPanel::ClassInfo,
    {
        platform::TPublished<TGammaPanel>::Color("FirstColor", &TGammaPanel::GetFirstColor, &TGammaPanel::SetFirstColor,
                                                 0),
        platform::TPublished<TGammaPanel>::Integer("LastRGB", &TGammaPanel::LastRGB, &TGammaPanel::LastRGB),
        platform::TPublished<TGammaPanel>::Boolean("SuppressChanges", &TGammaPanel::SuppressChanges,
                                                   &TGammaPanel::SuppressChanges),
        platform::TPublished<TGammaPanel>::Boolean("GBCFilter", &TGammaPanel::GetGBCFilter, &TGammaPanel::SetGBCFilter),
    });

using platform::TColor;

namespace {

constexpr int32_t PanelWidth = 53, PanelHeight = 230;
constexpr int32_t BoxHeight = 17; // a label of 11 centred beside it, a pixel between the boxes
constexpr TColor NoColor = 0x808080; // the view while a box is empty
constexpr int32_t MaxValue = 31;

using TFiveBits = std::array<int32_t, 3>; // red, green, blue, each 0..31

TFiveBits FiveBits(TColor Color)
{
    // A system colour holds an index instead of components, so it is resolved before the shifts.
    // Dropping three low bits maps 0..255 onto 0..31: 200 gives 25 and 255 gives 31.
    const TColor c = platform::ColorToRGB(Color);
    return {platform::GetRValue(c) >> 3, platform::GetGValue(c) >> 3, platform::GetBValue(c) >> 3};
}

// Needs values of 0 to 31 for the shifted result to fit a byte: 25 becomes 200, but 32 would
// become 256, which the cast cuts to 0. UpdateColor clamps its values before it calls this.
TColor FromFiveBits(const TFiveBits& v)
{
    auto byte = [](int32_t value) { return static_cast<uint8_t>(value << 3); };
    return platform::RGB(byte(v[0]), byte(v[1]), byte(v[2]));
}

// A frame with one lowered inner bevel, as the chart, the values and the swatch have.
void MakeFrame(platform::TPanel& Frame)
{
    Frame.SetBevelInner(platform::bvLowered);
    Frame.SetBevelOuter(platform::bvNone);
    Frame.SetBevelWidth(1);
    Frame.SetBorderStyle(platform::bsNone);
}

} // namespace

// CreateChildren reads the panel's colour, CursorNumber and FirstColor, so these are set before it
// runs. The chart image exists only afterwards, which is why the loaded chart is handed to it
// last.
TGammaPanel::TGammaPanel(platform::TComponent* AOwner) : platform::TCustomPanel(AOwner)
{
    StoredChart.LoadFromResourceName(HInstance(), "GAMMA");
    ControlStyle = platform::csCaptureMouse | platform::csClickEvents | platform::csOpaque | platform::csFixedWidth |
                   platform::csFixedHeight;
    SetBounds(GetLeft(), GetTop(), PanelWidth, PanelHeight);
    SetVisible(true);
    SetEnabled(true);
    SetAlign(platform::alNone);
    SetBevelInner(platform::bvRaised);
    SetBevelOuter(platform::bvLowered);
    SetBevelWidth(1);
    SetBorderStyle(platform::bsNone);
    SetBorderWidth(0);
    platform::Screen->SetCursors(CursorNumber, platform::LoadCursorA(HInstance(), "PIP"));
    SetColor(platform::clBtnFace);
    GetFont().SetName("MS Serif");
    GetFont().SetSize(7);
    FirstColor = 0;
    CreateChildren();
    ChartImage->GetPicture().SetBitmap(StoredChart);
}

TGammaPanel::~TGammaPanel()
{
    // Children and owned components both: each goes while the panel it lies on is still whole.
    delete ChartImage;
    delete Swatch;
    delete RedBox;
    delete RedLabel;
    delete GreenBox;
    delete GreenLabel;
    delete BlueBox;
    delete BlueLabel;
    delete SwatchFrame;
    delete View;
    delete ValueFrame;
    delete ChartFrame;
}

// Owner and parent differ: the panel owns the child, while Parent is the panel or frame it lies
// on, and the bounds count from Parent's corner.
template <class T>
T* TGammaPanel::AddChild(platform::TWinControl& Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    auto* child = new T(this);
    child->SetParent(&Parent);
    child->SetBounds(Left, Top, Width, Height);
    child->SetPopupMenu(GetPopupMenu());
    return child;
}

// SetViewColor needs View and SetFirstControls needs Swatch, so each call follows the creation of
// its control. Positions are relative to the frames: the view at (3, 58) in a frame at (2, 136)
// lands at (5, 194) of the panel.
void TGammaPanel::CreateChildren()
{
    ChartFrame = AddChild<platform::TPanel>(*this, 2, 2, 49, 100);
    MakeFrame(*ChartFrame);
    ChartFrame->SetColor(GetColor()); // the panel's colour now, not following it later
    ChartFrame->SetCursor(CursorNumber);
    ChartFrame->OnMouseMove = [this](platform::TObject* s, platform::TShiftState sh, int32_t x, int32_t y) {
        AllMouseMove(s, sh, x, y);
    };

    ValueFrame = AddChild<platform::TPanel>(*this, 2, 136, 49, 92);
    MakeFrame(*ValueFrame);
    ValueFrame->SetParentColor(true);

    SwatchFrame = AddChild<platform::TPanel>(*this, 2, 104, 49, 30);
    MakeFrame(*SwatchFrame);
    SwatchFrame->SetParentColor(true);

    View = AddChild<platform::TPanel>(*ValueFrame, 3, 58, 42, 31);
    View->SetAlignment(platform::taCenter);
    View->SetBevelInner(platform::bvNone);
    View->SetBevelOuter(platform::bvLowered);
    View->SetBevelWidth(1);
    View->SetBorderStyle(platform::bsNone);
    SetViewColor(NoColor);
    View->SetCaption("None");

    CreateValueBoxes();

    Swatch = AddChild<platform::TShape>(*SwatchFrame, 1, 1, 47, 28);
    Swatch->SetShape(platform::stRectangle);
    SetFirstControls(FirstColor);
    Swatch->OnMouseDown = [this](platform::TObject* s, platform::TMouseButton b, platform::TShiftState sh, int32_t x,
                                 int32_t y) { FirstMouseDown(s, b, sh, x, y); };
    Swatch->OnMouseMove = [this](platform::TObject* s, platform::TShiftState sh, int32_t x, int32_t y) {
        FirstMouseMove(s, sh, x, y);
    };

    ChartImage = AddChild<platform::TImage>(*ChartFrame, 0, 0, 48, 98);
    ChartImage->SetAlign(platform::alClient);
    ChartImage->SetStretch(false);
    ChartImage->SetAutoSize(true);
    ChartImage->SetCenter(true);
    ChartImage->SetCursor(CursorNumber);
    ChartImage->OnClick = [this](platform::TObject* s) { GammaClick(s); };
    ChartImage->OnMouseMove = [this](platform::TObject* s, platform::TShiftState sh, int32_t x, int32_t y) {
        ImgMouseMove(s, sh, x, y);
    };
}

// The boxes are 18 pixels apart, BoxHeight and one free pixel. Each label starts 3 below its box's
// top, as (17 - 11) / 2 = 3 centres it. The box is made first because the label passes the focus
// on to it.
void TGammaPanel::CreateValueBoxes()
{
    RedBox = AddBox(3);
    RedLabel = AddLabel(6, "&R", *RedBox);
    GreenBox = AddBox(21);
    GreenLabel = AddLabel(24, "&G", *GreenBox);
    BlueBox = AddBox(39);
    BlueLabel = AddLabel(42, "&B", *BlueBox);
}

// Two typed digits reach 99 at most. Stray characters are removed on every change, but the limit
// of 31 and the colour wait until a key is released.
platform::TEdit* TGammaPanel::AddBox(int32_t Top)
{
    auto* box = AddChild<platform::TEdit>(*ValueFrame, 24, Top, 18, BoxHeight);
    box->SetAutoSize(false);
    box->SetMaxLength(2);
    box->SetColor(platform::clWindow);
    box->OnChange = [this](platform::TObject* s) { EdChange(s); };
    box->OnKeyUp = [this](platform::TObject* s, uint16_t& key, platform::TShiftState sh) { EdKeyUp(s, key, sh); };
    return box;
}

platform::TLabel* TGammaPanel::AddLabel(int32_t Top, const char* Caption, platform::TEdit& Box)
{
    auto* label = AddChild<platform::TLabel>(*ValueFrame, 7, Top, 21, 11);
    label->SetCaption(Caption);
    label->SetAutoSize(true);
    label->SetAlignment(platform::taLeftJustify);
    label->SetParentColor(true);
    label->SetFocusControl(&Box);
    return label;
}

// ViewColor keeps the colour as given and only the painted one is translated. PickViewColor copies
// ViewColor, so translating it here would put the screen look into the picked colour.
void TGammaPanel::SetViewColor(TColor Color)
{
    ViewColor = Color;
    View->SetColor(GBCFilter ? TranslateToGBCColor(Color) : Color);
}

// Paints the swatch only; callers set FirstColor themselves. Pen and brush share one colour, so
// the rectangle shows no outline.
void TGammaPanel::SetFirstControls(TColor Color)
{
    const TColor shown = GBCFilter ? TranslateToGBCColor(Color) : Color;
    Swatch->SetBrush({shown, platform::bsSolid});
    Swatch->SetPen({shown});
}

void TGammaPanel::WriteBoxes(TColor Color)
{
    const TFiveBits v = FiveBits(Color);
    RedBox->SetText(platform::IntToStr(v[0]));
    GreenBox->SetText(platform::IntToStr(v[1]));
    BlueBox->SetText(platform::IntToStr(v[2]));
}

// The trip through the boxes and back quantises the colour: a red of 255 is written as 31 and
// returns as 248. Updating keeps EdKeyUp from computing a colour while only some boxes are
// written; UpdateColor then runs once for all three.
void TGammaPanel::ChangeColor(TColor Color)
{
    Updating = true;
    WriteBoxes(Color);
    Updating = false;
    UpdateColor();
}

void TGammaPanel::UpdateColor()
{
    TFiveBits v{};
    platform::TEdit* boxes[3] = {RedBox, GreenBox, BlueBox};
    bool complete = true;
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<int32_t> value = platform::TryStrToInt(boxes[i]->GetText());
        // An empty box gives no value. The loop goes on all the same, so that the boxes after it
        // still have values above 31 corrected.
        if (!value) {
            complete = false;
            continue;
        }
        // Values above 31 are corrected where a key is released; text that arrived without one
        // (an input method) is corrected here, so that no wider value wraps into a wrong colour.
        if (*value > MaxValue)
            boxes[i]->SetText(platform::IntToStr(MaxValue));
        // The number read before the correction is still in value, so it is clamped as well: 45
        // leaves 31 both in the box and in v.
        v[i] = std::clamp(*value, 0, MaxValue);
    }
    // Caption and colour change together, because EdKeyUp takes an empty caption to mean a
    // complete colour. Boxes of 16, 0 and 31 make RGB(128, 0, 248).
    if (complete) {
        View->SetCaption("");
        SetViewColor(FromFiveBits(v));
    } else {
        View->SetCaption("None");
        SetViewColor(NoColor);
    }
}

void TGammaPanel::DoChange()
{
    if (OnChange)
        OnChange(this);
}

// FirstColor and the swatch are set before OnChange, so a handler that reads the panel finds the
// new colour.
void TGammaPanel::PickViewColor()
{
    FirstColor = ViewColor;
    SetFirstControls(ViewColor);
    DoChange();
}

// FirstColor keeps all bits of V while the view gets the quantised colour: for a red of 255 the
// swatch is drawn from 255 and the view from 248. OnChange comes last, when every control has been
// updated.
void TGammaPanel::SetFirstColor(TColor V)
{
    FirstColor = V;
    SetFirstControls(V);
    ChangeColor(V);
    DoChange();
}

// Only the picture is swapped. ImgMouseMove reads StoredChart, so a point on the chart yields the
// same plain colour with the filter on or off.
void TGammaPanel::SetGBCFilter(bool V)
{
    GBCFilter = V;
    if (V)
        ChartImage->GetPicture().GetBitmap().LoadFromResourceName(HInstance(), "GBCGAMMA");
    else
        ChartImage->GetPicture().SetBitmap(StoredChart);
}

void TGammaPanel::Change()
{
    Changed();
    DoChange();
    Invalidate();
}

// Leaves ViewColor at NoColor and the caption at "None", so a key released while a box is still
// empty picks nothing.
void TGammaPanel::AllMouseMove(platform::TObject*, platform::TShiftState, int32_t, int32_t)
{
    Updating = true;
    RedBox->SetText("");
    GreenBox->SetText("");
    BlueBox->SetText("");
    Updating = false;
    UpdateColor();
}

void TGammaPanel::ImgMouseMove(platform::TObject*, platform::TShiftState, int32_t X, int32_t Y)
{
    View->SetCaption("");
    // The image area is two pixels wider and higher than the chart, and a held press reports
    // points anywhere: the chart's nearest pixel stands for them rather than no colour at all.
    const int32_t x = std::clamp(X, 0, StoredChart.GetWidth() - 1);
    // In a chart 96 pixels high, Y = 97 reads row 95 and Y = -5 reads row 0.
    const int32_t y = std::clamp(Y, 0, StoredChart.GetHeight() - 1);
    ChangeColor(StoredChart.GetCanvas().GetPixels(x, y));
}

// The click's own position is not used: the colour picked is the one the last pointer move left in
// the view.
void TGammaPanel::GammaClick(platform::TObject*) { PickViewColor(); }

void TGammaPanel::FirstMouseDown(platform::TObject*, platform::TMouseButton, platform::TShiftState, int32_t, int32_t)
{
    DoChange();
}

// Bypasses UpdateColor. With a red of 255 in FirstColor the view keeps 255 while the box says 31;
// a key then released in a box goes through UpdateColor and picks 248.
void TGammaPanel::FirstMouseMove(platform::TObject*, platform::TShiftState, int32_t, int32_t)
{
    View->SetCaption("");
    SetViewColor(FirstColor);
    WriteBoxes(FirstColor);
}

void TGammaPanel::EdChange(platform::TObject* Sender) { corvane::ForceNumbers(*platform::As<platform::TEdit>(Sender)); }

// The order counts: the box is corrected before UpdateColor reads it, and UpdateColor settles the
// caption before it is tested. With one box empty the caption is "None" and FirstColor stays as it
// was.
void TGammaPanel::EdKeyUp(platform::TObject* Sender, uint16_t&, platform::TShiftState)
{
    platform::TEdit& box = *platform::As<platform::TEdit>(Sender);
    if (const std::optional<int32_t> value = platform::TryStrToInt(box.GetText()); value && *value > MaxValue)
        box.SetText(platform::IntToStr(MaxValue));
    if (!Updating)
        UpdateColor();
    if (View->GetCaption().empty())
        PickViewColor();
}

// The base class first handles the size that was given; then the fixed size is put back at the
// current position.
void TGammaPanel::WMSize(platform::TMessage& Message)
{
    platform::TCustomPanel::WMSize(Message);
    SetBounds(GetLeft(), GetTop(), PanelWidth, PanelHeight);
    Invalidate();
}

void TGammaPanel::CMFontChanged(platform::TMessage& Message)
{
    platform::TCustomPanel::CMFontChanged(Message);
    Invalidate();
}

void TGammaPanel::CMColorChanged(platform::TMessage& Message)
{
    platform::TCustomPanel::CMColorChanged(Message);
    Invalidate();
}

} // namespace pixlark
