// The tile editor as a person uses it, in this process on the headless backend: keys, menu
// shortcuts and mouse input through the real message path, message boxes and file dialogs
// answered through the backend, in a private session.
#include "PeerProcess.h"
#include "TestFiles.h"

#include <examples/shared/TileRenumbering.h>
#include <examples/tile-editor/EditorForm.h>
#include <examples/tile-editor/EditorProgram.h>
#include <examples/tile-editor/TileExport.h>

#include <corvane/AppMessage.h>
#include <corvane/MRUList.h>
#include <examples/tile-editor/ColorPanel.h>
#include <examples/tile-editor/PenPanel.h>

#include <pixlark/ColorController.h>
#include <pixlark/GBColorCombo.h>
#include <pixlark/GBColorSetSelector.h>
#include <pixlark/GBPack.h>
#include <pixlark/GBTileDocument.h>
#include <pixlark/GammaPanel.h>
#include <pixlark/gbcbtn.h>
#include <pixlark/gbpgrd.h>
#include <pixlark/gbtlst.h>
#include <platform/base/List.h>
#include <platform/graphics/Png.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Clipboard.h>
#include <platform/ui/ComboBox.h>
#include <platform/ui/Edit.h>
#include <platform/ui/Image.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Messages.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace pixlark;
using platform::ssCtrl;
using platform::ssShift;
using testfiles::Bytes;
using tile_editor::TEditorForm;

constexpr const char* Exchange = "tile editor test";

// A message box the editor showed.
struct TShownBox {
    std::string Text, Caption;
    uint32_t Flags = 0;
};

// Two 8 x 8 tiles: tile 0 with the values 0 1 2 3 0 1 2 3 across its top row, tile 1 all 3 in
// colour set 5.
void WriteFixture(const std::string& path)
{
    TGBTileDocument doc;
    auto* first = new TGBTile{};
    for (int32_t x = 0; x < 8; ++x)
        first->Pixels[x] = static_cast<uint8_t>(x % 4);
    auto* second = new TGBTile{};
    for (int32_t y = 0; y < 8; ++y)
        std::memset(second->Pixels + y * 32, 3, 8);
    second->ColorSet[0] = 5;
    doc.Tiles.Tiles.Add(first);
    doc.Tiles.Tiles.Add(second);
    doc.Save(path);
}

// The tiles of a saved document, each as its pixel bytes and colour sets.
std::vector<std::vector<uint8_t>> TilesOf(const platform::TList& tiles)
{
    std::vector<std::vector<uint8_t>> out;
    for (int32_t n = 0; n < tiles.GetCount(); ++n) {
        const auto* tile = static_cast<const TGBTile*>(tiles.Get(n));
        out.emplace_back(tile->Pixels, tile->Pixels + sizeof(TGBTile));
    }
    return out;
}

class TileEditor : public testfiles::ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        Editor =
            std::make_unique<tile_editor::TEditorProgram>(tile_editor::TEditorProgramOptions{"headless", Exchange});
        Backend().OnMessageBox = [this](const std::string& Text, const std::string& Caption, uint32_t Flags) {
            Boxes.push_back({Text, Caption, Flags});
            return Answer;
        };
        Backend().OnFileDialog = [this](const platform::TFileDialogOptions& Options) -> std::optional<std::string> {
            Dialogs.push_back(Options);
            return Chosen;
        };
        Fixture = PathOf("set.tiles");
        WriteFixture(Fixture);
    }
    void TearDown() override
    {
        Editor.reset();
        Backend().OnMessageBox = nullptr;
        Backend().OnFileDialog = nullptr;
        ScratchTest::TearDown();
    }

    static platform::THeadlessBackend& Backend() { return platform::testing::Headless(); }
    TEditorForm& Form() const { return Editor->GetForm(); }
    void Key(uint16_t key, platform::TShiftState shift = 0) { platform::testing::Key(Form(), key, shift); }
    // Opens a file through File > Open and the file dialog.
    void Open(const std::string& path)
    {
        Chosen = path;
        Key('O', ssCtrl);
    }
    // A left click with the left pen (pixel value 3) on pixel (x, y) of the grid.
    void Paint(int32_t x, int32_t y)
    {
        const int32_t ps = Form().GetGrid().GetPixelSize();
        platform::testing::Click(Form().GetGrid(), {x * ps + ps / 2, y * ps + ps / 2});
    }
    uint8_t Pixel(int32_t n, int32_t x, int32_t y)
    {
        return static_cast<const TGBTile*>(Form().GetTiles().Get(n))->Pixels[y * 32 + x];
    }
    bool CaptionMarksChanges() const { return Form().GetCaption().find(" *") != std::string::npos; }

    // One session for all the tests a process runs: a process joins its session once.
    static void SetUpTestSuite() { Session = std::make_unique<ipctest::TTestSession>(); }
    static void TearDownTestSuite() { Session.reset(); }
    static inline std::unique_ptr<ipctest::TTestSession> Session;
    std::unique_ptr<tile_editor::TEditorProgram> Editor;
    std::vector<TShownBox> Boxes;
    int32_t Answer = platform::IDCANCEL;
    std::vector<platform::TFileDialogOptions> Dialogs;
    std::optional<std::string> Chosen;
    std::string Fixture;
};

TEST_F(TileEditor, OpenEditUndoRedoSaveAndReopen)
{
    Open(Fixture);
    ASSERT_EQ(Form().GetTiles().GetCount(), 2);
    EXPECT_EQ(Form().GetFileName(), Fixture);
    EXPECT_FALSE(CaptionMarksChanges()) << Form().GetCaption();
    TGBTileDocument original;
    original.Load(Fixture);

    Paint(0, 1); // pixel (0, 1) of tile 0 becomes 3
    EXPECT_EQ(Pixel(0, 0, 1), 3);
    EXPECT_TRUE(CaptionMarksChanges()) << Form().GetCaption();
    Key('L', ssCtrl); // flip left to right: the top row reads 3 2 1 0 3 2 1 0, pixel (7, 1) is 3
    EXPECT_EQ(Pixel(0, 0, 0), 3);
    EXPECT_EQ(Pixel(0, 7, 1), 3);
    Key(platform::VK_INSERT); // a blank tile before tile 0
    ASSERT_EQ(Form().GetTiles().GetCount(), 3);
    EXPECT_EQ(Pixel(1, 7, 1), 3);

    Key('Z', ssCtrl); // the insertion
    ASSERT_EQ(Form().GetTiles().GetCount(), 2);
    Key('Z', ssCtrl); // the flip
    EXPECT_EQ(Pixel(0, 0, 1), 3);
    EXPECT_EQ(Pixel(0, 1, 0), 1);
    Key('Z', ssCtrl); // the pixel: the document as it was opened
    EXPECT_EQ(TilesOf(Form().GetTiles()), TilesOf(original.Tiles.Tiles));
    EXPECT_FALSE(CaptionMarksChanges()) << Form().GetCaption();
    Key('Z', ssCtrl); // nothing more to undo
    EXPECT_EQ(TilesOf(Form().GetTiles()), TilesOf(original.Tiles.Tiles));

    Key('Y', ssCtrl); // the pixel again
    Key('Y', ssCtrl); // the flip again
    EXPECT_EQ(Pixel(0, 7, 1), 3);
    const auto edited = TilesOf(Form().GetTiles());
    Key('S', ssCtrl);
    EXPECT_TRUE(Boxes.empty()) << Boxes.front().Text;
    EXPECT_EQ(Dialogs.size(), 1u) << "a named document is saved without asking";
    EXPECT_FALSE(CaptionMarksChanges()) << Form().GetCaption();

    Key('Y', ssCtrl); // the insertion, after the save
    EXPECT_TRUE(CaptionMarksChanges());
    TGBTileDocument reopened;
    reopened.Load(Fixture);
    EXPECT_EQ(TilesOf(reopened.Tiles.Tiles), edited);
    EXPECT_EQ(reopened.TileSize, gbts8x8);
}

// A file that cannot be opened is reported, naming it, and the document stays as it was.
TEST_F(TileEditor, ReportsAFileItCannotOpen)
{
    Bytes cut = testfiles::ReadBytes(Fixture);
    cut.pop_back();
    const std::string sheet = PathOf("five.png");
    platform::TSurface five;
    five.Resize(8, 8, platform::ColorToPixel(0xFFFFFF));
    five.Row(0)[1] = platform::ColorToPixel(0x0000FF);
    platform::SaveSurfaceToPng(five, sheet);
    struct Case {
        std::string Name;
        Bytes Content; // empty: written already
    };
    const Case cases[] = {{"cut.tiles", cut}, {"odd.2bpp", Bytes(17, 0)}, {"five.png", {}}, {"missing.tiles", {}}};
    Open(Fixture);
    Paint(6, 6);
    const auto before = TilesOf(Form().GetTiles());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Content.empty())
            testfiles::WriteBytes(PathOf(c.Name), c.Content);
        Boxes.clear();
        Answer = platform::IDNO; // discard the change when asked
        Open(PathOf(c.Name));
        ASSERT_EQ(Boxes.size(), 2u);
        EXPECT_EQ(Boxes[1].Caption, "Error");
        EXPECT_NE(Boxes[1].Text.find(PathOf(c.Name)), std::string::npos) << Boxes[1].Text;
        EXPECT_EQ(TilesOf(Form().GetTiles()), before);
        EXPECT_EQ(Form().GetFileName(), Fixture);
    }
}

TEST_F(TileEditor, UndoesColourSetsAndTileSizes)
{
    Open(Fixture);
    Key(platform::VK_DOWN); // tile 1
    Key('C'); // colour set 5 -> 6
    EXPECT_EQ(static_cast<const TGBTile*>(Form().GetTiles().Get(1))->ColorSet[0], 6);
    Key('S'); // re-cut to 8 x 16: the two tiles make one
    EXPECT_EQ(Form().GetTileSize(), gbts8x16);
    EXPECT_EQ(Form().GetTiles().GetCount(), 1);
    Key('Z', ssCtrl);
    EXPECT_EQ(Form().GetTileSize(), gbts8x8);
    ASSERT_EQ(Form().GetTiles().GetCount(), 2);
    EXPECT_EQ(Form().GetGrid().GetHeight(), 8 * 24 + 1) << "the views follow the tile size back";
    Key('Z', ssCtrl);
    EXPECT_EQ(static_cast<const TGBTile*>(Form().GetTiles().Get(1))->ColorSet[0], 5);
    Key('Y', ssCtrl);
    Key('Y', ssCtrl);
    EXPECT_EQ(Form().GetTileSize(), gbts8x16);
}

TEST_F(TileEditor, CopiesAndPastesATileThroughTheClipboard)
{
    Open(Fixture);
    Key('C', ssCtrl); // tile 0
    Key(platform::VK_DOWN);
    Key('V', ssCtrl); // onto tile 1
    EXPECT_EQ(TilesOf(Form().GetTiles())[1], TilesOf(Form().GetTiles())[0]);
    Key('Z', ssCtrl);
    EXPECT_EQ(Pixel(1, 0, 0), 3);
}

TEST_F(TileEditor, RefusesToPasteWhatIsNoTile)
{
    Open(Fixture);
    const auto before = TilesOf(Form().GetTiles());
    for (const char* text : {"hello", "Pixlark tile 8x8 sets 0 0\n0000000\n", "Pixlark tile 16x16 sets 0 9\n"}) {
        SCOPED_TRACE(text);
        platform::Clipboard().SetAsText(text);
        Boxes.clear();
        Key('V', ssCtrl);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "The clipboard holds no tile.");
        EXPECT_EQ(TilesOf(Form().GetTiles()), before);
    }
}

// In the Game Boy Color mode, a square of the selector picks the colour that a click on the
// gamma panel's chart then replaces in the selected tile's colour set; undo gives it back.
TEST_F(TileEditor, EditsAColourOfTheSelectedTilesColourSet)
{
    Open(Fixture);
    Key('3', ssCtrl);
    ASSERT_EQ(GBColorController->ColorMode, gbcmGBC);
    Key(platform::VK_DOWN); // tile 1, colour set 5
    tile_editor::TColorPanel& colors = Form().GetColors();
    const int32_t square = colors.GetSelector().GetHeight();
    platform::testing::Click(colors.GetSelector(), {2 * square + square / 2, square / 2});
    EXPECT_EQ(colors.GetEditedColor(), 2);
    const TGBColorSets before = GBColorController->CGBSets;
    platform::testing::MouseMove(colors.GetGamma().GetChartImage(), {20, 30});
    platform::testing::Click(colors.GetGamma().GetChartImage(), {20, 30});
    const platform::TColor picked = colors.GetGamma().GetFirstColor();
    EXPECT_NE(picked, before[5 * 4 + 2]);
    TGBColorSets expected = before;
    expected[5 * 4 + 2] = picked;
    EXPECT_EQ(GBColorController->CGBSets, expected);
    EXPECT_EQ(Form().GetPens().GetButton(2).Color, picked) << "the pen shows the new colour";
    Key('Z', ssCtrl);
    EXPECT_EQ(GBColorController->CGBSets, before);
    // Choosing another entry of the colour combo gives the tile that set.
    // (As the combo's list reports a choice.)
    colors.GetCombo().SetItemIndex(7);
    colors.GetCombo().Perform(platform::CN_COMMAND, platform::MakeLong(0, platform::CBN_SELCHANGE),
                              colors.GetCombo().GetHandle());
    EXPECT_EQ(static_cast<const TGBTile*>(Form().GetTiles().Get(1))->ColorSet[0], 7);
}

TEST_F(TileEditor, ImportsASheetAfterTheTiles)
{
    // Two 8 x 8 blocks: the left one white but for a black pixel at (1, 2), the right one light grey.
    platform::TSurface sheet;
    sheet.Resize(16, 8, platform::ColorToPixel(0xFFFFFF));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 8; x < 16; ++x)
            sheet.Row(y)[x] = platform::ColorToPixel(0xC0C0C0);
    sheet.Row(2)[1] = platform::ColorToPixel(0x000000);
    const std::string png = PathOf("sheet.png");
    platform::SaveSurfaceToPng(sheet, png);
    Open(Fixture);
    Chosen = png;
    Key('I', ssCtrl);
    ASSERT_EQ(Form().GetTiles().GetCount(), 4);
    EXPECT_EQ(Form().GetList().GetSelTile(), 2) << "the first imported tile is selected";
    EXPECT_EQ(Pixel(2, 1, 2), 3);
    EXPECT_EQ(Pixel(2, 0, 0), 0);
    EXPECT_EQ(Pixel(3, 4, 4), 1);
    Key('Z', ssCtrl);
    EXPECT_EQ(Form().GetTiles().GetCount(), 2);
}

// What the question before discarding a change does, for each answer.
TEST_F(TileEditor, AsksBeforeDiscardingChanges)
{
    struct Case {
        int32_t Answer;
        bool Discarded; // File > New went ahead
        bool Saved; // the change reached the file
    };
    const Case cases[] = {
        {platform::IDCANCEL, false, false}, {platform::IDNO, true, false}, {platform::IDYES, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(c.Answer));
        WriteFixture(Fixture);
        Open(Fixture);
        Paint(3, 3);
        Boxes.clear();
        Answer = c.Answer;
        Key('N', ssCtrl);
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Text, "Save the changes to " + Fixture + "?");
        EXPECT_EQ(Boxes[0].Caption, "Confirm");
        EXPECT_EQ(Boxes[0].Flags, platform::MB_YESNOCANCEL + platform::MB_ICONQUESTION);
        EXPECT_EQ(Form().GetTiles().GetCount(), c.Discarded ? 1 : 2);
        EXPECT_EQ(Form().GetFileName(), c.Discarded ? "" : Fixture);
        TGBTileDocument onDisk;
        onDisk.Load(Fixture);
        EXPECT_EQ(static_cast<const TGBTile*>(onDisk.Tiles.Tiles.Get(0))->Pixels[3 * 32 + 3], c.Saved ? 3 : 0);
    }
    // An unchanged document goes without a question.
    Boxes.clear();
    Key('N', ssCtrl);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TileEditor, ClosingTheWindowAsksToo)
{
    Open(Fixture);
    Paint(2, 2);
    platform::TInputEvent close;
    close.Kind = platform::ikClose;
    close.Window = Form().GetHandle();
    Backend().Inject(close);
    platform::testing::PumpUntilIdle();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_TRUE(Form().GetVisible()) << "Cancel keeps the window and the change";
    EXPECT_EQ(Pixel(0, 2, 2), 3);
}

TEST_F(TileEditor, ASaveToADocumentAnotherToolHoldsIsReported)
{
    Open(Fixture);
    Paint(1, 1);
    const Bytes before = testfiles::ReadBytes(Fixture);
    testfiles::FileHolder holder(Fixture, "r");
    ASSERT_TRUE(holder.Held);
    Key('S', ssCtrl);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, Fixture + " is open in another program");
    EXPECT_EQ(Boxes[0].Caption, "Error");
    EXPECT_EQ(testfiles::ReadBytes(Fixture), before);
    EXPECT_TRUE(CaptionMarksChanges()) << "the change is still unsaved";
    EXPECT_EQ(holder.Release(), 0);
}

TEST_F(TileEditor, SaveAsNamesTheDocumentAndListsItInRecentFiles)
{
    Open(Fixture);
    Paint(4, 4);
    Chosen = PathOf("copy.tiles");
    Key('S', ssCtrl | ssShift);
    ASSERT_EQ(Dialogs.size(), 2u);
    EXPECT_EQ(Dialogs[1].DefaultExtension, ".tiles");
    EXPECT_TRUE(Dialogs[1].ConfirmOverwrite);
    EXPECT_EQ(Form().GetFileName(), *Chosen);
    EXPECT_NE(Form().GetCaption().find("copy.tiles - Tile editor"), std::string::npos) << Form().GetCaption();
    const platform::TStrings& recent = Form().GetRecentFiles().GetItems();
    ASSERT_EQ(recent.GetCount(), 2);
    EXPECT_EQ(recent.Get(0), *Chosen);
    EXPECT_EQ(recent.Get(1), Fixture);
}

// File > Export with the options form played by the user: the files the console build gets.
TEST_F(TileEditor, ExportsByteExact)
{
    Bytes binary{0x55, 0x33};
    binary.resize(16, 0x00);
    binary.resize(32, 0xFF);
    const std::string dbZeros = "$00, $00, $00, $00, $00, $00, $00, $00, $00, $00, $00, $00, $00, $00";
    const std::string dbOnes = "$FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF, $FF";
    struct Case {
        int32_t Format; // entry of the format box
        int32_t Packing;
        Bytes Expected;
    };
    const Case cases[] = {
        {0, 0, binary},
        {2, 0,
         testfiles::Text("; 2 tiles, 2bpp\nlevel_tiles:\n    db $55, $33, " + dbZeros + "\n    db " + dbOnes + "\n")},
        {0, 1, GBPack(binary)},
    };
    Open(Fixture);
    for (const Case& c : cases) {
        SCOPED_TRACE("format " + std::to_string(c.Format) + ", packing " + std::to_string(c.Packing));
        platform::testing::WhenWaiting([&](platform::TCustomForm& Active) {
            auto& options = dynamic_cast<tile_editor::TExportForm&>(Active);
            options.GetFormatBox().SetItemIndex(c.Format);
            options.GetPackingBox().SetItemIndex(c.Packing);
            options.GetNameBox().SetText("level_tiles");
            platform::testing::Key(Active, platform::VK_RETURN);
        });
        Chosen = PathOf("out");
        Key('E', ssCtrl);
        EXPECT_TRUE(Boxes.empty()) << Boxes.front().Text;
        EXPECT_EQ(testfiles::ReadBytes(*Chosen), c.Expected);
        if (c.Packing == 1) {
            EXPECT_EQ(GBUnpack(testfiles::ReadBytes(*Chosen)), binary);
        }
    }
}

TEST_F(TileEditor, ExportsTheTileSetAsAPngSheet)
{
    Open(Fixture); // Pocket greys
    platform::testing::WhenWaiting([](platform::TCustomForm& Active) {
        dynamic_cast<tile_editor::TExportForm&>(Active).GetKindBox().SetItemIndex(tile_editor::ekTileSheet);
        platform::testing::Key(Active, platform::VK_RETURN);
    });
    Chosen = PathOf("sheet.png");
    Key('E', ssCtrl);
    EXPECT_EQ(Dialogs.back().DefaultExtension, ".png");
    platform::TSurface sheet;
    platform::LoadSurfaceFromPng(sheet, *Chosen);
    ASSERT_EQ(sheet.Width, 16);
    ASSERT_EQ(sheet.Height, 8);
    const uint32_t greys[4] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x000000};
    for (int32_t x = 0; x < 8; ++x)
        EXPECT_EQ(sheet.Row(0)[x], greys[x % 4]) << "tile 0, pixel (" << x << ", 0)";
    EXPECT_EQ(sheet.Row(7)[15], greys[3]) << "tile 1";
}

TEST_F(TileEditor, RefusesAnExportBeyondTheTileMemoryWithItsMessage)
{
    const std::string raw = PathOf("many.2bpp");
    testfiles::WriteBytes(raw, Bytes(385 * 16, 0));
    Open(raw);
    ASSERT_EQ(Form().GetTiles().GetCount(), 385);
    EXPECT_EQ(Form().GetFileName(), "") << "raw tiles open as an untitled document";
    platform::testing::WhenWaiting(
        [](platform::TCustomForm& Active) { platform::testing::Key(Active, platform::VK_RETURN); });
    Chosen = PathOf("never");
    Key('E', ssCtrl);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "385 tiles of 8x8 pixels, more than the 384 of DMG video memory");
    EXPECT_EQ(Dialogs.size(), 1u) << "no file is asked for";
    EXPECT_TRUE(testfiles::ReadBytes(*Chosen).empty());

    // The Game Boy Color's two banks hold them.
    platform::testing::WhenWaiting([](platform::TCustomForm& Active) {
        dynamic_cast<tile_editor::TExportForm&>(Active).GetTargetBox().SetItemIndex(1);
        platform::testing::Key(Active, platform::VK_RETURN);
    });
    Chosen = PathOf("gbc.2bpp");
    Key('E', ssCtrl);
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(testfiles::ReadBytes(*Chosen), Bytes(385 * 16, 0));
}

// Listens in this process, as a map editor would in its own, to the renumbering notice and to
// the tile exchange's messages, in the order they come.
class TListener {
public:
    TListener()
        : Window(platform::testing::CreateForm(40, 30)),
          Notice(Window.get(), examples_shared::TileRenumberMessageName(Exchange)),
          Exchange_(Window.get(), std::string("GBQVTILE") + Exchange)
    {
        Notice.OnAppMessage = [this](platform::TMessage& m) {
            Heard.push_back("renumber " + std::to_string(m.WParam) + " " + std::to_string(m.LParam >> 16) + " " +
                            std::to_string(m.LParam & 0xFFFF));
        };
        Exchange_.OnAppMessage = [this](platform::TMessage&) {
            if (Heard.empty() || Heard.back() != "exchange")
                Heard.push_back("exchange");
        };
        Notice.SetActive(true);
        Exchange_.SetActive(true);
    }
    ~TListener()
    {
        Exchange_.SetActive(false);
        Notice.SetActive(false);
    }
    std::vector<std::string> Take() { return std::exchange(Heard, {}); }

private:
    std::unique_ptr<platform::TForm> Window;
    corvane::TAppMessage Notice;
    corvane::TAppMessage Exchange_;
    std::vector<std::string> Heard;
};

TEST_F(TileEditor, AnnouncesRenumberedTilesBeforePublishingThem)
{
    Open(Fixture);
    TListener listener;
    struct Case {
        uint16_t Key;
        platform::TShiftState Shift;
        const char* Notice;
    };
    const Case cases[] = {
        {platform::VK_DOWN, 0, nullptr}, // select tile 1: nothing to announce
        {platform::VK_INSERT, 0, "renumber 1 1 1"}, // one tile inserted at 1
        {platform::VK_DOWN, ssCtrl, "renumber 3 1 2"}, // it moves from 1 to 2
        {platform::VK_DELETE, ssShift, "renumber 2 2 1"}, // and is deleted at 2
        {'Z', ssCtrl, "renumber 1 2 1"}, // undoing the deletion inserts it again
        {'Z', ssCtrl, "renumber 3 2 1"}, // undoing the move moves it back
        {'Y', ssCtrl, "renumber 3 1 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Notice ? c.Notice : "no notice");
        Key(c.Key, c.Shift);
        const std::vector<std::string> heard = listener.Take();
        if (c.Notice)
            EXPECT_EQ(heard, (std::vector<std::string>{c.Notice, "exchange"}));
        else
            EXPECT_EQ(heard, std::vector<std::string>{});
    }
}

TEST_F(TileEditor, StatusLineNamesTheTileAndThePixelUnderThePointer)
{
    Open(Fixture);
    const int32_t ps = Form().GetGrid().GetPixelSize();
    platform::testing::MouseMove(Form().GetGrid(), {3 * ps + 1, 0 * ps + 1});
    EXPECT_EQ(Form().GetStatusText(), "Tile 0 of 2   pixel (3, 0) = 3");
    Key(platform::VK_DOWN);
    EXPECT_EQ(Form().GetStatusText(), "Tile 1 of 2   pixel (3, 0) = 3");
}

} // namespace
