/*
 * Checks a strip that shows a property's name in a label beside a small edit box. The name travels
 * from the map's definitions through PropIndex and SetMapData into the label, and its text width
 * sets the strip's minimum width. SetTotalWidth then places label and box, which the tests check
 * as bounds and as pixels on a real form. Tests choose PropIndex before calling SetMapData, which
 * is the call that picks up the name.
 */
#include <pixlark/GBPropEdit.h>

#include <platform/testing/Testing.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Label.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace pixlark;
namespace pt = platform::testing;

namespace {

// Puts the strip on a form of its own and gives the map three definitions, but does not connect
// the two: tests call SetMapData themselves, so the initial state can be checked as well.
class PropEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = pt::CreateForm(420, 200);
        Snapshot = std::make_unique<pt::TSnapshotOnFailure>(*Form);
        Strip = new TGBPropEdit(Form.get());
        Strip->SetParent(Form.get());
        Strip->SetBounds(10, 10, 100, 24);
        for (const char* name : {"Solid", "&Damage", "Event number"})
            AddDef(name);
    }
    void TearDown() override
    {
        // The snapshot helper was built on the form, so it goes while the form still exists. Strip
        // is not deleted here, since it was created with the form as its owner.
        Snapshot.reset();
        Form.reset();
    }
    void AddDef(const std::string& name)
    {
        TGBPropDef def{};
        // Appends: Loc matches the index the definition is inserted at, which gives 0, 1 and 2 for
        // the names in SetUp.
        def.Loc = Map.PropCount;
        def.Name.Assign(name);
        Map.InsertPropDef(Map.PropCount, def);
    }
    // The width the strip's font gives a text, measured on a canvas of its own.
    int32_t TextWidth(const std::string& text) const
    {
        // Takes the strip's own font, so the expected widths hold whichever face the machine
        // provides.
        platform::TCanvas canvas;
        canvas.Font.Assign(Strip->GetFont());
        return canvas.TextWidth(text);
    }

    std::unique_ptr<platform::TForm> Form;
    std::unique_ptr<pt::TSnapshotOnFailure> Snapshot;
    TGBPropEdit* Strip = nullptr;
    TGBMapType Map;
};

TEST_F(PropEditTest, StartsWithNoNameAndAnEmptyBox)
{
    EXPECT_EQ(Strip->PropIndex, 0);
    EXPECT_EQ(Strip->GetTotalWidth(), 0);
    EXPECT_EQ(Strip->GetMinWidth(), 0);
    EXPECT_EQ(Strip->GetMapData(), nullptr);
    EXPECT_EQ(Strip->GetLabel().GetCaption(), "");
    EXPECT_FALSE(Strip->GetLabel().GetAutoSize());
    EXPECT_FALSE(Strip->GetEdit().GetAutoSize());
    EXPECT_EQ(Strip->GetLabel().GetParent(), Strip);
    EXPECT_EQ(Strip->GetEdit().GetParent(), Strip);
    EXPECT_EQ(Strip->GetLabel().GetTop(), 3);
    EXPECT_EQ(Strip->GetLabel().GetLeft(), 0);
    EXPECT_EQ(Strip->GetEdit().GetTop(), 0);
    EXPECT_EQ(Strip->GetEdit().GetWidth(), 38);
    EXPECT_EQ(Strip->GetEdit().GetHeight(), 19);
    EXPECT_EQ(Strip->GetEdit().GetText(), "");
    // Called by hand because the strip is built in code. It changes the height from the 24 given
    // in SetUp to 30.
    Strip->Loaded();
    EXPECT_EQ(Strip->GetHeight(), 30);
}

TEST_F(PropEditTest, TotalWidthLaysOutLabelAndBox)
{
    // The box takes 38 pixels at the right edge and 15 more separate it from the label, 53
    // together. A width of 200 gives a label of 147 and a box at 162; at 53 the label is down to
    // 0, where it stays, and at 0 the box starts at -38, left of the strip.
    for (const int32_t t : {200, 93, 53, 38, 0}) {
        Strip->SetTotalWidth(t);
        EXPECT_EQ(Strip->GetTotalWidth(), t);
        EXPECT_EQ(Strip->GetWidth(), t);
        // The label keeps the height it was made with, the platform's.
        const int32_t height = Strip->GetLabel().GetHeight();
        EXPECT_EQ(Strip->GetLabel().GetBoundsRect(), platform::Bounds(0, 3, std::max(t - 53, 0), height)) << t;
        EXPECT_EQ(Strip->GetEdit().GetBoundsRect(), platform::Bounds(t - 38, 0, 38, 19)) << t;
    }
}

// On screen: the name drawn by the label at (0, 3) and the box at (T - 38, 0), compared with a
// label and a box of the same settings placed on their own.
TEST_F(PropEditTest, NameAndBoxShowWhereTheLayoutPutsThem)
{
    Strip->PropIndex = 2;
    Strip->SetMapData(&Map);
    Strip->SetTotalWidth(200);
    Strip->GetEdit().SetText("17");
    // The host has the strip's size and colour, so its pixels can be compared one for one at equal
    // coordinates.
    auto* host = new platform::TCustomControl(Form.get());
    host->SetParent(Form.get());
    host->SetBounds(10, 100, 200, 24);
    host->SetColor(Strip->GetColor());
    auto* label = new platform::TLabel(Form.get());
    label->SetParent(host);
    label->SetAutoSize(false);
    // These are the layout's numbers for a width of 200: 200 - 53 = 147 for the label and 200 - 38
    // = 162 for the box.
    label->SetBounds(0, 3, 147, Strip->GetLabel().GetHeight());
    label->SetCaption("Event number");
    auto* edit = new platform::TEdit(Form.get());
    edit->SetParent(host);
    edit->SetAutoSize(false);
    edit->SetBounds(162, 0, 38, 19);
    edit->SetText("17");
    // Pending paint messages must be handled before pixels are read.
    pt::PumpUntilIdle();
    const platform::TColor back = platform::ColorToRGB(Strip->GetColor());
    // Two blank controls would also match, so pixels in the label's area that differ from the
    // background are counted to prove that a name was drawn.
    int32_t nameInk = 0;
    for (int32_t y = 0; y < 24; ++y)
        for (int32_t x = 0; x < 200; ++x) {
            ASSERT_EQ(pt::PixelAt(*Strip, x, y), pt::PixelAt(*host, x, y)) << "pixel (" << x << ", " << y << ")";
            nameInk += x < 147 && pt::PixelAt(*Strip, x, y) != back;
        }
    EXPECT_GT(nameInk, 0) << "no installed face renders the name";
    EXPECT_NE(pt::PixelAt(*Strip, 162, 0), back); // the box's frame
}

TEST_F(PropEditTest, TheNameComesFromTheMapsDefinitions)
{
    struct Step {
        TGBMapType* map;
        int32_t index;
        const char* caption; // what the label shows afterwards
    };
    // The order matters, as one strip goes through all steps: an index outside the definitions or
    // a null map leaves the previous name and minimum width in place. The last step shows that a
    // valid index works again afterwards.
    const Step steps[] = {
        {&Map, 0, "Solid"},         {&Map, 2, "Event number"},
        {&Map, 3, "Event number"}, // 3 definitions: index 3 is none of them
        {&Map, -1, "Event number"}, {nullptr, 0, "Event number"},
        {&Map, 1, "&Damage"},
    };
    for (const Step& s : steps) {
        Strip->PropIndex = s.index;
        Strip->SetMapData(s.map);
        EXPECT_EQ(Strip->GetLabel().GetCaption(), s.caption) << "index " << s.index;
        // The caption is measured as stored, ampersand included, plus the 53 pixels for gap and
        // box.
        EXPECT_EQ(Strip->GetMinWidth(), TextWidth(s.caption) + 53) << "index " << s.index;
    }
    // A renamed definition shows once the strip reads it again.
    TGBPropDef def{};
    // Index 1 is the one the strip was left on by the last step, so the change concerns the name
    // on show. The name is cut to its first 20 characters, ending in the "t" of "twenty".
    def.Loc = 1;
    def.Name.Assign("A name longer than twenty characters");
    Map.SetPropDefLoc(1, def);
    Strip->RefreshProperty();
    EXPECT_EQ(Strip->GetLabel().GetCaption(), "A name longer than t");
    EXPECT_EQ(Strip->GetMinWidth(), TextWidth("A name longer than t") + 53);
}

TEST_F(PropEditTest, TheNamesAcceleratorFocusesTheBox)
{
    auto* other = new platform::TCustomControl(Form.get());
    other->SetParent(Form.get());
    other->SetBounds(10, 100, 20, 20);
    Strip->PropIndex = 1; // "&Damage"
    Strip->SetMapData(&Map);
    Strip->SetTotalWidth(200);
    // Focus starts on another control, so the box can only have it at the end because of the key.
    other->SetFocus();
    // The ampersand in "&Damage" marks D as the accelerator. The key goes to the form, and the
    // label's accelerator must pass the focus on to the box beside it.
    pt::Key(*Form, 'D', platform::ssAlt);
    EXPECT_TRUE(Strip->GetEdit().Focused());
}

} // namespace
