/*
 * Runs tile exchangers against each other through a shared memory block and the messages that
 * announce changes to it. The TileExchange tests drive separate tool processes by text commands
 * through TTool and compare their states, events and raw block bytes; the in-process tests hold
 * exchangers directly to see exceptions and callbacks. An edit stays with the publisher until a
 * publish command, and Events collects what a receiver raised meanwhile. Byte positions assume one
 * layout: a 4-byte tag, 49152 pixel bytes, 768 two-byte colour words, count, width, height,
 * palette and two colour tables, 50964 bytes in total.
 */
#include <pixlark/GBTileExchanger.h>

#include "PeerProcess.h"

#include <corvane/AppMem.h>
#include <pixlark/ColorController.h>
#include <platform/base/List.h>
#include <platform/testing/Testing.h>
#include <platform/ui/PeerLink.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using pixlark::TGBTileExchanger;

namespace {

// One exchange_peer tool process, set up by ';'-separated commands that must each answer "ok"
// (the events they raise are dropped). Run sends a command and returns every line up to its
// answer, the events it raised first, in order.
class TTool : public ipctest::TPeerProcess {
public:
    TTool() : TPeerProcess(EXCHANGE_PEER_PATH, nullptr) {}
    explicit TTool(const std::string& setup) : TTool()
    {
        // Splits at ';', with no trailing one needed. The clamp to size() matters: with npos left
        // in end, end + 1 would wrap to 0 and the loop would start over without end.
        for (size_t start = 0, end; start < setup.size(); start = end + 1) {
            end = setup.find(';', start);
            end = end == std::string::npos ? setup.size() : end;
            EXPECT_EQ(Run(setup.substr(start, end - start)).back(), "ok") << setup;
        }
    }

    std::vector<std::string> Run(const std::string& command)
    {
        // The first line that does not start with "event " is the answer and ends the loop. With
        // position 0, rfind looks at the start of the line only.
        Command(command);
        std::vector<std::string> lines;
        do
            lines.push_back(Expect(""));
        while (lines.back().rfind("event ", 0) == 0);
        return lines;
    }

    // The answer of a command that raises no event.
    std::string Answer(const std::string& command)
    {
        // Events that another tool caused and that are still waiting fail this check too, so
        // collect them with Events before asking for a plain answer.
        std::vector<std::string> lines = Run(command);
        EXPECT_EQ(lines.size(), 1u) << command << ": " << ::testing::PrintToString(lines);
        return lines.back();
    }

    // The events raised since the last command (by other tools' broadcasts), then the state.
    std::vector<std::string> Events()
    {
        // Pending events come out ahead of the answer to state, so one round trip collects them;
        // the answer itself is dropped.
        std::vector<std::string> lines = Run("state");
        lines.pop_back();
        return lines;
    }

    std::string State() { return Answer("state"); }
};

using TLines = std::vector<std::string>;
// What a full update raises, in this order. A receiver sees these three when it activates on a
// filled block, on a total publish, and when a publisher activates or is renamed into its
// exchange.
const TLines FullUpdate = {"event GBTEPal 0", "event GBTEColSets 0", "event GBTETotal 0"};
const TLines NoEvents;

// The hex of count zero bytes, as peek reports an untouched block.
std::string Zeros(size_t count) { return std::string(2 * count, '0'); }

} // namespace

class TileExchange : public ::testing::Test {
protected:
    ipctest::TTestSession Session;
};

TEST_F(TileExchange, PublisherFirstWritesEverythingAndALaterReceiverAdoptsIt)
{
    // 1193046 is 0x123456, stored low byte first as 56341200. The GBC table starts at 50708, so
    // colour 5 is at 50708 + 5 * 4 = 50728. The SGB table follows 128 bytes later, which puts its
    // colour 31 at 50836 + 31 * 4 = 50960.
    TTool publisher("open Shared rw;tiles 10 1 1;palette 3 1 2 0;cgb 5 1193046;sgb 31 255;active 1");
    EXPECT_EQ(publisher.Answer("peek 0 4"), "data 54553031"); // "TU01"
    EXPECT_EQ(publisher.Answer("peek 50692 12"), "data 0a000000"
                                                 "08000000"
                                                 "10000000"); // 10 tiles of 8x16
    EXPECT_EQ(publisher.Answer("peek 50704 4"), "data 03010200");
    EXPECT_EQ(publisher.Answer("peek 50728 4"), "data 56341200"); // CGB colour 5
    EXPECT_EQ(publisher.Answer("peek 50960 4"), "data ff000000"); // SGB colour 31

    TTool receiver("open shared ro;tiles 3 3 9");
    TLines activation = receiver.Run("active 1");
    activation.pop_back();
    EXPECT_EQ(activation, FullUpdate);
    EXPECT_EQ(receiver.State(), publisher.State());
    EXPECT_EQ(receiver.Answer("tile 9"), publisher.Answer("tile 9"));
}

TEST_F(TileExchange, ReceiverFirstFindsAZeroedBlockAndWaitsForThePublisher)
{
    // Activating on a zeroed block raises nothing and leaves the receiver's own 4 tiles alone. The
    // state is taken beforehand so that the rest of it can be compared; character 13 is the active
    // digit.
    TTool receiver("open Wait ro;tiles 4 0 2");
    const std::string before = receiver.State();
    EXPECT_EQ(receiver.Answer("active 1"), "ok");
    EXPECT_EQ(receiver.Answer("peek 0 50964"), "data " + Zeros(50964));
    EXPECT_EQ(receiver.State(), before.substr(0, 13) + "1" + before.substr(14)); // only active= changed

    TTool publisher("open WAIT rw;tiles 7 2 3;active 1");
    EXPECT_EQ(receiver.Events(), FullUpdate);
    EXPECT_EQ(receiver.State(), publisher.State());
}

TEST_F(TileExchange, EachPublishedPartReachesTheReceiverWithItsEvent)
{
    TTool publisher("open Parts rw;tiles 10 2 4;active 1");
    TTool receiver("open Parts ro;active 1");

    // The steps build on each other, so their order matters. 772 is the colour word 0x0304; the
    // list first shrinks from 10 tiles to 6 and then grows to 12, which tests removing records as
    // well as adding them.
    struct Step {
        std::string Edit; // the publisher's host changes its data
        std::string Publish; // and announces it
        TLines Events; // what the receiver raises
    } const steps[] = {
        {"pixel 5 15 15 3;colorset 5 772", "publish tile 5", {"event GBTETile 5"}},
        {"tiles 6 2 5", "publish list", {"event GBTEList 0"}},
        {"tiles 12 2 6", "publish list", {"event GBTEList 0"}},
        {"size 0", "publish dim", {"event GBTEDim 0"}},
        {"palette 0 1 2 3", "publish pal", {"event GBTEPal 0"}},
        {"cgb 0 16711680;sgb 7 65280", "publish sets", {"event GBTEColSets 0"}},
        {"tiles 20 3 7;palette 2 2 1 1", "publish total", FullUpdate},
    };
    for (const Step& step : steps) {
        for (size_t start = 0, end; start < step.Edit.size(); start = end + 1) {
            end = std::min(step.Edit.find(';', start), step.Edit.size());
            publisher.Answer(step.Edit.substr(start, end - start));
        }
        EXPECT_EQ(publisher.Answer(step.Publish), "ok") << step.Publish; // never hears itself
        EXPECT_EQ(receiver.Events(), step.Events) << step.Publish;
        EXPECT_EQ(receiver.State(), publisher.State()) << step.Publish;
    }
}

TEST_F(TileExchange, ATileOf16x16LandsAtItsOffsetsInTheBlock)
{
    TTool publisher("open Offsets rw;tiles 8 2 8;active 1;pixel 5 0 0 1;pixel 5 15 15 2;colorset 5 1027");
    TTool receiver("open Offsets ro;active 1");
    publisher.Answer("publish tile 5");
    // The seven characters of "tile 5 " come first, then 256 pixels as 512 hex digits. In the
    // block tile 5 starts at 4 + 5 * 256 = 1284 and its colour word is at 49156 + 5 * 2 = 49166.
    // 1027 is 0x0403, so the low byte 03 comes first.
    const std::string tile = publisher.Answer("tile 5"); // "tile 5 PIXELS WORD"
    EXPECT_EQ(publisher.Answer("peek 1284 256"), "data " + tile.substr(7, 512));
    EXPECT_EQ(publisher.Answer("peek 49166 2"), "data 0304");
    EXPECT_EQ(receiver.Events(), TLines{"event GBTETile 5"});
    EXPECT_EQ(receiver.Answer("tile 5"), tile);
}

TEST_F(TileExchange, RenamingAnActiveExchangerMovesItToTheOtherExchange)
{
    TTool publisher("open First rw;tiles 5 0 10;active 1");
    TTool onFirst("open First ro;active 1");
    TTool onSecond("open Second ro;tiles 2 0 11;active 1");
    EXPECT_EQ(publisher.Answer("name Second"), "ok"); // pushes its state to the new exchange
    EXPECT_EQ(onSecond.Events(), FullUpdate);
    EXPECT_EQ(onSecond.State(), publisher.State());
    publisher.Answer("publish tile 1");
    // The old exchange hears neither the move nor the later tile.
    EXPECT_EQ(onFirst.Events(), NoEvents);
    EXPECT_EQ(onSecond.Events(), TLines{"event GBTETile 1"});
}

TEST_F(TileExchange, NamesThatMapToOneBlockShareTheData)
{
    TTool publisher("open A@B rw;tiles 9 1 12;active 1");
    // The tool receives the name as a, one backslash, b. It reaches the same block as A@B, so the
    // receiver finds the published data as soon as it activates.
    TTool receiver("open a\\b ro");
    EXPECT_EQ(receiver.Run("active 1"), (TLines{FullUpdate[0], FullUpdate[1], FullUpdate[2], "ok"}));
    EXPECT_EQ(receiver.State(), publisher.State());
}

TEST_F(TileExchange, AKilledPeerHoldsNobodyUp)
{
    TTool publisher("open Crash rw;tiles 6 0 13;active 1");
    TTool doomed("open Crash ro;active 1");
    TTool survivor("open Crash ro;active 1");
    // SIGKILL gives the tool no chance to leave the exchange. Waiting for its exit makes sure that
    // it is gone before the next publish.
    doomed.Signal(SIGKILL);
    doomed.WaitExit();
    publisher.Answer("pixel 2 3 3 1");
    EXPECT_EQ(publisher.Answer("publish tile 2"), "ok");
    EXPECT_EQ(survivor.Events(), TLines{"event GBTETile 2"});

    publisher.Signal(SIGKILL);
    publisher.WaitExit();
    TTool successor("open Crash rw;tiles 3 2 14");
    // Answer allows no event here, so the successor must write its own 3 tiles over the 6 left in
    // the block rather than adopt them. The survivor hears that as a full update.
    EXPECT_EQ(successor.Answer("active 1"), "ok");
    EXPECT_EQ(survivor.Events(), FullUpdate);
    EXPECT_EQ(survivor.State(), successor.State());
}

TEST_F(TileExchange, ALaterPublisherWinsAndTheFirstAdoptsItsState)
{
    TTool first("open Two rw;tiles 4 0 15;active 1");
    TTool receiver("open Two ro;active 1");
    // Activating a writer pushes its state even when the block already holds one, so the first
    // publisher is on the receiving side here.
    TTool second("open Two rw;tiles 11 1 16;palette 1 1 1 1;active 1");
    EXPECT_EQ(first.Events(), FullUpdate);
    EXPECT_EQ(receiver.Events(), FullUpdate);
    EXPECT_EQ(first.State(), second.State());
    EXPECT_EQ(receiver.State(), second.State());
}

// A receiver that was stopped while the publisher edited missed those announcements; once it
// runs again it hears of that and reads the whole block, ending equal to the publisher.
TEST_F(TileExchange, AReceiverStoppedWhileThePublisherEditsCatchesUpWhenResumed)
{
    TTool publisher("open Resume rw;tiles 10 0 21;active 1;timeout 300");
    TTool receiver("open Resume ro;active 1");
    receiver.Signal(SIGSTOP);
    for (const char* edit :
         {"pixel 2 1 1 3", "publish tile 2", // waits out the timeout
          "pixel 7 0 0 1", "colorset 7 1538", "publish tile 7", // skipped from here on
          "tiles 14 1 22", "publish dim", "palette 3 2 1 0", "publish pal", "cgb 9 65535", "publish sets"})
        EXPECT_EQ(publisher.Answer(edit), "ok") << edit;

    receiver.Signal(SIGCONT);
    TLines caughtUp;
    // Reads four lines without sending a command, so the catch-up has to come from the receiver by
    // itself. The message for tile 2 was still waiting for it; one full update stands in for the
    // four skipped publishes.
    for (size_t n = 0; n < 4; ++n)
        caughtUp.push_back(receiver.Expect("event"));
    EXPECT_EQ(caughtUp, (TLines{"event GBTETile 2", FullUpdate[0], FullUpdate[1], FullUpdate[2]}));
    EXPECT_EQ(receiver.State(), publisher.State());
    EXPECT_EQ(receiver.Answer("tile 7"), publisher.Answer("tile 7"));
}

TEST_F(TileExchange, AReceiverTakesTheBlockAsOutsideInput)
{
    TTool receiver("open Hostile ro;tiles 4 0 17;active 1");
    // The pokes pile up in one block. fbffffff is -5 and becomes count 0; ffffff7f is 2147483647
    // and is cut to 768 tiles of 8x8, or to 48 once the size is 32x32. Width 7 with height 3 is no
    // tile size and ends as 32x32. The 8x8 dimensions poked later have no effect until signal
    // 32770, which takes size and count together.
    struct Case {
        const char* Poke; // written into the block by someone else
        const char* Signal; // then announced with a foreign handle
        TLines Events;
        const char* State; // the part of the receiver's state that must result
    } const cases[] = {
        {"poke 50692 fbffffff", "signal 32769", {"event GBTEList 0"}, "size=8x8 count=0"},
        {"poke 50692 ffffff7f", "signal 32769", {"event GBTEList 0"}, "size=8x8 count=768"},
        {"poke 50696 0700000003000000", "signal 32770", {"event GBTEDim 0"}, "size=32x32 count=48"},
        {"poke 50692 ffffff7f", "signal 48", NoEvents, "size=32x32 count=48"}, // beyond its tiles
        {"poke 50692 ffffff7f", "signal 32767", NoEvents, "size=32x32 count=48"},
        {"poke 50696 0800000008000000", "signal 32773", NoEvents, "size=32x32 count=48"}, // no such part
        {"poke 50696 0800000008000000", "signal 65535", NoEvents, "size=32x32 count=48"},
        {"poke 50692 05000000", "signal 32770", {"event GBTEDim 0"}, "size=8x8 count=5"},
    };
    for (const Case& c : cases) {
        receiver.Answer(c.Poke);
        TLines lines = receiver.Run(c.Signal);
        EXPECT_EQ(lines.back(), "ok") << c.Signal;
        lines.pop_back();
        EXPECT_EQ(lines, c.Events) << c.Poke << " " << c.Signal;
        EXPECT_NE(receiver.State().find(c.State), std::string::npos) << c.Poke << " " << c.Signal;
    }
}

TEST_F(TileExchange, APublisherRefusesATileSetBeyondTheBlockAndWritesNothing)
{
    TTool receiver("open Full ro;active 1");
    // 768 tiles of 8x8 fill the 49152 pixel bytes, and at 32x32, with 1024 bytes a tile, 48 do.
    // The counts 769 and 49 are thus one too many.
    TTool publisher("open Full rw;tiles 769 0 18");
    EXPECT_EQ(publisher.Answer("active 1"),
              "error The tile set of 769 tiles does not fit the exchange block, which holds 768 tiles of 8x8");
    publisher.Answer("tiles 49 3 19");
    for (const char* publish : {"publish list", "publish dim", "publish total"})
        EXPECT_EQ(publisher.Answer(publish),
                  "error The tile set of 49 tiles does not fit the exchange block, which holds 48 tiles of 32x32")
            << publish;
    EXPECT_EQ(publisher.Answer("publish tile 48"),
              "error Tile 48 lies beyond the exchange block, which holds 48 tiles of 32x32");
    // This check has to come before tile 47 is published, since that write is allowed: 47 is the
    // last tile that fits, even though the list of 49 does not.
    EXPECT_EQ(publisher.Answer("peek 0 50964"), "data " + Zeros(50964));
    EXPECT_EQ(receiver.Events(), NoEvents);

    EXPECT_EQ(publisher.Answer("publish tile 47"), "ok");
    EXPECT_EQ(receiver.Events(), NoEvents); // its own list is empty: tile 47 changes nothing
}

TEST_F(TileExchange, AReadOnlyExchangerPublishesNothing)
{
    TTool listener("open Quiet ro;active 1");
    TTool reader("open Quiet ro;tiles 5 0 20;active 1;palette 1 2 3 0");
    // These commands are answered with ok and have no effect, so publishing from a read-only
    // exchanger is not an error for the host.
    for (const char* publish :
         {"publish tile 1", "publish list", "publish dim", "publish pal", "publish sets", "publish total"})
        EXPECT_EQ(reader.Answer(publish), "ok") << publish;
    EXPECT_EQ(reader.Answer("peek 0 50964"), "data " + Zeros(50964));
    EXPECT_EQ(listener.Events(), NoEvents);
}

// In this process: the test joins a private session and hosts the exchangers on one form.
class TileExchangeInProcess : public TileExchange {
protected:
    TileExchangeInProcess() { pixlark::GBColorController = &Controller; }
    // The lists hold bare pointers, so the tiles in them, including those an update gave the
    // receiver, are deleted here. The exchangers are locals of the tests and already gone by now.
    // The session is left before the base class destroys Session.
    ~TileExchangeInProcess() override
    {
        pixlark::GBColorController = nullptr;
        for (platform::TList* tiles : {&PublisherTiles, &ReceiverTiles})
            for (void* tile : *tiles)
                delete static_cast<pixlark::TGBTile*>(tile);
        platform::LeavePeerSession();
    }
    std::unique_ptr<platform::TForm> Form = platform::testing::CreateForm();
    pixlark::TGBColorController Controller{static_cast<platform::HDC>(0)};
    platform::TList PublisherTiles, ReceiverTiles;
    std::vector<pixlark::TGBTileExchangerChange> Events;
};

TEST_F(TileExchangeInProcess, TwoExchangersInOneApplicationDoNotHearEachOther)
{
    TGBTileExchanger publisher(Form.get(), false), receiver(Form.get(), true);
    for (int n = 0; n < 3; ++n)
        PublisherTiles.Add(new pixlark::TGBTile{});
    publisher.TileData = &PublisherTiles;
    receiver.TileData = &ReceiverTiles;
    receiver.OnChange = [&](pixlark::TGBTileExchangerChange chg, int32_t) { Events.push_back(chg); };
    publisher.SetFileName("Together");
    receiver.SetFileName("Together");
    publisher.SetActive(true);
    receiver.SetActive(true); // reads the block it found, without any message
    EXPECT_EQ(Events, (std::vector<pixlark::TGBTileExchangerChange>{pixlark::GBTEPal, pixlark::GBTEColSets,
                                                                    pixlark::GBTETotal}));
    EXPECT_EQ(ReceiverTiles.GetCount(), 3);
    // The edit stays with the publisher: neither announcement comes back into the same process, so
    // the receiver keeps the pixel value 0 it read on activation.
    static_cast<pixlark::TGBTile*>(PublisherTiles[0])->Pixels[0] = 3;
    publisher.TileToExchange(0);
    publisher.TotalToExchange();
    EXPECT_EQ(Events.size(), 3u);
    EXPECT_EQ(static_cast<pixlark::TGBTile*>(ReceiverTiles[0])->Pixels[0], 0);
}

TEST_F(TileExchangeInProcess, ActivationNeedsANameAndAMappableBlock)
{
    TGBTileExchanger unnamed(Form.get(), false);
    unnamed.SetActive(true);
    EXPECT_FALSE(unnamed.GetActive());

    bool existed = false;
    // A 16-byte block is held under the same name, far short of the 50964 bytes an exchanger
    // needs. It has to stay alive until SetActive has failed.
    corvane::TAppMem tooSmall("Small", 16, false, existed);
    TGBTileExchanger exchanger(Form.get(), true);
    exchanger.SetFileName("small");
    EXPECT_THROW(exchanger.SetActive(true), pixlark::EGBTileExchanger);
    EXPECT_FALSE(exchanger.GetActive());
}

// Why the block cannot be had reaches the host: the file and what is wrong with it.
TEST_F(TileExchangeInProcess, ARefusedBlockFileIsNamedWithItsFault)
{
    const std::string block = Session.Directory + "/mem-PLANTED";
    // The directory must not exist yet, so this runs before anything maps a block there. The file
    // name carries the exchange name in upper case, while the message also quotes it as given.
    ASSERT_EQ(mkdir(Session.Directory.c_str(), 0700), 0);
    ASSERT_EQ(symlink("/nonexistent", block.c_str()), 0);
    TGBTileExchanger exchanger(Form.get(), false);
    exchanger.SetFileName("planted");
    try {
        exchanger.SetActive(true);
        ADD_FAILURE() << "a planted link was taken for the block";
    } catch (const pixlark::EGBTileExchanger& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot map the exchange block \"planted\": refusing the shared block " +
                                             block + ": it is a symbolic link");
    }
    EXPECT_FALSE(exchanger.GetActive());
}

// A host may disconnect its exchanger from the change event in the middle of a full update: the
// update stops there, and nothing reads the block that went with the connection.
TEST_F(TileExchangeInProcess, DisconnectingInTheChangeEventEndsTheUpdate)
{
    TGBTileExchanger publisher(Form.get(), false), receiver(Form.get(), true);
    PublisherTiles.Add(new pixlark::TGBTile{});
    publisher.TileData = &PublisherTiles;
    receiver.TileData = &ReceiverTiles;
    // Only GBTEPal arrives, because the callback closes the connection before the other two events
    // of the update are raised.
    receiver.OnChange = [&](pixlark::TGBTileExchangerChange chg, int32_t) {
        Events.push_back(chg);
        receiver.SetActive(false);
    };
    publisher.SetFileName("Leaving");
    receiver.SetFileName("Leaving");
    publisher.SetActive(true);
    receiver.SetActive(true);
    EXPECT_EQ(Events, std::vector<pixlark::TGBTileExchangerChange>{pixlark::GBTEPal});
    EXPECT_FALSE(receiver.GetActive());
    EXPECT_EQ(ReceiverTiles.GetCount(), 1) << "the list was applied before the event";

    receiver.ExchangeToTotal(); // inactive: no block to read, nothing happens
    receiver.ExchangeToTile(0);
    EXPECT_EQ(Events.size(), 1u);
}
