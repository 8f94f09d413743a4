/*
 * Puts each of five widget kinds through the same ordeal: build it with odd settings, place it on
 * a form, send it hundreds of random messages, then repaint it and click it once. The case table
 * holds what differs between the kinds, and the loop at the end holds what they share. Each case
 * gets a new form, so damage done to one widget cannot reach the next.
 */
#include <platform/testing/Testing.h>
#include <platform/ui/Image.h>
#include <platform/ui/Label.h>
#include <platform/ui/Panel.h>
#include <platform/ui/Shape.h>
#include <platform/ui/SpeedButton.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

// Whatever arrives from outside (stray messages with any parameters, settings out of their
// enumerations), a widget keeps working: it paints and still answers a real click.
TEST(WidgetMessages, StrayMessagesAndOutOfRangeSettingsBreakNoWidget)
{
    struct Case {
        const char* Name;
        // The form is passed to the constructor as owner, so the test itself never deletes the
        // control.
        std::function<TControl*(TForm&)> Make;
    };
    const Case cases[] = {
        {"panel",
         [](TForm& f) {
             auto* p = new TPanel(&f);
             p->SetBevelOuter(static_cast<TBevelCut>(200));
             p->SetBevelInner(static_cast<TBevelCut>(7));
             p->SetAlignment(static_cast<TAlignment>(99));
             p->SetBorderStyle(static_cast<TBorderStyle>(5));
             p->SetCaption("Panel");
             return p;
         }},
        {"label",
         [](TForm& f) {
             auto* l = new TLabel(&f);
             l->SetAlignment(static_cast<TAlignment>(42));
             l->SetLayout(static_cast<TTextLayout>(17));
             // Mixes doubled and single ampersands and ends in one with no letter after it to
             // mark.
             l->SetCaption("&&&Label&");
             return l;
         }},
        {"shape",
         [](TForm& f) {
             auto* s = new TShape(&f);
             s->SetShape(static_cast<TShapeType>(77));
             s->SetPen({.Color = 0xFFFFFFFF, .Width = INT32_MIN, .Style = static_cast<TPenStyle>(9)});
             return s;
         }},
        {"image",
         [](TForm& f) {
             auto* i = new TImage(&f);
             // Far taller than the 40 pixels it is stretched into, and past what 16 bits can hold.
             i->GetPicture().GetBitmap().SetSize(3, 70000);
             i->SetStretch(true);
             return i;
         }},
        {"speed button",
         [](TForm& f) {
             auto* b = new TSpeedButton(&f);
             b->SetLayout(static_cast<TButtonLayout>(250));
             b->SetGroupIndex(-3);
             b->SetCaption("Go");
             return b;
         }},
    };
    const uint32_t messages[] = {CM_BUTTONPRESSED, CM_DIALOGCHAR,   CM_MOUSEENTER, CM_MOUSELEAVE,  WM_CANCELMODE,
                                 CM_CANCELMODE,    WM_LBUTTONDOWN,  WM_MOUSEMOVE,  WM_LBUTTONUP,   WM_RBUTTONDOWN,
                                 WM_LBUTTONDBLCLK, WM_MOUSEWHEEL,   WM_PAINT,      CM_TEXTCHANGED, CM_ENABLEDCHANGED,
                                 CM_FONTCHANGED,   CM_COLORCHANGED, WM_SETCURSOR,  WM_CONTEXTMENU, WM_SIZE};
    // A fixed seed makes the generator yield the same numbers on every run, so a failure can be
    // repeated. It is shared by all cases: adding, removing or reordering one changes the messages
    // the later ones receive.
    std::mt19937 random(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto form = pt::CreateForm(200, 150);
        TControl* control = c.Make(*form);
        control->SetParent(form.get());
        control->SetBounds(20, 20, 60, 40);
        // With 20 messages to choose from, 400 rounds send each about 20 times on average, in
        // varied orders.
        for (int32_t round = 0; round < 400; ++round) {
            const uint32_t msg = messages[random() % std::size(messages)];
            control->Perform(msg, static_cast<uint32_t>(random()), static_cast<uint32_t>(random()));
        }
        // The random run may stop between a button press and its release. Cancelling first keeps a
        // half-finished press from mixing with the click below.
        control->Perform(WM_CANCELMODE, 0, 0);
        control->Repaint();
        int clicks = 0;
        // Attached only now, so clicks caused by the random button messages are not counted and
        // exactly one is expected.
        control->OnClick = [&](TObject*) { ++clicks; };
        pt::Click(*control, {10, 10});
        EXPECT_EQ(clicks, 1);
    }
}
