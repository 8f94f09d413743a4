// The clipboard routines on the desktop's clipboard, through the SDL backend on a virtual X
// display, as another program there sees them.
#include <corvane/mainlib.h>

#include <platform/base/Stream.h>
#include <platform/sdl/SdlDisplayTest.h>
#include <platform/sdl/XProbe.h>
#include <platform/ui/Application.h>
#include <platform/ui/Clipboard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::PumpUntil;
using SdlBackend = platform::TSdlDisplayTest;

namespace {

std::string Contents(const platform::TMemoryStream& stream)
{
    const std::vector<uint8_t>& bytes = stream.GetBytes();
    return std::string(bytes.begin(), bytes.end());
}

void Fill(platform::TMemoryStream& stream, const std::string& bytes)
{
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
}

} // namespace

TEST_F(SdlBackend, ClipboardRoutinesGoThroughTheDesktopClipboard)
{
    // Five 8-bit characters reach the other program as UTF-8.
    platform::TMemoryStream out;
    Fill(out, "caf\xE9!");
    corvane::StreamToClipboard(out);
    ASSERT_TRUE(PumpUntil([] { return platform::Clipboard().GetAsText() == "caf\xE9!"; }));
    EXPECT_EQ(Probe->ReadClipboard([] { platform::Application->ProcessMessages(); }), "caf\xC3\xA9!");

    // What another program owns comes back as 8-bit text, and as a block with its zero.
    platform::TClipboardOwner owner(Server->Display, "from X \xC3\xBC");
    ASSERT_TRUE(owner.Owns());
    ASSERT_TRUE(PumpUntil([] { return platform::Clipboard().GetAsText() == "from X \xFC"; }));
    platform::TMemoryStream text;
    Fill(text, "0123456789");
    corvane::TextClipboardToStream(text);
    EXPECT_EQ(Contents(text), "from X \xFC"
                              "89");
    platform::TMemoryStream block;
    corvane::ClipboardToStream(block);
    EXPECT_EQ(Contents(block), std::string("from X \xFC\0", 9));
}
