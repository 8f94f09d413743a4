/*
 * Exercises window handles, sent, posted and broadcast messages, and the application's loop.
 * TRecordingForm notes what reaches its Dispatch, TRecordingTransport plays the link to other
 * processes, and TransportGuard installs it for one scope. A sent message is answered before
 * SendMessage returns, while a posted one waits in a queue until PumpUntilIdle or Run delivers it.
 * The tests share the global Application, so those that replace its handlers or end its loop put
 * that state back before they finish.
 */
#include <platform/base/Exception.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/Messages.h>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace platform;
namespace pt = platform::testing;

namespace {

// Records what reaches its window procedure.
class TRecordingForm : public TForm {
public:
    using TForm::TForm;
    // Messages from WM_USER to WM_USER + 99 stop here and are answered with the sum of their
    // parameters, so 40 and 2 give 42. The rest go on to TForm, so the form still behaves as a
    // normal window.
    void Dispatch(TMessage& m) override
    {
        if (m.Msg >= WM_USER && m.Msg < WM_USER + 100) {
            Seen.push_back(m.Msg - WM_USER);
            m.Result = static_cast<intptr_t>(m.WParam + m.LParam);
            return;
        }
        TForm::Dispatch(m);
    }
    std::vector<uint32_t> Seen; // WM_USER + n arrives as n
};

// The other side of the process boundary, as the message layer sees it.
class TRecordingTransport : public IPeerTransport {
public:
    void Broadcast(uint32_t Msg, uint32_t, uint32_t) override { Broadcasts.push_back(Msg); }
    intptr_t Send(HWND Target, uint32_t Msg, uint32_t, uint32_t) override
    {
        // The fixed 42 tells an answer from the transport apart from the 0 that a send gives when
        // nothing answers.
        Sent.push_back({Target, Msg});
        return 42;
    }
    std::vector<uint32_t> Broadcasts;
    std::vector<std::pair<HWND, uint32_t>> Sent;
};

// Uninstalls the transport on every way out of the scope, a failed assertion included. The
// transport must be declared before the guard, so that it outlives its installation.
struct TransportGuard {
    explicit TransportGuard(IPeerTransport* t) { InstallPeerTransport(t); }
    ~TransportGuard() { InstallPeerTransport(nullptr); }
};

} // namespace

TEST(WindowHandles, CarryTheProcessAndReuseNumbersOfDestroyedWindows)
{
    pt::Headless();
    auto a = std::make_unique<TForm>(nullptr);
    HWND ha = a->GetHandle();
    EXPECT_EQ(ProcessOfHandle(ha), static_cast<uint32_t>(getpid()));
    EXPECT_LE(NumberOfHandle(ha), MaxWindowNumber);
    EXPECT_TRUE(IsWindow(ha));
    EXPECT_NE(Application->GetHandle(), ha);
    a.reset();
    EXPECT_FALSE(IsWindow(ha));
    // A handle whose window is gone makes a send return 0 and a post return false; neither throws.
    EXPECT_EQ(SendMessage(ha, WM_USER, 1, 2), 0);
    EXPECT_FALSE(PostMessage(ha, WM_USER, 0, 0));
    TForm b(nullptr);
    EXPECT_EQ(b.GetHandle(), ha); // the lowest free number comes back
}

TEST(Messages, SendIsSynchronousAndReturnsTheResult)
{
    pt::Headless();
    TRecordingForm form(nullptr);
    EXPECT_EQ(SendMessage(form.GetHandle(), WM_USER + 3, 40, 2), 42);
    EXPECT_EQ(form.Seen, std::vector<uint32_t>{3});
}

TEST(Messages, PeekMessageFiltersByWindowAndRangeAndRemovesOnRequest)
{
    pt::Headless();
    TRecordingForm a(nullptr), b(nullptr);
    PostMessage(a.GetHandle(), WM_USER + 1, 0, 0);
    PostMessage(b.GetHandle(), WM_CHAR, 'x', 0);
    PostMessage(a.GetHandle(), WM_CHAR, 'y', 0);
    PostMessage(a.GetHandle(), WM_USER + 2, 0, 0);

    TMsg msg;
    EXPECT_TRUE(PeekMessage(msg, a.GetHandle(), WM_CHAR, WM_CHAR, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, static_cast<uint32_t>('y'));
    EXPECT_TRUE(PeekMessage(msg, a.GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(msg, a.GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE));
    // Window 0 matches messages for any window. The 'y' for a has been removed by now, so the
    // match is the 'x' still queued for b.
    EXPECT_TRUE(PeekMessage(msg, 0, WM_CHAR, WM_CHAR, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, b.GetHandle());

    // A quit is seen through any window filter, with its exit code, so a caller can re-post it.
    PostQuitMessage(3);
    EXPECT_TRUE(PeekMessage(msg, a.GetHandle(), WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);

    pt::PumpUntilIdle();
    // The filtered peeks left the other messages in their order, so a still receives 1 and then 2.
    EXPECT_EQ(a.Seen, (std::vector<uint32_t>{1, 2}));
    EXPECT_FALSE(HasPostedMessages());
}

TEST(Messages, BroadcastReachesEveryLocalTopLevelWindowThenTheTransport)
{
    pt::Headless();
    TRecordingForm a(nullptr), b(nullptr);
    TRecordingForm child(nullptr);
    child.SetParent(&a); // not top-level: no broadcast
    std::vector<uint32_t> app;
    // The replacement calls the saved procedure for each message, so the application window keeps
    // working. It captures locals by reference and must be taken out again before they go out of
    // scope.
    auto saved = Application->WindowProc;
    Application->WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_USER + 9)
            app.push_back(m.LParam);
        saved(m);
    };
    TRecordingTransport transport;
    {
        TransportGuard guard(&transport);
        SendMessage(HWND_BROADCAST, WM_USER + 9, 0, 5);
        EXPECT_EQ(SendMessage(MakeWindowHandle(1, 7), WM_USER + 8, 0, 0), 42);
        // What arrives from a peer stays local.
        DeliverPeerMessage(HWND_BROADCAST, WM_USER + 7, 0, 0);
        // The form answers 1 + 1 = 2, which shows that a peer's message gets its result from the
        // local window.
        EXPECT_EQ(DeliverPeerMessage(a.GetHandle(), WM_USER + 6, 1, 1), 2);
    }
    Application->WindowProc = saved;
    // The 9 is the local broadcast, the 7 the peer's broadcast and the 6 the message addressed to
    // a alone. The 8 is absent because it went to a foreign handle.
    EXPECT_EQ(a.Seen, (std::vector<uint32_t>{9, 7, 6}));
    EXPECT_EQ(b.Seen, (std::vector<uint32_t>{9, 7}));
    EXPECT_TRUE(child.Seen.empty());
    EXPECT_EQ(app, std::vector<uint32_t>{5});
    EXPECT_EQ(transport.Broadcasts, std::vector<uint32_t>{WM_USER + 9});
    ASSERT_EQ(transport.Sent.size(), 1u);
    EXPECT_EQ(transport.Sent[0].first, MakeWindowHandle(1, 7));
    // Without a transport a foreign window answers nothing.
    EXPECT_EQ(SendMessage(MakeWindowHandle(1, 7), WM_USER + 8, 0, 0), 0);
}

TEST(Application, LoopRunsSourcesAndPostedMessagesAndStopsOnTerminate)
{
    pt::Headless();
    TRecordingForm form(nullptr);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    // Takes one byte for each call, so the letters in got count the times the loop ran this source
    // with data waiting.
    Application->AddEventSource(fds[0], [&] {
        char c;
        if (read(fds[0], &c, 1) == 1)
            got += c;
        if (c == 'b')
            Application->Terminate();
    });
    ASSERT_EQ(write(fds[1], "a", 1), 1);
    pt::PumpUntilIdle();
    EXPECT_EQ(got, "a");
    // Both the posted message and the byte are waiting before Run starts. The loop has to handle
    // both, and the 'b' is what makes it return.
    PostMessage(form.GetHandle(), WM_USER + 4, 0, 0);
    ASSERT_EQ(write(fds[1], "b", 1), 1);
    Application->Run();
    Application->RemoveEventSource(fds[0]);
    Application->ResetTerminated();
    close(fds[0]);
    close(fds[1]);
    EXPECT_EQ(got, "ab");
    EXPECT_EQ(form.Seen, std::vector<uint32_t>{4});
}

TEST(Application, APostedMessageWhoseHandlerThrowsIsReportedAndTheNextOneRuns)
{
    pt::Headless();
    TRecordingForm form(nullptr);
    std::vector<std::string> reported;
    Application->OnException = [&](TObject*, const std::exception& e) { reported.push_back(e.what()); };
    auto saved = form.WindowProc;
    // Throws before the saved procedure is reached, so the form records 2 but not 1.
    form.WindowProc = [&](TMessage& m) {
        if (m.Msg == WM_USER + 1)
            throw EInvalidOperation("first handler failed");
        saved(m);
    };
    PostMessage(form.GetHandle(), WM_USER + 1, 0, 0);
    PostMessage(form.GetHandle(), WM_USER + 2, 0, 0);
    pt::PumpUntilIdle();
    form.WindowProc = saved;
    Application->OnException = nullptr;
    EXPECT_EQ(reported, std::vector<std::string>{"first handler failed"});
    EXPECT_EQ(form.Seen, std::vector<uint32_t>{2});
}

TEST(Application, ClosingTheMainFormEndsRun)
{
    pt::Headless();
    TForm* main = nullptr;
    Application->CreateForm(main);
    EXPECT_EQ(Application->GetMainForm(), main);
    bool shown = false;
    // The close event needs the form's handle and a running loop, so it is injected once Run shows
    // the form.
    main->OnShow = [&](TObject*) {
        shown = true;
        TInputEvent close;
        close.Kind = ikClose;
        close.Window = main->GetHandle();
        pt::Headless().Inject(close);
    };
    // caFree has the form destroyed when it closes. After Run the pointer main is stale, so the
    // checks ask Application instead.
    main->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Application->Run(); // shows the main form, which the window system then closes
    Application->ResetTerminated();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(Application->GetComponentCount(), 0);
}
