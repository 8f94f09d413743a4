// TSpeedButton: a windowless tool button with a glyph and a caption. Pressed with the left
// button it shows pressed while the pointer is over it and clicks when released there. A button
// with a GroupIndex stays down when clicked and pops up the other buttons of its group on the
// same parent (CM_BUTTONPRESSED); a flat one shows its frame only under the pointer or down.
#pragma once

#include <platform/graphics/Bitmap.h>
#include <platform/ui/GraphicControl.h>

#include <cstdint>

namespace platform {

class TSpeedButton;

enum TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// What the button shows: up, disabled, pressed (the mouse holds it), or down (held by Down).
enum TButtonState : uint8_t { bsUp, bsDisabled, bsDown, bsExclusive };

// CM_BUTTONPRESSED as a button sends it to every control of its parent when it goes down in its
// group (or its group or AllowAllUp changes): WParam the group index, LParam a TMessagePointer
// token of the button. Sent within the process only.
struct TCMButtonPressed {
    explicit TCMButtonPressed(const TMessage& Message);
    int32_t GroupIndex;
    const TSpeedButton* Button; // nullptr when LParam stands for no button
};

class TSpeedButton : public TGraphicControl {
public:
    // Publishes AllowAllUp, GroupIndex, Down (in that order, so that a stored Down finds its
    // group), Caption, Flat, Layout, Margin, NumGlyphs, Spacing and Transparent, with the
    // defaults above. The glyph is given from code.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // 23 x 22 pixels, up, not flat, in no group, an empty glyph of one image, no caption, the
    // glyph left of the caption with both centred (Margin -1, Spacing 4), transparent when flat.
    explicit TSpeedButton(TComponent* AOwner);

    // The picture: NumGlyphs images side by side, for the up, disabled, pressed and down states
    // (a missing one falls back to down, then up; a missing disabled image is drawn embossed
    // from the up one). Pixels of the glyph's TransparentColor (its bottom-left pixel unless
    // fixed) are not drawn. Loads, Assign and resizes through the reference repaint the button;
    // a glyph whose width is 1 to 4 times its height sets NumGlyphs to that number.
    TBitmap& GetGlyph() { return Glyph; }
    const TBitmap& GetGlyph() const { return Glyph; }
    void SetGlyph(const TBitmap& Value) { Glyph.Assign(Value); } // stores a copy
    int32_t GetNumGlyphs() const { return NumGlyphs; }
    void SetNumGlyphs(int32_t Value); // taken into 1..4

    bool GetFlat() const { return Flat; }
    void SetFlat(bool Value);
    bool GetDown() const { return Down; }
    // Only a button in a group can be down. Going down pops up the group's others; a down
    // button goes up only with AllowAllUp (otherwise another button of the group must go down).
    void SetDown(bool Value);
    int32_t GetGroupIndex() const { return GroupIndex; }
    // 0: a plain button, never down. Buttons of one parent with the same index form a group.
    void SetGroupIndex(int32_t Value);
    bool GetAllowAllUp() const { return AllowAllUp; }
    // Whether every button of the group may be up; the whole group takes the value.
    void SetAllowAllUp(bool Value);
    TButtonLayout GetLayout() const { return Layout; }
    void SetLayout(TButtonLayout Value);
    // Pixels between the glyph and the button's edge on its side (the left one for
    // blGlyphLeft); -1 centres glyph and caption together, an odd spare pixel going before
    // them. Taken into -1..32767.
    int32_t GetMargin() const { return Margin; }
    void SetMargin(int32_t Value);
    // Pixels between glyph and caption; -1 centres the caption in the room beside the glyph
    // (or, with Margin -1 too, spreads the room evenly). Taken into -1..32767.
    int32_t GetSpacing() const { return Spacing; }
    void SetSpacing(int32_t Value);
    bool GetTransparent() const { return Transparent; }
    // A flat transparent button leaves its face undrawn, so its parent shows through.
    void SetTransparent(bool Value);

    // The state drawn now, whether the left button is holding it, and whether the pointer is
    // over it.
    TButtonState GetState() const { return FState; }
    bool GetDragging() const { return FDragging; }
    bool GetMouseInControl() const { return FMouseInControl; }

    // Raises OnClick, as a release over the pressed button does (after it went down or up).
    void Click() override;
    void Dispatch(TMessage& Message) override;

protected:
    // Frame, face, glyph and caption for the current state; a descendant may replace it.
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void WMCancelMode(TMessage& Message) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    // Another button of the group went down: this one pops up, and takes its AllowAllUp.
    virtual void CMButtonPressed(TMessage& Message);

    TButtonState FState = bsUp;
    bool FDragging = false; // the left button went down on the button and is still held
    bool FMouseInControl = false;

private:
    // The state shown while nothing presses the button.
    TButtonState RestingState() const;
    void SetState(TButtonState Value);
    void Light(); // the pointer is over the button: a flat one shows its frame
    void UpdateExclusive();
    void GlyphChanged();
    void DrawFrame(TCanvas& Canvas, TRect& Face);
    void DrawGlyph(TCanvas& Canvas, TPoint At);
    void DrawDisabledGlyph(TCanvas& Canvas, TPoint At, const TRect& Source);

    TBitmap Glyph;
    int32_t NumGlyphs = 1;
    bool Flat = false;
    bool Down = false;
    int32_t GroupIndex = 0;
    bool AllowAllUp = false;
    TButtonLayout Layout = blGlyphLeft;
    int32_t Margin = -1;
    int32_t Spacing = 4;
    bool Transparent = true;
};

} // namespace platform
