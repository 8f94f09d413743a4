// TImage: a windowless control that shows a picture: at its top-left corner, centred, or
// stretched over the whole control (nearest neighbour), optionally with the picture's
// transparent colour left out. Mouse events arrive in the image's client pixels.
#pragma once

#include <platform/graphics/Picture.h>
#include <platform/ui/GraphicControl.h>

namespace platform {

class TImage : public TGraphicControl {
public:
    // Publishes AutoSize, Center, Stretch and Transparent (all off by default). The picture is
    // given from code.
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // 105 x 105 pixels, an empty picture, not centred, stretched, sized or transparent.
    explicit TImage(TComponent* AOwner);

    // The picture shown; changing its bitmap (SetBitmap, a load, Assign, a resize) repaints the
    // image and, with AutoSize, resizes it. Drawing on the bitmap's canvas needs an Invalidate.
    TPicture& GetPicture() { return Picture; }
    const TPicture& GetPicture() const { return Picture; }
    void SetPicture(const TPicture& Value) { Picture.Assign(Value); }

    bool GetCenter() const { return Center; }
    // On: an unstretched picture is centred in the control (halves truncated toward zero),
    // also when it is larger than the control; off: it sits at the top-left corner.
    void SetCenter(bool Value);
    bool GetStretch() const { return Stretch; }
    // On: the picture is scaled to the control's whole area.
    void SetStretch(bool Value);
    bool GetAutoSize() const { return AutoSize; }
    // On: the control takes the picture's size whenever the picture changes (an aligned image
    // keeps the size its alignment gives it).
    void SetAutoSize(bool Value);
    bool GetTransparent() const { return Transparent; }
    // On: the picture's bitmap is drawn transparent (its TransparentColor left out), also after
    // a new bitmap arrives.
    void SetTransparent(bool Value);

    // Where the picture is drawn, in client pixels (empty for an empty picture).
    TRect GetDestRect() const;

protected:
    void Paint() override;

private:
    void PictureChanged();

    TPicture Picture;
    bool Center = false;
    bool Stretch = false;
    bool AutoSize = false;
    bool Transparent = false;
};

} // namespace platform
