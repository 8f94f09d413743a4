// TScrollBar: a horizontal or vertical scroll bar with arrows, page areas and a thumb, used
// with the mouse (press an arrow or a page area, drag the thumb) and the keyboard (arrows,
// Page Up/Down, Home/End). Every move is reported through OnScroll, which may replace the
// proposed position, and every change of Position through OnChange.
#pragma once

#include <platform/ui/CustomControl.h>

namespace platform {

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
// In the order of the classic SB_ codes that CN_HSCROLL / CN_VSCROLL carry in the low word.
enum TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

class TScrollBar : public TCustomControl {
public:
    // Publishes Kind, Max, Min, Position, SmallChange, LargeChange and Ctl3D, and TabStop with
    // the default true.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // Horizontal, 121 pixels long and of the standard thickness; Min 0, Max 100, Position 0,
    // SmallChange 1, LargeChange 1, a tab stop.
    explicit TScrollBar(TComponent* AOwner);

    TScrollBarKind GetKind() const { return Kind; }
    void SetKind(TScrollBarKind Value); // swaps width and height when the kind changes
    int32_t GetMin() const { return Min; }
    int32_t GetMax() const { return Max; }
    int32_t GetPosition() const { return Position; }
    void SetMin(int32_t Value) { SetParams(Position, Value, Max); }
    void SetMax(int32_t Value) { SetParams(Position, Min, Value); }
    // Clamped into Min..Max; raises OnChange when the position changes.
    void SetPosition(int32_t Value) { SetParams(Value, Min, Max); }
    // Sets all three at once; raises EInvalidOperation when AMax < AMin. While the bar is being
    // loaded the values are only stored (Min and Max arrive one at a time); Loaded checks them.
    void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
    // The raised three-dimensional look (true, the default) or a flat one.
    bool GetCtl3D() const { return Ctl3D; }
    void SetCtl3D(bool Value);
    int32_t SmallChange = 1; // step of an arrow or arrow key
    int32_t LargeChange = 1; // step of a page area or Page Up/Down

    TScrollEvent OnScroll;
    TNotifyEvent OnChange;

    // Where the parts are, in client pixels: the two arrows and the thumb (empty when the bar
    // is too short to show one).
    TRect GetLineUpRect() const;
    TRect GetLineDownRect() const;
    TRect GetThumbRect() const;

    void Dispatch(TMessage& Message) override;

    void Loaded() override;

protected:
    // Raises OnScroll; ScrollPos is the proposed position, already within Min..Max.
    virtual void Scroll(TScrollCode ScrollCode, int32_t& ScrollPos);
    virtual void Change();
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void WMCancelMode(TMessage& Message) override;

private:
    enum TPart : uint8_t { spNone, spLineUp, spLineDown, spPageUp, spPageDown, spThumb };

    // Scrolls as the code says: the proposed position goes through OnScroll, then is applied.
    void DoScroll(TScrollCode Code, int32_t ThumbPos = 0);
    void EndTracking();
    TPart PartAt(TPoint P) const;
    int32_t Along(TPoint P) const { return Kind == sbHorizontal ? P.X : P.Y; }
    int32_t Length() const { return Kind == sbHorizontal ? GetWidth() : GetHeight(); }
    int32_t Thickness() const { return Kind == sbHorizontal ? GetHeight() : GetWidth(); }
    int32_t ArrowSize() const;
    int32_t ThumbSize() const;
    int32_t ThumbStart() const; // along the bar, client pixels
    int32_t PositionForThumb(int32_t Start) const;
    TRect Span(int32_t From, int32_t To) const; // the strip across the bar from From to To
    void DrawTrack(TCanvas& Canvas, const TRect& R);
    void DrawButton(TCanvas& Canvas, const TRect& R, bool Pressed);
    void DrawArrow(TCanvas& Canvas, const TRect& R, bool TowardsStart, bool Pressed);

    TScrollBarKind Kind = sbHorizontal;
    bool Ctl3D = true;
    int32_t Min = 0;
    int32_t Max = 100;
    int32_t Position = 0;
    TPart Pressed = spNone; // the part the mouse button went down on
    bool PressedInside = false;
    int32_t GrabOffset = 0; // pointer minus thumb start while dragging the thumb
    int32_t TrackPos = 0;
};

} // namespace platform
