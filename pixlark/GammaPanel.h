// TGammaPanel: a fixed 53 x 230 panel for picking a Game Boy Color colour from a chart or as
// three 5-bit values, with a view of the colour pointed at or typed and a swatch of the picked
// one, FirstColor; built from platform controls it creates and owns.
#pragma once

#include <platform/graphics/Bitmap.h>
#include <platform/ui/Panel.h>

#include <cstdint>

namespace platform {
class TEdit;
class TImage;
class TLabel;
class TPanel;
class TShape;
} // namespace platform

namespace pixlark {

// Five-bit components: a colour becomes red, green and blue shifted right by 3 (system colours
// resolved first); three values become RGB(r << 3, g << 3, b << 3), cut to 8 bits each, so 31
// becomes 248.
//
// Layout, in the panel's client pixels: the chart frame at (2, 2, 49 x 100) holds the chart
// image inside its 1-pixel bevel, the 45 x 96 chart drawn at (4, 4); the swatch frame at
// (2, 104, 49 x 30) holds the swatch at (3, 105, 47 x 28); the value frame at (2, 136, 49 x 92)
// holds the labels "&R", "&G", "&B" at (9, 142 + 18k), the boxes at (26, 139 + 18k, 18 x 17)
// and the view at (5, 194, 42 x 31).
//
// With GBCFilter the chart, swatch and view show colours as the handheld's screen does
// (TranslateToGBCColor); the picked values stay untranslated. The panel reads no colour
// controller.
class TGammaPanel : public platform::TCustomPanel {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // The panel and its children; FirstColor 0 (a black swatch), empty boxes, the view grey
    // ($808080) reading "None", the "GAMMA" chart, and the pipette as cursor number 1 of
    // Screen's cursor table (replaced at every construction).
    explicit TGammaPanel(platform::TComponent* AOwner);
    ~TGammaPanel() override;

    platform::TColor GetFirstColor() const { return FirstColor; }
    // Colours the swatch, shows V's 5-bit values in the boxes and its quantised colour in the
    // view, then raises OnChange; every call does so, also for the same value.
    void SetFirstColor(platform::TColor V);
    bool GetGBCFilter() const { return GBCFilter; }
    // Shows the chart through the screen look ("GBCGAMMA") or plain; the swatch and the view
    // keep their colours until they are next set.
    void SetGBCFilter(bool V);

    // The view shows `Color` (translated with GBCFilter), which becomes the view colour.
    void SetViewColor(platform::TColor Color);
    // Writes Color's 5-bit values into the boxes, then UpdateColor.
    void ChangeColor(platform::TColor Color);
    // The view colour from the three boxes: the colour they make, or "None" on grey while one
    // is empty. A box holding more than 31 (typed without its key being released there) is set
    // to 31 first.
    void UpdateColor();
    // Colours the swatch's brush and pen with Color (translated with GBCFilter).
    void SetFirstControls(platform::TColor Color);
    // The change notification (CM_CHANGED), OnChange, then a repaint; the panel never calls it.
    void Change();

    // The children, for hosts and tests that look at them; owned by the panel.
    platform::TPanel& GetChartFrame() const { return *ChartFrame; }
    platform::TPanel& GetValueFrame() const { return *ValueFrame; }
    platform::TPanel& GetSwatchFrame() const { return *SwatchFrame; }
    platform::TPanel& GetView() const { return *View; }
    platform::TLabel& GetRedLabel() const { return *RedLabel; }
    platform::TEdit& GetRedBox() const { return *RedBox; }
    platform::TLabel& GetGreenLabel() const { return *GreenLabel; }
    platform::TEdit& GetGreenBox() const { return *GreenBox; }
    platform::TLabel& GetBlueLabel() const { return *BlueLabel; }
    platform::TEdit& GetBlueBox() const { return *BlueBox; }
    platform::TShape& GetSwatch() const { return *Swatch; }
    platform::TImage& GetChartImage() const { return *ChartImage; }
    // The colour the view was last given, untranslated.
    platform::TColor GetViewColor() const { return ViewColor; }

protected:
    // The pointer over the chart frame's rim: empty boxes, "None".
    void AllMouseMove(platform::TObject* Sender, platform::TShiftState Shift, int32_t X, int32_t Y);
    // The pointer over the chart image (image pixels): the unfiltered chart's colour at (X, Y)
    // goes to the boxes and the view. Points past the chart's 45 x 96 pixels (the image's last
    // columns and rows, or anywhere while a press holds the image) read its nearest pixel.
    void ImgMouseMove(platform::TObject* Sender, platform::TShiftState Shift, int32_t X, int32_t Y);
    // A click on the chart picks the view colour: FirstColor, the swatch, OnChange.
    void GammaClick(platform::TObject* Sender);
    // Any button pressed on the swatch confirms FirstColor: OnChange, nothing else.
    void FirstMouseDown(platform::TObject* Sender, platform::TMouseButton Button, platform::TShiftState Shift,
                        int32_t X, int32_t Y);
    // The pointer over the swatch: the view and the boxes show FirstColor, the boxes without
    // UpdateColor, so the view keeps it unquantised.
    void FirstMouseMove(platform::TObject* Sender, platform::TShiftState Shift, int32_t X, int32_t Y);
    // A box's text changed (typed or written): only its digits stay (ForceNumbers).
    void EdChange(platform::TObject* Sender);
    // A key released in a box: a value above 31 becomes "31"; then, while all three boxes hold
    // numbers, the typed colour is picked (FirstColor, the swatch, OnChange), for any key.
    void EdKeyUp(platform::TObject* Sender, uint16_t& Key, platform::TShiftState Shift);

    // Any size but 53 x 230 is undone at once.
    void WMSize(platform::TMessage& Message) override;
    void CMFontChanged(platform::TMessage& Message) override;
    void CMColorChanged(platform::TMessage& Message) override;

private:
    void CreateChildren();
    void CreateValueBoxes();
    // A child of Parent at the given bounds, with the panel's pop-up menu.
    template <class T>
    T* AddChild(platform::TWinControl& Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height);
    platform::TEdit* AddBox(int32_t Top);
    platform::TLabel* AddLabel(int32_t Top, const char* Caption, platform::TEdit& Box);
    void WriteBoxes(platform::TColor Color);
    // Raises OnChange with the panel as sender when assigned.
    void DoChange();
    // Picks the view colour: FirstColor, the swatch and OnChange.
    void PickViewColor();

    platform::TPanel* ChartFrame;
    platform::TPanel* ValueFrame;
    platform::TPanel* SwatchFrame;
    platform::TPanel* View; // caption empty or "None"
    platform::TLabel* RedLabel;
    platform::TEdit* RedBox;
    platform::TLabel* GreenLabel;
    platform::TEdit* GreenBox;
    platform::TLabel* BlueLabel;
    platform::TEdit* BlueBox;
    platform::TShape* Swatch;
    platform::TImage* ChartImage;
    platform::TColor FirstColor = 0;

public:
    platform::TNotifyEvent OnChange; // a colour was picked or confirmed
    int16_t CursorNumber = 1; // the pipette's number in Screen's cursor table

    int32_t LastRGB = 0; // the host's; the panel never reads or writes it

private:
    bool Updating = false; // ChangeColor or AllMouseMove is writing the boxes

public:
    bool SuppressChanges = false; // the host's; the panel never reads or writes it

private:
    bool GBCFilter = false;
    platform::TBitmap StoredChart; // "GAMMA", where chart colours are read
    platform::TColor ViewColor = 0;
};

} // namespace pixlark
