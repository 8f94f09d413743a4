// form-preview run as a person runs it: the sample forms shown headless as PNGs, and forms it
// must refuse (damaged, an unknown class, a property of the wrong kind, Pixlark loaded without
// Corvane) refused with the class, property and offset named and no picture written.
#include <platform/graphics/Png.h>
#include <platform/graphics/Surface.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class FormPreview : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "form-preview-XXXXXX";
        const std::string templ = (fs::temp_directory_path() / pattern).string();
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        Scratch = name.data();
        Shot = Scratch / "shot.png";
    }
    void TearDown() override { fs::remove_all(Scratch); }

    // Runs form-preview headless with Args; the exit status and everything it printed.
    std::pair<int, std::string> Run(const std::string& Args) const
    {
        const std::string command =
            "PLATFORM_BACKEND=headless '" FORM_PREVIEW_PATH "' --screenshot '" + Shot.string() + "' " + Args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            out += static_cast<char>(c);
        const int status = pclose(pipe);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
    }
    static Bytes Sample(const std::string& Name)
    {
        std::ifstream in(std::string(PIXLARK_SOURCE_DIR) + "/samples/" + Name, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::string Write(const Bytes& Stream) const
    {
        const fs::path path = Scratch / "form.stream";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(Stream.data()), Stream.size());
        return "'" + path.string() + "'";
    }

    fs::path Scratch, Shot;
};

TEST_F(FormPreview, TheSampleFormsAreShownWithTheirComponents)
{
    const struct {
        const char* Form;
        int32_t Width, Height;
        int32_t ViewX, ViewY; // on a Pixlark view: its background without data, or the tile list's scroll bar arrow
    } cases[] = {{"tile-editing.stream", 340, 200, 70, 90}, {"map-editing.stream", 420, 260, 56, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Form);
        const auto [status, out] = Run(std::string("'") + PIXLARK_SOURCE_DIR + "/samples/" + c.Form + "'");
        ASSERT_EQ(status, 0) << out;
        platform::TSurface shot;
        platform::LoadSurfaceFromPng(shot, Shot.string());
        EXPECT_EQ(shot.Width, c.Width);
        EXPECT_EQ(shot.Height, c.Height);
        // The form's face, and a view of the packages on it.
        EXPECT_EQ(shot.Row(c.Height - 40)[c.Width - 2], 0xC0C0C0u);
        EXPECT_NE(shot.Row(c.ViewY)[c.ViewX], 0xC0C0C0u);
        fs::remove(Shot);
    }
}

// Bytes with the first occurrence of From replaced by To (of the same length).
Bytes Replaced(Bytes Stream, const std::string& From, const std::string& To)
{
    const std::string text(Stream.begin(), Stream.end());
    const size_t at = text.find(From);
    EXPECT_NE(at, std::string::npos) << From;
    std::copy(To.begin(), To.end(), Stream.begin() + static_cast<std::ptrdiff_t>(at));
    return Stream;
}

TEST_F(FormPreview, RefusedFormsNameTheFaultAndShowNothing)
{
    const Bytes form = Sample("tile-editing.stream");
    // The kind byte and length of "GridLines" sit before its name: boolean (2) becomes integer (1).
    const Bytes wrongKind =
        Replaced(form, std::string("\x02\x09\0\0\0GridLines", 9 + 5), std::string("\x01\x09\0\0\0GridLines", 9 + 5));
    const struct {
        const char* What;
        Bytes Stream;
        std::string Expected;
    } cases[] = {
        {"cut short", Bytes(form.begin(), form.begin() + 600), "bytes is more than the 588 bytes left"},
        {"unknown class", Replaced(form, "TGBShowCase", "TGBShowCasx"), "class TGBShowCasx is not registered"},
        {"wrong kind", wrongKind,
         "TGBPixelGrid.GridLines is a property of kind boolean, the stream holds kind integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto [status, out] = Run(Write(c.Stream));
        EXPECT_EQ(status, 1);
        EXPECT_NE(out.find("form.stream: Component stream: offset "), std::string::npos) << out;
        EXPECT_NE(out.find(c.Expected), std::string::npos) << out;
        EXPECT_FALSE(fs::exists(Shot));
    }
}

TEST_F(FormPreview, PixlarkWithoutCorvaneIsRefusedAtLoadTime)
{
    const auto [status, out] = Run("--package '" PIXLARK_LIBRARY "' " + Write(Sample("tile-editing.stream")));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "form-preview: Cannot load package " PIXLARK_LIBRARY
                   ": Package corvane required by pixlark is not loaded\n");
    EXPECT_FALSE(fs::exists(Shot));
}

} // namespace
