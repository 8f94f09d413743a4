// TExpButton: a toolbar speed button whose picture lights up under the mouse. At rest it shows
// a white silhouette of its picture (black outlines and the background kept); a flat button
// under the mouse shows the picture in full colour, and a button held down can keep it. Pressing,
// groups and clicks are the speed button's.
#pragma once

#include <platform/graphics/Bitmap.h>
#include <platform/ui/SpeedButton.h>

namespace corvane {

class TExpButton : public platform::TSpeedButton {
public:
    // Publishes KeepColor (no stored default) after the speed button's properties. MainGlyph,
    // a bitmap, is given from code, as the speed button's Glyph is.
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // Inherited construction; the silhouette starts empty.
    explicit TExpButton(platform::TComponent* AOwner);

    // The full-colour picture: the host's bitmap, not owned, which must outlive its use by the
    // button (nullptr: none). Setting it rebuilds the silhouette. BuildBitmaps makes the colour
    // of its pixel (0, 0) its transparent colour.
    platform::TBitmap* GetMainGlyph() const { return FMainGlyph; }
    void SetMainGlyph(platform::TBitmap* Value);
    // While the button is down, show MainGlyph rather than the silhouette.
    bool KeepColor = false;

    // Builds the silhouette of MainGlyph and shows the resting picture (nothing without a
    // MainGlyph, or in a design environment). The silhouette is MainGlyph with every pixel that
    // is neither black nor the colour of pixel (0, 0) turned white, that colour transparent.
    void BuildBitmaps();
    // Shows the resting picture: MainGlyph when the button is down and KeepColor is on, else
    // the silhouette. Call it after changing Down or KeepColor from code.
    void KludgeKeepColor();
    // The silhouette, owned by the button.
    const platform::TBitmap& GetSilhouette() const { return FSilhouette; }

    // BuildBitmaps, then the inherited handling.
    void Loaded() override;

protected:
    // A flat, enabled button lights up to MainGlyph when the mouse enters, and goes back to the
    // silhouette when it leaves (unless a drag is in progress or it keeps its colour while down).
    void CMMouseEnter(platform::TMessage& Message) override;
    void CMMouseLeave(platform::TMessage& Message) override;
    // After the group's others popped up: the resting picture for a button of that group.
    void CMButtonPressed(platform::TMessage& Message) override;

private:
    enum TShown : uint8_t { shNone, shMainGlyph, shSilhouette };
    TShown RestingPicture() const; // MainGlyph while down with KeepColor, else the silhouette
    bool IsDesigning() const;
    void ShowPicture(TShown Which);

    platform::TBitmap* FMainGlyph = nullptr;
    platform::TBitmap FSilhouette;
    // Which picture the speed button's Glyph, a copy, shows now.
    TShown FShown = shNone;
};

} // namespace corvane
