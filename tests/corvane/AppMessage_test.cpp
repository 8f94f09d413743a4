#include <corvane/AppMessage.h>

#include "PeerProcess.h"

#include <platform/session/RegisteredMessage.h>
#include <platform/testing/Testing.h>
#include <platform/ui/PeerLink.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using corvane::TAppMessage;
using platform::TMessage;

namespace {

// A private session that this process joins through its application messages; the process
// leaves it before the directory goes.
struct TJoinedSession {
    ipctest::TTestSession Session;
    ~TJoinedSession() { platform::LeavePeerSession(); }
};

// A form whose own window procedure records what reaches it, standing in for the window's
// normal processing behind every hook.
struct TRecordingForm {
    TRecordingForm() : Form(platform::testing::CreateForm())
    {
        Form->WindowProc = [this, original = Form->WindowProc](TMessage& m) {
            Log.push_back("form " + std::to_string(m.WParam));
            original(m);
        };
    }
    std::unique_ptr<platform::TForm> Form;
    std::vector<std::string> Log;
};

} // namespace

TEST(TAppMessage, NamesDifferingOnlyInLetterCaseShareOneNumber)
{
    TJoinedSession joined;
    TAppMessage lower(nullptr, "abc \\ x"), upper(nullptr, "ABC \\ X"), other(nullptr, "abd \\ x");
    EXPECT_GE(lower.GetMessageNumber(), platform::FirstRegisteredMessage);
    EXPECT_EQ(lower.GetMessageNumber(), upper.GetMessageNumber());
    EXPECT_NE(lower.GetMessageNumber(), other.GetMessageNumber());
    EXPECT_EQ(lower.GetMessageNumber(), platform::RegisterWindowMessage("ABC \\ X"));
}

TEST(TAppMessage, HooksOnceAndHandsEveryMessageOnAfterTheHandler)
{
    TJoinedSession joined;
    TRecordingForm window;
    TAppMessage message(window.Form.get(), "Hook");
    message.OnAppMessage = [&](TMessage& m) { window.Log.push_back("handler " + std::to_string(m.WParam)); };
    message.SetActive(true);
    message.SetActive(true);
    window.Form->Perform(message.GetMessageNumber(), 1, 0);
    window.Form->Perform(platform::WM_USER, 2, 0);
    message.SetActive(false);
    message.SetActive(false);
    window.Form->Perform(message.GetMessageNumber(), 3, 0);
    EXPECT_EQ(window.Log, (std::vector<std::string>{"handler 1", "form 1", "form 2", "form 3"}));
}

TEST(TAppMessage, ObjectsOnOneControlChainAndUnhookInReverseOrder)
{
    TJoinedSession joined;
    TRecordingForm window;
    TAppMessage first(window.Form.get(), "Chain"), second(window.Form.get(), "chain"),
        silent(window.Form.get(), "CHAIN");
    first.OnAppMessage = [&](TMessage&) { window.Log.push_back("first"); };
    second.OnAppMessage = [&](TMessage&) { window.Log.push_back("second"); };
    const uint32_t number = first.GetMessageNumber();
    first.SetActive(true);
    second.SetActive(true);
    silent.SetActive(true); // no handler: only passes messages on
    window.Form->Perform(number, 1, 0);
    silent.SetActive(false);
    second.SetActive(false);
    window.Form->Perform(number, 2, 0);
    {
        TAppMessage destroyedActive(window.Form.get(), "chain");
        destroyedActive.SetActive(true);
    }
    first.SetActive(false);
    window.Form->Perform(number, 3, 0);
    EXPECT_EQ(window.Log, (std::vector<std::string>{"second", "first", "form 1", "first", "form 2", "form 3"}));
}

// The platform's notice that broadcasts passed this application by names their number: only
// the active object of that number hears of it, and the form still gets the notice.
TEST(TAppMessage, ANoticeOfMissedBroadcastsReachesTheObjectOfItsNumber)
{
    TJoinedSession joined;
    TRecordingForm window;
    TAppMessage tiles(window.Form.get(), "Tiles"), maps(window.Form.get(), "Maps");
    tiles.OnAppMessage = [&](TMessage&) { window.Log.push_back("tiles message"); };
    tiles.OnMessagesMissed = [&] { window.Log.push_back("tiles missed"); };
    maps.OnMessagesMissed = [&] { window.Log.push_back("maps missed"); };
    tiles.SetActive(true);
    maps.SetActive(true);
    const uint32_t number = tiles.GetMessageNumber();
    window.Form->Perform(platform::CM_MESSAGESMISSED, number, 0);
    window.Form->Perform(platform::CM_MESSAGESMISSED, 0, 0);
    maps.SetActive(false);
    tiles.SetActive(false);
    window.Form->Perform(platform::CM_MESSAGESMISSED, number, 0); // inactive: only the form
    const std::string form = "form " + std::to_string(number);
    EXPECT_EQ(window.Log, (std::vector<std::string>{"tiles missed", form, "form 0", form}));
}

TEST(TAppMessage, WithoutAControlActivationDoesNothing)
{
    TJoinedSession joined;
    TAppMessage message(nullptr, "Nowhere");
    message.SetActive(true);
    EXPECT_FALSE(message.GetActive());
}

TEST(TAppMessage, BroadcastReachesTheSenderAndAnotherProcessBothWays)
{
    TJoinedSession joined;
    TRecordingForm window;
    TAppMessage message(window.Form.get(), "Live Link");
    std::vector<std::pair<uint32_t, uint32_t>> received;
    message.OnAppMessage = [&](TMessage& m) { received.emplace_back(m.WParam, m.LParam); };
    message.SetActive(true);

    ipctest::TPeerProcess other(EXCHANGE_PEER_PATH, platform::GetSessionTransport());
    EXPECT_EQ(other.Ask("listen LIVE LINK", "ok"), "ok");
    message.SendAppMessage(0xFFFF, 0xDEADBEEF);
    // The broadcast is synchronous: the other process printed its arrival before it answered.
    EXPECT_EQ(other.Expect("appmsg"), "appmsg 65535 3735928559");
    other.Ask("send 7 1234", "ok");
    EXPECT_EQ(other.Expect("appmsg"), "appmsg 7 1234"); // its own broadcast reaches it too
    EXPECT_EQ(received, (std::vector<std::pair<uint32_t, uint32_t>>{{0xFFFF, 0xDEADBEEF}, {7, 1234}}));
}

// A handler may free its own object: the control's procedure still gets the message and the
// control keeps the procedure it had before the object hooked it.
TEST(TAppMessage, AHandlerMayFreeItsOwnObject)
{
    TJoinedSession joined;
    TRecordingForm window;
    auto before = window.Form->WindowProc.target_type().name();
    auto message = std::make_unique<TAppMessage>(window.Form.get(), "Self Destruct");
    int calls = 0;
    message->OnAppMessage = [&](TMessage&) {
        ++calls;
        message.reset();
    };
    message->SetActive(true);
    TAppMessage sender(nullptr, "self destruct");
    sender.SendAppMessage(5, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(message, nullptr);
    EXPECT_EQ(window.Log, std::vector<std::string>{"form 5"});
    EXPECT_STREQ(window.Form->WindowProc.target_type().name(), before);
}
