/*
 * Follows a main form through a headless TFormProgram: created and registered with the global
 * Application, shown while the loop runs, and freed either by request or with the program object.
 * A form subclass reports its own destruction through a caller's flag.
 */
#include <platform/ui/FormProgram.h>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A form that says when it is freed, and with what the program made around it still there.
class TWatchedForm : public TForm {
public:
    TWatchedForm(TComponent* owner, bool& freed) : TForm(owner), Freed(freed) {}
    ~TWatchedForm() override { Freed = true; }
    // Refers to the test's local, which has to outlive the form; the tests declare it ahead of the
    // program for that reason.
    bool& Freed;
};

TEST(FormProgram, MakesTheMainFormAndFreesItWhenTold)
{
    bool freed = false;
    TFormProgram program("headless");
    EXPECT_TRUE(program.IsHeadless());
    TWatchedForm& form = program.CreateMainForm<TWatchedForm>(freed);
    EXPECT_EQ(Application->GetMainForm(), &form);
    EXPECT_EQ(form.GetOwner(), Application);
    program.FreeMainForm();
    EXPECT_TRUE(freed);
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    program.FreeMainForm(); // nothing left to free
}

TEST(FormProgram, FreesAFormStillThereWhenItGoes)
{
    bool freed = false;
    {
        TFormProgram program("headless");
        program.CreateMainForm<TWatchedForm>(freed);
    }
    EXPECT_TRUE(freed);
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

TEST(FormProgram, RunShowsTheMainFormAndReturnsWhenTheApplicationTerminates)
{
    bool freed = false;
    TFormProgram program("headless");
    TWatchedForm& form = program.CreateMainForm<TWatchedForm>(freed);
    bool shownWhileRunning = false;
    // Run does not return until Terminate is called, so the idle handler both takes the reading
    // and ends the loop.
    Application->OnIdle = [&](TObject*) {
        shownWhileRunning = form.GetVisible();
        Application->Terminate();
    };
    program.Run();
    // Application outlives this test, while the handler captures its locals by reference.
    Application->OnIdle = nullptr;
    Application->ResetTerminated();
    EXPECT_TRUE(shownWhileRunning);
}

} // namespace
