/*
 * Fills forms with panels, labels, shapes, images and speed buttons, each in a range of settings
 * laid out side by side for one picture. Small helpers create a control, give it its parent,
 * bounds and caption and return it, and the exhibit functions then change just the properties they
 * want to show. The pictures on images and buttons are painted in code. The hint comes in two
 * steps: AddHintButton builds the form, and OpenHint, called once the form is shown, moves the
 * pointer onto the button.
 */
#include <tools/gallery/StaticWidgetExhibits.h>

#include <platform/graphics/Bitmap.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/HintTracker.h>
#include <platform/ui/Image.h>
#include <platform/ui/Label.h>
#include <platform/ui/Panel.h>
#include <platform/ui/Shape.h>
#include <platform/ui/SpeedButton.h>

#include <string>

using namespace platform;

namespace gallery {

namespace {

// The owner is the form even when the parent is another panel; the bounds are relative to the
// parent.
TPanel* AddPanel(TWinControl& parent, TRect bounds, const std::string& caption)
{
    auto* panel = new TPanel(parent.GetParentForm());
    panel->SetParent(&parent);
    panel->SetBoundsRect(bounds);
    panel->SetCaption(caption);
    return panel;
}

// Takes a position but no size, which is left to the label's automatic sizing; callers that want a
// fixed box turn that off.
TLabel* AddLabel(TWinControl& parent, TPoint at, const std::string& caption)
{
    auto* label = new TLabel(parent.GetParentForm());
    label->SetParent(&parent);
    label->SetLeft(at.X);
    label->SetTop(at.Y);
    label->SetCaption(caption);
    return label;
}

// One channel of the fully saturated hue at Step of 270 around the colour circle (red, yellow,
// green, cyan, blue, magenta: 45 steps each): full, falling, off or rising.
uint8_t HueChannel(int32_t Step)
{
    // The callers pass steps down to -135, and % keeps the sign in C++, so 270 is added before the
    // second remainder: -135 becomes 135.
    const int32_t v = (Step % 270 + 270) % 270;
    if (v < 45)
        return 255;
    // Falls from 255 towards 0 over 45 steps; v = 60 gives 255 - 15 * 255 / 45 = 170.
    if (v < 90)
        return static_cast<uint8_t>(255 - (v - 45) * 255 / 45);
    if (v < 180)
        return 0;
    // The rise mirrors the fall: v = 200 gives 20 * 255 / 45 = 113.
    if (v < 225)
        return static_cast<uint8_t>((v - 180) * 255 / 45);
    // Steps 225 to 269 join up with 0 to 44 across the wrap, so a channel stays full for 90 steps
    // in a row.
    return 255;
}

// A 45 x 30 picture: the hues from left to right, paling towards white from top to bottom,
// in a black frame.
void PaintChart(TBitmap& bitmap)
{
    bitmap.SetSize(45, 30);
    TCanvas& c = bitmap.GetCanvas();
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 45; ++x) {
            // Moves a channel towards 255 by y / 40. Dividing by 40 and not by the height of 30
            // keeps the last row short of white: at y = 29 a channel of 0 becomes 184, while one
            // of 255 stays.
            const auto pale = [y](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) * y / 40); };
            // 45 columns of 6 steps make one full turn of 270.
            const int32_t step = x * 6;
            // The three channels are one curve shifted by 90 steps each. Column 0 is yellow, with
            // red and green full and blue off; column 15, step 90, is cyan, and column 30, step
            // 180, is magenta.
            c.SetPixels(x, y,
                        RGB(pale(HueChannel(step + 45)), pale(HueChannel(step - 45)), pale(HueChannel(step - 135))));
        }
    c.Pen.Color = clBlack;
    // Without a clear brush the rectangle would fill its inside and cover the chart.
    c.Brush.Style = bsClear;
    c.Rectangle(0, 0, 45, 30);
}

// A 16 x 16 glyph: a yellow folder with a dark outline on a magenta background (transparent,
// as the bottom-left pixel).
void PaintFolder(TBitmap& glyph)
{
    glyph.SetSize(16, 16);
    TCanvas& c = glyph.GetCanvas();
    // Fills the whole glyph first. Neither rectangle below reaches column 0 or the last row, so
    // the bottom-left pixel, which names the transparent colour, stays magenta.
    c.Brush.Color = clFuchsia;
    c.FillRect({0, 0, 16, 16});
    c.Pen.Color = RGB(0x80, 0x60, 0x00);
    c.Brush.Color = RGB(0xF0, 0xD0, 0x40);
    c.Rectangle(1, 4, 15, 14);
    // The tab's lower edge falls on row 4, the top edge of the folder's body, so the two outlines
    // share one line.
    c.Rectangle(1, 2, 7, 5);
}

// Each button gets the folder glyph, with or without a caption; a text-only button has to clear it
// afterwards.
TSpeedButton* AddButton(TForm& form, TRect bounds, const std::string& caption = {})
{
    auto* button = new TSpeedButton(&form);
    button->SetParent(&form);
    button->SetBoundsRect(bounds);
    button->SetCaption(caption);
    TBitmap glyph;
    PaintFolder(glyph);
    button->SetGlyph(glyph);
    return button;
}

// Holds the left button down over `button`, as a press in progress shows it.
void Press(TSpeedButton& button) { button.Perform(WM_LBUTTONDOWN, MK_LBUTTON, PointToLParam({4, 4})); }

} // namespace

// Three columns 110 pixels apart and three rows 50 apart. "Raised" keeps the panel's defaults, and
// the others change one or more bevel or border settings from there.
void AddPanelBevels(TForm& form)
{
    AddPanel(form, Bounds(10, 10, 100, 40), "Raised");
    AddPanel(form, Bounds(120, 10, 100, 40), "Lowered")->SetBevelOuter(bvLowered);
    TPanel* both = AddPanel(form, Bounds(230, 10, 100, 40), "Lowered, raised");
    both->SetBevelOuter(bvLowered);
    both->SetBevelInner(bvRaised);
    TPanel* bordered = AddPanel(form, Bounds(10, 60, 100, 40), "Border 3");
    bordered->SetBevelInner(bvLowered);
    bordered->SetBorderWidth(3);
    TPanel* space = AddPanel(form, Bounds(120, 60, 100, 40), "Space");
    space->SetBevelOuter(bvSpace);
    space->SetBevelInner(bvLowered);
    space->SetBevelWidth(2);
    TPanel* framed = AddPanel(form, Bounds(230, 60, 100, 40), "Frame");
    framed->SetBorderStyle(bsSingle);
    TPanel* wide = AddPanel(form, Bounds(10, 110, 100, 40), "Width 3");
    wide->SetBevelWidth(3);
    AddPanel(form, Bounds(120, 110, 100, 40), "None")->SetBevelOuter(bvNone);
    // A frame with a child aligned to its client area, which stays inside the bevels.
    TPanel* frame = AddPanel(form, Bounds(230, 110, 100, 40), "");
    frame->SetBevelOuter(bvNone);
    frame->SetBevelInner(bvLowered);
    // The 10 x 10 size is a placeholder: alClient below stretches the panel over the frame's
    // client area.
    TPanel* inner = AddPanel(*frame, Bounds(0, 0, 10, 10), "alClient");
    inner->SetBevelOuter(bvNone);
    inner->SetColor(clWindow);
    inner->SetAlign(alClient);
}

void AddPanelCaptions(TForm& form)
{
    AddPanel(form, Bounds(10, 10, 150, 30), "Left")->SetAlignment(taLeftJustify);
    // Sets no alignment, since a panel centres its caption by default.
    AddPanel(form, Bounds(10, 45, 150, 30), "Centre");
    AddPanel(form, Bounds(10, 80, 150, 30), "Right")->SetAlignment(taRightJustify);
    AddPanel(form, Bounds(10, 115, 150, 30), "Disabled")->SetEnabled(false);
}

void AddLabels(TForm& form)
{
    // An ampersand underlines the letter after it and a doubled one draws a single "&"; with
    // SetShowAccelChar(false), as in the fourth label, it is drawn as an ordinary character.
    AddLabel(form, {10, 10}, "&Red value");
    AddLabel(form, {10, 30}, "Save && quit");
    AddLabel(form, {10, 50}, "&Disabled")->SetEnabled(false);
    AddLabel(form, {10, 70}, "No &accelerator")->SetShowAccelChar(false);
    TPanel* back = AddPanel(form, Bounds(120, 10, 110, 40), "");
    back->SetColor(clTeal);
    back->SetBevelOuter(bvLowered);
    // Positions inside the panel count from its corner, so (6, 4) lies at (126, 14) on the form.
    AddLabel(*back, {6, 4}, "Opaque label");
    TLabel* clear = AddLabel(*back, {6, 20}, "Transparent label");
    clear->SetTransparent(true);
    clear->GetFont().SetColor(clWhite);
    TLabel* wrapped = AddLabel(form, {120, 60}, "");
    // Wrapping and the width of 110 are in place before the caption arrives, so the text is broken
    // at that width and not laid out on one long line.
    wrapped->SetWordWrap(true);
    wrapped->SetBounds(120, 60, 110, 17);
    wrapped->SetCaption("A longer caption that wraps between its words");
    TLabel* right = AddLabel(form, {10, 100}, "");
    // With automatic sizing on, the label would shrink to its text and the alignment would not
    // show. The window colour makes the full box visible.
    right->SetAutoSize(false);
    right->SetBounds(10, 100, 100, 17);
    right->SetColor(clWindow);
    right->SetAlignment(taRightJustify);
    right->SetCaption("Right");
    TLabel* centred = AddLabel(form, {10, 125}, "");
    centred->SetAutoSize(false);
    centred->SetBounds(10, 125, 100, 30);
    centred->SetColor(clWindow);
    centred->SetAlignment(taCenter);
    centred->SetLayout(tlCenter);
    centred->SetCaption("Centre");
}

void AddShapes(TForm& form)
{
    // The 50 x 35 bounds are deliberately not square: the square and circle kinds keep to the
    // shorter side, which sets them apart from the rectangle and the ellipse.
    static constexpr TShapeType kinds[] = {stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle};
    for (int32_t i = 0; i < 6; ++i)
        for (int32_t thick = 0; thick < 2; ++thick) {
            auto* shape = new TShape(&form);
            shape->SetParent(&form);
            // The top row has thin black outlines and the second, 45 pixels lower, has outlines 3
            // wide; the last shape lies at (285, 55).
            shape->SetBounds(10 + i * 55, 10 + thick * 45, 50, 35);
            shape->SetShape(kinds[i]);
            shape->SetPen({.Color = thick ? clNavy : clBlack, .Width = thick ? 3 : 1});
            shape->SetBrush({.Color = thick ? clYellow : clWhite});
        }
}

void AddImages(TForm& form)
{
    TBitmap chart;
    PaintChart(chart);
    // Puts an image showing the chart in a sunken frame that it fills. The frames are larger than
    // the 45 x 30 chart, so plain, centred and stretched placement look different.
    auto add = [&](TRect bounds, bool center, bool stretch) {
        TPanel* frame = AddPanel(form, bounds, "");
        frame->SetBevelOuter(bvNone);
        frame->SetBevelInner(bvLowered);
        auto* image = new TImage(&form);
        image->SetParent(frame);
        image->SetAlign(alClient);
        image->SetCenter(center);
        image->SetStretch(stretch);
        image->GetPicture().SetBitmap(chart);
        return image;
    };
    add(Bounds(10, 10, 61, 46), false, false);
    add(Bounds(80, 10, 61, 46), true, false);
    add(Bounds(150, 10, 93, 62), false, true);
    TImage* clear = add(Bounds(10, 80, 61, 46), true, false); // the folder's magenta left out
    TBitmap folder;
    PaintFolder(folder);
    // Replaces the chart that the helper had set.
    clear->GetPicture().SetBitmap(folder);
    clear->SetTransparent(true);
    auto* sized = new TImage(&form);
    sized->SetParent(&form);
    // Starts at 5 x 5 so that automatic sizing is seen to work: the image grows to 45 x 30 when it
    // gets the chart.
    sized->SetBounds(90, 85, 5, 5);
    sized->SetAutoSize(true);
    sized->GetPicture().SetBitmap(chart);
}

void AddSpeedButtons(TForm& form)
{
    AddButton(form, Bounds(10, 10, 25, 25));
    TSpeedButton* pressed = AddButton(form, Bounds(40, 10, 25, 25));
    for (int32_t i = 0; i < 3; ++i) { // a group with its middle button down
        TSpeedButton* b = AddButton(form, Bounds(80 + i * 25, 10, 25, 25));
        // Buttons with the same nonzero group index behave like radio buttons, so one of the three
        // is down at a time.
        b->SetGroupIndex(1);
        b->SetDown(i == 1);
    }
    for (int32_t i = 0; i < 3; ++i) { // flat: at rest, lit, down
        TSpeedButton* b = AddButton(form, Bounds(170 + i * 25, 10, 25, 25));
        b->SetFlat(true);
        // Groups 2, 3 and 4 hold one button each. A button outside a group cannot stay down, and
        // in a shared group the buttons would affect one another.
        b->SetGroupIndex(2 + i);
        // Sends the message that a pointer entering the button would cause, so it lights up
        // without any pointer movement.
        if (i == 1)
            b->Perform(CM_MOUSEENTER);
        b->SetDown(i == 2);
    }
    AddButton(form, Bounds(255, 10, 25, 25))->SetEnabled(false);
    static constexpr TButtonLayout layouts[] = {blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom};
    for (int32_t i = 0; i < 4; ++i) {
        // With the glyph above or below the text the button needs the height of both, 45 pixels in
        // place of 25.
        const bool vertical = layouts[i] == blGlyphTop || layouts[i] == blGlyphBottom;
        AddButton(form, Bounds(10 + i * 70, 45, 65, vertical ? 45 : 25), "Open")->SetLayout(layouts[i]);
    }
    AddButton(form, Bounds(10, 100, 80, 25), "Disabled")->SetEnabled(false);
    TSpeedButton* text = AddButton(form, Bounds(95, 100, 60, 25), "&Text");
    // An empty bitmap takes away the folder that AddButton set, leaving the caption alone.
    text->SetGlyph(TBitmap());
    Press(*pressed); // last: the press holds the mouse, and a held mouse lights no flat button
}

void AddHintButton(TForm& form)
{
    // Has to remain the first control on the form, because OpenHint looks it up as control 0.
    TSpeedButton* button = AddButton(form, Bounds(10, 10, 25, 25));
    // The part before the bar is the short text shown in the hint window; the part after it is the
    // long form.
    button->Hint = "Open a tile set|Opens a tile set file";
    button->SetShowHint(true);
}

void OpenHint(TForm& form)
{
    // The form must come from AddHintButton, with a speed button as its first control.
    auto* button = dynamic_cast<TSpeedButton*>(form.GetControl(0));
    THintTracker& hints = Application->GetHintTracker();
    // The tracker belongs to the application and is shared by later exhibits, so its pause is put
    // back at the end.
    const int32_t pause = hints.HintPause;
    hints.HintPause = 0; // the rest the pointer would take, without waiting for it
    TInputEvent move;
    move.Kind = ikMouseMove;
    move.Window = form.GetHandle();
    // About the middle of the 25 x 25 button, in the form's client pixels: (22, 22) for the button
    // at (10, 10).
    move.Pos = {button->GetLeft() + 12, button->GetTop() + 12};
    dynamic_cast<THeadlessBackend&>(Application->GetBackend()).Inject(move);
    // The move is handled here, so the pause may be restored only after this call.
    Application->ProcessMessages();
    hints.HintPause = pause;
}

} // namespace gallery
