/*
 * Saves a form with nested controls to a memory stream, reads it back and compares the two, then
 * tries reads and parent changes that must fail. SampleForm builds the original, WriteForm and
 * ReadForm carry it through bytes, and TProbe records its property writes and its Loaded call in
 * the shared Log. Since building a probe also writes to the Log, SampleForm empties it last, and
 * what a test finds there comes from reading.
 */
#include <platform/base/ComponentStream.h>
#include <platform/base/Exception.h>
#include <platform/base/Stream.h>
#include <platform/testing/Testing.h>
#include <platform/ui/CustomControl.h>
#include <platform/ui/Form.h>
#include <platform/ui/ScrollBar.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// Global because the reader constructs probes itself, leaving a test no chance to hand them a
// place to report to.
std::vector<std::string> Log;

// A custom control with a published Level, an inner scroll bar of its own (made by its
// constructor, so never stored) and a Loaded that reports what it finds.
class TProbe : public TCustomControl {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }

    // The inner bar is owned by the probe, not by the form, so it counts among the probe's
    // controls but not among the form's components.
    explicit TProbe(TComponent* AOwner) : TCustomControl(AOwner), Inner(new TScrollBar(this))
    {
        Inner->SetParent(this);
    }
    int32_t GetLevel() const { return Level; }
    void SetLevel(int32_t Value)
    {
        Level = Value;
        Log.push_back(GetName() + " level " + std::to_string(Value) +
                      (GetComponentState() & csLoading ? " while loading" : ""));
    }
    TScrollBar* Inner;

protected:
    void Loaded() override
    {
        TCustomControl::Loaded();
        // Looks the bar up through the owner and logs its position, which shows whether the other
        // components were already named and filled in when Loaded ran.
        auto* bar = dynamic_cast<TScrollBar*>(GetOwner()->FindComponent("Bar"));
        Log.push_back(GetName() + " loaded with " + std::to_string(GetControlCount()) + " children, bar at " +
                      (bar ? std::to_string(bar->GetPosition()) : "none"));
    }

private:
    int32_t Level = 0;
};

const TClassInfo TProbe::ClassInfo = MakeClassInfo<TProbe>(
    "TProbe", &TWinControl::ClassInfo, {TPublished<TProbe>::Integer("Level", &TProbe::GetLevel, &TProbe::SetLevel, 0)});
// Lets the reader find TProbe by its class name. It must stay below the ClassInfo definition, as
// globals in one file are initialised in the order they are defined.
const TClassRegistration ProbeRegistration(TProbe::ClassInfo);

// A form: a probe holding a vertical bar with a negative range, and a plain bar on the form.
std::unique_ptr<TForm> SampleForm()
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Editor");
    form->SetBounds(40, 30, 300, 200);
    auto* probe = new TProbe(form.get());
    probe->SetName("Probe");
    probe->SetParent(form.get());
    probe->SetBounds(10, 10, 120, 90);
    probe->SetLevel(3);
    probe->GetFont().SetName("Arial");
    probe->SetColor(clHighlight);
    auto* bar = new TScrollBar(form.get());
    bar->SetName("Bar");
    bar->SetParent(probe);
    // Set ahead of the bounds, because outside loading a change of kind swaps width and height.
    bar->SetKind(sbVertical);
    // Position -250, minimum -300, maximum -200. Zero lies outside the range, so a reader that
    // checked the values one at a time could trip over a half-restored state.
    bar->SetParams(-250, -300, -200);
    bar->SetBounds(100, 0, 16, 90);
    bar->LargeChange = 10;
    auto* plain = new TScrollBar(form.get());
    plain->SetName("Plain");
    plain->SetParent(form.get());
    plain->SetBounds(0, 150, 200, 16);
    // Drops the entry that SetLevel(3) made above.
    Log.clear();
    return form;
}

using Bytes = std::vector<uint8_t>;

Bytes WriteForm(TComponent& form)
{
    TMemoryStream s;
    s.WriteComponent(form);
    return s.GetBytes();
}

// With an instance the stream fills that object and returns it; with null it makes one from the
// stored class name, and the caller then has to free it.
TComponent* ReadForm(const Bytes& bytes, TComponent* instance)
{
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing left the position at the end, where there would be nothing to read.
    s.SetPosition(0);
    return s.ReadComponent(instance);
}

TEST(FormStream, AFormReadsBackWithItsControlsParentsAndLoadedAfterEveryProperty)
{
    pt::Headless();
    std::unique_ptr<TForm> original = SampleForm();
    const Bytes bytes = WriteForm(*original);
    TForm copy(nullptr);
    EXPECT_EQ(ReadForm(bytes, &copy), &copy);
    EXPECT_EQ(copy.GetName(), "Editor");
    EXPECT_EQ(copy.GetBoundsRect(), Bounds(40, 30, 300, 200));
    // Probe, Bar and Plain. The inner bar would show up here if it were wrongly stored or given to
    // the form.
    ASSERT_EQ(copy.GetComponentCount(), 3);
    auto* probe = As<TProbe>(copy.FindComponent("Probe"));
    auto* bar = As<TScrollBar>(copy.FindComponent("Bar"));
    auto* plain = As<TScrollBar>(copy.FindComponent("Plain"));
    // Stops the test before the pointers are used if a name or type did not come back.
    ASSERT_TRUE(probe && bar && plain);
    EXPECT_EQ(probe->GetParent(), &copy);
    EXPECT_EQ(plain->GetParent(), &copy);
    EXPECT_EQ(bar->GetParent(), probe);
    // The probe's own bar is made by its constructor and was not stored: one of each.
    EXPECT_EQ(probe->GetControlCount(), 2);
    EXPECT_EQ(probe->GetLevel(), 3);
    EXPECT_EQ(probe->GetFont().GetName(), "Arial");
    EXPECT_FALSE(probe->GetParentFont());
    EXPECT_EQ(probe->GetColor(), clHighlight);
    EXPECT_EQ(bar->GetKind(), sbVertical);
    EXPECT_EQ(bar->GetBoundsRect(), Bounds(100, 0, 16, 90)); // no swap of width and height while loading
    EXPECT_EQ(bar->GetMin(), -300);
    EXPECT_EQ(bar->GetMax(), -200);
    EXPECT_EQ(bar->GetPosition(), -250);
    EXPECT_EQ(bar->LargeChange, 10);
    EXPECT_TRUE(bar->TabStop);
    EXPECT_EQ(plain->GetBoundsRect(), Bounds(0, 150, 200, 16));
    // Two entries in this order: Level is set once, during loading, and Loaded runs once, when
    // both children are attached and the bar already has its stored position.
    EXPECT_EQ(Log,
              (std::vector<std::string>{"Probe level 3 while loading", "Probe loaded with 2 children, bar at -250"}));
    for (int i = 0; i < copy.GetComponentCount(); ++i)
        EXPECT_FALSE(copy.GetComponent(i)->GetComponentState() & csLoading);
    // A second write must give identical bytes, which also catches stored properties that the
    // checks above do not name.
    EXPECT_EQ(WriteForm(copy), bytes);
}

TEST(FormStream, AFormIsMadeByItsRegisteredClassName)
{
    pt::Headless();
    std::unique_ptr<TForm> original = SampleForm();
    // A form made this way has no owner, so the unique_ptr has to free it.
    std::unique_ptr<TComponent> made(ReadForm(WriteForm(*original), nullptr));
    auto* form = As<TForm>(made.get());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetOwner(), nullptr);
    EXPECT_EQ(As<TProbe>(form->FindComponent("Probe"))->GetParent(), form);
    for (const char* name : {"TForm", "TScrollBar"}) {
        const TClassInfo* info = GetClass(name);
        ASSERT_TRUE(info && info->NewComponent) << name;
        std::unique_ptr<TComponent> instance(info->NewComponent(nullptr));
        EXPECT_EQ(instance->ClassName(), name);
        // Compares addresses: the registry must hand out the very ClassInfo object that the class
        // reports, not an equal one.
        EXPECT_EQ(&instance->ClassType(), info);
    }
}

TEST(FormStream, AScrollBarThatLoadedCannotAcceptFailsTheReadAndNothingMadeStays)
{
    pt::Headless();
    std::unique_ptr<TForm> original = SampleForm();
    auto* bar = As<TScrollBar>(original->FindComponent("Plain"));
    bar->Loading(); // while loading the values are stored unchecked, as a damaged stream may carry them
    // Minimum 5 lies above maximum 1, a range the bar rejects once loading ends.
    bar->SetParams(0, 5, 1);
    TForm copy(nullptr);
    EXPECT_THROW(ReadForm(WriteForm(*original), &copy), EInvalidOperation);
    // The failed read has to undo itself: controls made before the error are gone, and the
    // caller's form is no longer marked as loading.
    EXPECT_EQ(copy.GetComponentCount(), 0);
    EXPECT_EQ(copy.GetControlCount(), 0);
    EXPECT_FALSE(copy.GetComponentState() & csLoading);
}

TEST(FormStream, AControlCannotBecomeTheChildOfItsOwnChild)
{
    pt::Headless();
    std::unique_ptr<TForm> form = SampleForm();
    auto* probe = As<TProbe>(form->FindComponent("Probe"));
    // Inner is already a child of the probe, so this would close a loop of parents; the next line
    // tries the same with the form and its child.
    EXPECT_THROW(probe->SetParent(probe->Inner), EInvalidOperation);
    EXPECT_THROW(form->SetParent(probe), EInvalidOperation);
    EXPECT_EQ(probe->GetParent(), form.get());
    // The form owns the new component, so it is still freed although the call throws. It is a
    // plain TComponent and cannot serve as a parent control, hence the cast error.
    EXPECT_THROW(probe->SetParentComponent(new TComponent(form.get())), EInvalidCast);
}

} // namespace
