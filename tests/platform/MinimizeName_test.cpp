#include <platform/graphics/Canvas.h>
#include <platform/graphics/MinimizeName.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// Each case: the path and its shortened forms from the widest down. With the limit at the width
// of one form, that form is the answer (the wider ones before it must not fit, which the test
// checks first); one pixel less gives the next.
TEST(MinimizeName, DropsWholeFoldersFromTheLeftAndKeepsTheFileName)
{
    TCanvas canvas; // measures in its font, "MS Sans Serif" 8 pt
    struct Case {
        std::string Path;
        std::vector<std::string> Forms;
    };
    const Case cases[] = {
        {"C:\\Games\\Tiles\\Sprites\\hero.gbo",
         {"C:\\Games\\Tiles\\Sprites\\hero.gbo", "C:\\...\\Tiles\\Sprites\\hero.gbo", "C:\\...\\Sprites\\hero.gbo",
          "C:\\...\\hero.gbo", "...\\hero.gbo", "hero.gbo"}},
        {"/home/user/maps/world.gbo",
         {"/home/user/maps/world.gbo", "/.../user/maps/world.gbo", "/.../maps/world.gbo", "/.../world.gbo",
          ".../world.gbo", "world.gbo"}},
        {"C:/mixed\\seps/f.txt", {"C:/mixed\\seps/f.txt", "C:/...\\seps/f.txt", "C:/.../f.txt", ".../f.txt", "f.txt"}},
        {"relative/dir/name.ini", {"relative/dir/name.ini", ".../dir/name.ini", ".../name.ini", "name.ini"}},
        {"\\\\server\\share\\doc.txt",
         {"\\\\server\\share\\doc.txt", "\\\\...\\share\\doc.txt", "\\\\...\\doc.txt", "...\\doc.txt", "doc.txt"}},
        {"C:file.txt", {"C:file.txt", "file.txt"}},
        {"plain.txt", {"plain.txt"}},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.Forms.size(); ++i) {
            const int32_t width = canvas.TextWidth(c.Forms[i]);
            for (size_t wider = 0; wider < i; ++wider)
                ASSERT_GT(canvas.TextWidth(c.Forms[wider]), width) << c.Forms[wider] << " vs " << c.Forms[i];
            EXPECT_EQ(MinimizeName(c.Path, canvas, width), c.Forms[i]) << c.Path << " at " << width;
        }
        // Narrower than the file name: the file name all the same.
        EXPECT_EQ(MinimizeName(c.Path, canvas, canvas.TextWidth(c.Forms.back()) - 1), c.Forms.back()) << c.Path;
        EXPECT_EQ(MinimizeName(c.Path, canvas, 0), c.Forms.back()) << c.Path;
    }
}

TEST(MinimizeName, PathsWithoutAFileNameOrWithDoubledSeparators)
{
    TCanvas canvas;
    struct Case {
        const char* Path;
        const char* Narrowest; // the answer when nothing fits
    };
    for (const Case& c : {Case{"", ""}, Case{"C:\\dir\\", ""}, Case{"a//b", "b"}, Case{"/", ""}, Case{"\\\\", ""}}) {
        EXPECT_EQ(MinimizeName(c.Path, canvas, 0), c.Narrowest) << c.Path;
        EXPECT_EQ(MinimizeName(c.Path, canvas, 10000), c.Path) << c.Path;
    }
}

} // namespace
