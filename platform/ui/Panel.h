// TCustomPanel / TPanel: a windowed container in the classic three-dimensional look: an outer
// bevel, a border of BorderWidth in the panel's colour and an inner bevel around a face that
// shows the caption. Aligned children fill what lies inside the bevels.
#pragma once

#include <platform/ui/CustomControl.h>

#include <cstdint>

namespace platform {

// How a bevel looks: none, sunk in, standing out, or a blank band of its width in the panel's
// colour.
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
public:
    // Publishes nothing of its own: a descendant chooses what it stores (TPanel all of it).
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // 185 x 41 pixels, clBtnFace (ParentColor off), the parent's font, an outer raised bevel of
    // width 1, no inner bevel, no border, the caption centred.
    explicit TCustomPanel(TComponent* AOwner);

    TBevelCut GetBevelInner() const { return BevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut GetBevelOuter() const { return BevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int32_t GetBevelWidth() const { return BevelWidth; }
    // Pixels of each bevel; taken into 1..32767.
    void SetBevelWidth(int32_t Value);
    int32_t GetBorderWidth() const { return BorderWidth; }
    // Pixels of the band between the bevels, in the panel's colour; taken into 0..32767.
    void SetBorderWidth(int32_t Value);
    TBorderStyle GetBorderStyle() const { return BorderStyle; }
    // bsSingle draws the sunken frame of a window border (2 pixels) outside the outer bevel.
    void SetBorderStyle(TBorderStyle Value);
    TAlignment GetAlignment() const { return Alignment; }
    // Where the caption sits across the face; it is always centred from top to bottom.
    void SetAlignment(TAlignment Value);

    // The face inside the frame, bevels and border (client pixels): where aligned children go
    // and where the caption is laid out.
    TRect GetInsideRect() const;

protected:
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

private:
    int32_t FrameWidth() const; // the pixels between the edge and the face, on every side
    void FrameChanged();

    TBevelCut BevelInner = bvNone;
    TBevelCut BevelOuter = bvRaised;
    int32_t BevelWidth = 1;
    int32_t BorderWidth = 0;
    TBorderStyle BorderStyle = bsNone;
    TAlignment Alignment = taCenter;
};

class TPanel : public TCustomPanel {
public:
    // Publishes Alignment, BevelInner, BevelOuter, BevelWidth, BorderStyle, BorderWidth, Caption
    // and Color (default clBtnFace, stored while ParentColor is off), with the defaults above.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

} // namespace platform
