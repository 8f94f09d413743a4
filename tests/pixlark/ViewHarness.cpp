#include "ViewHarness.h"

#include <platform/Application.h>
#include <platform/Png.h>

namespace viewtest {

void ViewTest::SetUp()
{
    Form = new platform::TForm(nullptr);
    Form->SetBounds(0, 0, 320, 240);
    Form->ShowForm();
    Controller = std::make_unique<pixlark::TGBColorController>(DeviceContext.GetCanvas().GetHandle());
    pixlark::TGBColorSets sets{};
    for (int32_t s = 0; s < 8; ++s)
        for (int32_t k = 0; k < 4; ++k)
            sets[s * 4 + k] = SetColour(s, k);
    Controller->SetCGBSets(sets);
    Controller->ColorMode = pixlark::gbcmGBC;
    pixlark::GBColorController = Controller.get();
}

void ViewTest::TearDown()
{
    delete Form;
    pixlark::GBColorController = nullptr;
}

TColor ViewTest::PixelOf(const platform::TControl& control, int32_t x, int32_t y) const
{
    const platform::TPoint origin = control.GetSurfaceOrigin();
    const platform::TSurface& surface = Form->GetSurface();
    return platform::PixelToColor(surface.Row(origin.Y + y)[origin.X + x]);
}

void ViewTest::ExpectPicture(const platform::TControl& control, const Picture& expected, const std::string& what)
{
    const int32_t w = control.GetWidth(), h = control.GetHeight();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const TColor got = PixelOf(control, x, y), want = expected(x, y);
            if (got == want)
                continue;
            platform::TSurface actual, wanted;
            actual.Resize(w, h);
            wanted.Resize(w, h);
            for (int32_t j = 0; j < h; ++j)
                for (int32_t i = 0; i < w; ++i) {
                    actual.Row(j)[i] = platform::ColorToPixel(PixelOf(control, i, j));
                    wanted.Row(j)[i] = platform::ColorToPixel(expected(i, j));
                }
            const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
            const std::string stem = std::string(info->test_suite_name()) + "." + info->name();
            platform::SaveSurfaceToPng(actual, stem + ".actual.png");
            platform::SaveSurfaceToPng(wanted, stem + ".expected.png");
            ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
                          << want << " (pictures saved as " << stem << ".*.png)";
            return;
        }
}

namespace {

platform::TInputEvent MouseEvent(platform::TForm& form, const platform::TControl& control, platform::TInputKind kind,
                                 int32_t x, int32_t y, platform::TMouseButton button, platform::TShiftState held)
{
    platform::TInputEvent e;
    e.Kind = kind;
    e.Window = form.GetHandle();
    e.Pos = form.ScreenToClient(control.ClientToScreen({x, y}));
    e.Button = button;
    e.Shift = held;
    return e;
}

} // namespace

void ViewTest::Press(platform::TControl& control, int32_t x, int32_t y, platform::TMouseButton button,
                     platform::TShiftState held)
{
    platform::DispatchInput(MouseEvent(*Form, control, platform::ikMouseDown, x, y, button, held));
}

void ViewTest::Release(platform::TControl& control, int32_t x, int32_t y, platform::TMouseButton button,
                       platform::TShiftState held)
{
    platform::DispatchInput(MouseEvent(*Form, control, platform::ikMouseUp, x, y, button, held));
}

void ViewTest::Move(platform::TControl& control, int32_t x, int32_t y, platform::TShiftState held)
{
    platform::DispatchInput(MouseEvent(*Form, control, platform::ikMouseMove, x, y, platform::mbLeft, held));
}

void ViewTest::Pump() { platform::Application->ProcessMessages(); }

} // namespace viewtest
