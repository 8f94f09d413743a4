/*
 * Checks that widgets survive being stored in a stream and read back. The first test asks every
 * published property of a new widget whether it would be stored, and expects none to be. The
 * second builds a form with nested widgets, writes it to bytes, reads those into an empty form,
 * and compares both the settings and a second writing of the copy. WriteForm and ReadForm are the
 * two halves of that trip, each with a memory stream of its own.
 */
#include <platform/base/ComponentStream.h>
#include <platform/base/Stream.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Image.h>
#include <platform/ui/Label.h>
#include <platform/ui/Panel.h>
#include <platform/ui/Shape.h>
#include <platform/ui/SpeedButton.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes WriteForm(TComponent& form)
{
    TMemoryStream s;
    s.WriteComponent(form);
    return s.GetBytes();
}

void ReadForm(const Bytes& bytes, TComponent& instance)
{
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, so without this the read would find nothing.
    s.SetPosition(0);
    s.ReadComponent(&instance);
}

// The form owns each widget whatever its parent is, which is why FindComponent on the form also
// finds those nested in the frame.
template <class T>
T& Add(TForm& form, TWinControl& parent, const char* name)
{
    auto* c = new T(&form);
    c->SetName(name);
    c->SetParent(&parent);
    return *c;
}

} // namespace

TEST(WidgetStream, AFreshWidgetStoresNoneOfTheSettingsItPublishes)
{
    // A null owner leaves the unique_ptr below as the only one to free the widget.
    const std::vector<std::function<TControl*()>> makers = {
        [] { return new TPanel(nullptr); },       [] { return new TLabel(nullptr); },
        [] { return new TShape(nullptr); },       [] { return new TImage(nullptr); },
        [] { return new TSpeedButton(nullptr); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<TControl> c(make());
        const TClassInfo& info = c->ClassType();
        EXPECT_EQ(info.Name, c->ClassName());
        // Compares addresses, so the registry must hold this very class record and not merely one
        // of the same name.
        EXPECT_EQ(GetClass(info.Name), &info) << info.Name << " is registered";
        // With an empty property list the loop below would pass without checking anything.
        ASSERT_FALSE(info.Properties.empty()) << info.Name;
        for (const TPropInfo& p : info.Properties)
            EXPECT_FALSE(IsStoredProp(p, *c)) << info.Name << "." << p.Name << " differs from its default";
    }
}

TEST(WidgetStream, AFormOfWidgetsReadsBackAsItWasStored)
{
    pt::Headless();
    TForm original(nullptr);
    original.SetName("Picker");
    TPanel& frame = Add<TPanel>(original, original, "Frame");
    frame.SetBevelOuter(bvLowered);
    frame.SetBevelInner(bvRaised);
    frame.SetBevelWidth(2);
    frame.SetBorderWidth(1);
    frame.SetBorderStyle(bsSingle);
    frame.SetAlignment(taLeftJustify);
    frame.SetCaption("None");
    frame.SetParentColor(true);
    TPanel& box = Add<TPanel>(original, frame, "Box");
    TLabel& label = Add<TLabel>(original, frame, "RedLabel");
    label.SetCaption("&R");
    // A reference from one component to another. On reading it must lead to the copy's own Box,
    // not to this one.
    label.SetFocusControl(&box);
    label.SetLayout(tlCenter);
    label.SetTransparent(true);
    TShape& swatch = Add<TShape>(original, frame, "Swatch");
    swatch.SetShape(stCircle);
    TImage& chart = Add<TImage>(original, frame, "Chart");
    chart.SetCenter(true);
    chart.SetAutoSize(true);
    TSpeedButton* group[2] = {&Add<TSpeedButton>(original, original, "First"),
                              &Add<TSpeedButton>(original, original, "Second")};
    for (TSpeedButton* b : group) {
        // Both buttons join group 5, where only one may be down: after SetDown on the second, the
        // first must read back as up.
        b->SetGroupIndex(5);
        b->SetFlat(true);
        b->SetMargin(2);
        b->SetLayout(blGlyphTop);
    }
    group[1]->SetDown(true);
    group[1]->SetCaption("On");
    const Bytes bytes = WriteForm(original);

    TForm copy(nullptr);
    ReadForm(bytes, copy);
    auto* f = As<TPanel>(copy.FindComponent("Frame"));
    auto* l = As<TLabel>(copy.FindComponent("RedLabel"));
    auto* s = As<TShape>(copy.FindComponent("Swatch"));
    auto* i = As<TImage>(copy.FindComponent("Chart"));
    auto* first = As<TSpeedButton>(copy.FindComponent("First"));
    auto* second = As<TSpeedButton>(copy.FindComponent("Second"));
    // Ends the test here if a lookup gave null, before the pointers are used.
    ASSERT_TRUE(f && l && s && i && first && second);
    EXPECT_EQ(f->GetBevelOuter(), bvLowered);
    EXPECT_EQ(f->GetBevelInner(), bvRaised);
    EXPECT_EQ(f->GetBevelWidth(), 2);
    EXPECT_EQ(f->GetBorderWidth(), 1);
    EXPECT_EQ(f->GetBorderStyle(), bsSingle);
    EXPECT_EQ(f->GetAlignment(), taLeftJustify);
    EXPECT_EQ(f->GetCaption(), "None");
    EXPECT_TRUE(f->GetParentColor());
    // The label must come back inside the frame, not directly on the form.
    EXPECT_EQ(l->GetParent(), f);
    EXPECT_EQ(l->GetCaption(), "&R");
    EXPECT_EQ(l->GetFocusControl(), copy.FindComponent("Box"));
    EXPECT_EQ(l->GetLayout(), tlCenter);
    EXPECT_TRUE(l->GetTransparent());
    EXPECT_EQ(s->GetShape(), stCircle);
    EXPECT_TRUE(i->GetCenter());
    EXPECT_TRUE(i->GetAutoSize());
    EXPECT_FALSE(first->GetDown());
    EXPECT_TRUE(second->GetDown());
    EXPECT_EQ(second->GetState(), bsExclusive);
    EXPECT_EQ(second->GetGroupIndex(), 5);
    EXPECT_TRUE(second->GetFlat());
    EXPECT_EQ(second->GetMargin(), 2);
    EXPECT_EQ(second->GetLayout(), blGlyphTop);
    EXPECT_EQ(second->GetCaption(), "On");
    // Equal bytes also cover what is not compared one by one, such as the first button's margin. A
    // setting that was never written would be absent from both streams, and only the checks above
    // can show that.
    EXPECT_EQ(WriteForm(copy), bytes);
}
