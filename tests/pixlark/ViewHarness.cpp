/*
 * Sets up and takes down what the view tests share, and compares a control with a computed
 * picture. SetUp fills the controller's colour table and publishes the controller through the
 * global GBColorController. ExpectPicture stops at the first wrong pixel, so one fault gives one
 * message.
 */
#include "ViewHarness.h"

namespace viewtest {

void ViewTest::SetUp()
{
    Form = platform::testing::CreateForm(320, 240);
    Snapshot = std::make_unique<platform::testing::TSnapshotOnFailure>(*Form);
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
    // Snapshot was made from *Form, so it goes first. The form's controls then go while the global
    // still points to a live controller.
    Snapshot.reset();
    Form.reset();
    pixlark::GBColorController = nullptr;
}

void ViewTest::ExpectPicture(platform::TControl& control, const Picture& expected, const std::string& what)
{
    for (int32_t y = 0; y < control.GetHeight(); ++y)
        for (int32_t x = 0; x < control.GetWidth(); ++x) {
            const TColor got = PixelOf(control, x, y), want = expected(x, y);
            if (got != want) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected "
                              << want;
                return;
            }
        }
}

} // namespace viewtest
