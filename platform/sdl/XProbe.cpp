/*
 * Runs helper processes for an X display and talks to that display over Xlib. StartChild forks
 * both kinds of helper, the display server and the clipboard owner, and returns their first line
 * of output as proof that they are ready; the destructors end them through StopChild. The probe
 * has a connection of its own, through which it fakes input and reads back pixels and the
 * clipboard. Fake input is flushed but not waited for, so a caller has to let the receiving
 * program handle its events before it checks the effect.
 */
#include <platform/sdl/XProbe.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

Display* Dpy(void* handle) { return static_cast<Display*>(handle); }

// Runs Child in a process of its own, giving it the write end of a pipe, and reads what it writes
// there up to its first line break; -1 when no process could be started.
pid_t StartChild(const std::function<void(int Fd)>& Child, std::string& Report)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Child(fds[1]);
        // Reached only when Child returns, as after a failed execl. _exit skips the exit handlers
        // and stdio buffers copied from the parent.
        _exit(127);
    }
    // With the parent's write end closed, a child that dies ends the read at once instead of
    // leaving it to run into the time limit.
    close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char c;
    // Children report well within a second; the limit only keeps a broken one from hanging us.
    while (pid > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        Report += c;
    close(fds[0]);
    return pid;
}

void StopChild(pid_t Pid)
{
    // The guard matters: kill with -1, the value after a failed start, would signal every process
    // this user may signal. waitpid then reaps the child, so it is gone when this returns.
    if (Pid > 0) {
        kill(Pid, SIGTERM);
        waitpid(Pid, nullptr, 0);
    }
}

Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

void FakeKey(Display* d, const std::string& KeyName, bool Down)
{
    // XTEST presses physical keys, so the name goes from keysym to keycode and loses its shift
    // level: a capital letter needs Shift_L in the chord.
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XStringToKeysym(KeyName.c_str())), Down, CurrentTime);
}

// Answers one request for the clipboard: its targets, or Text as UTF-8 (or as plain STRING).
void AnswerSelectionRequest(Display* d, const XSelectionRequestEvent& r, const std::string& Text)
{
    const Atom targets = AtomOf(d, "TARGETS"), utf8 = AtomOf(d, "UTF8_STRING");
    // Old clients may name no property; the convention is then to use the target atom as the
    // property.
    const Atom property = r.property != None ? r.property : r.target;
    // Zeroed, so property stays None unless a branch below sets it, which tells the requestor that
    // the target is refused.
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.display = r.display;
    answer.requestor = r.requestor;
    answer.selection = r.selection;
    answer.target = r.target;
    answer.time = r.time;
    if (r.target == targets) {
        Atom list[] = {targets, utf8, XA_STRING};
        // Xlib takes format 32 data as an array of longs, which Atom matches even where a long has
        // 64 bits.
        XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(list),
                        3);
        answer.property = property;
    } else if (r.target == utf8 || r.target == XA_STRING) {
        XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(Text.data()), static_cast<int>(Text.size()));
        answer.property = property;
    }
    XSendEvent(d, r.requestor, False, 0, reinterpret_cast<XEvent*>(&answer));
    XFlush(d);
}

// The child of TClipboardOwner: takes the clipboard, says so on ReadyFd and serves it until killed
// or until another client takes the clipboard.
void ServeClipboard(const std::string& DisplayName, const std::string& Text, int ReadyFd)
{
    Display* d = XOpenDisplay(DisplayName.c_str());
    if (!d)
        _exit(1);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = AtomOf(d, "CLIPBOARD");
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    // Asking the server back confirms the ownership before it is reported, so a reader of "owner"
    // can request the text at once.
    if (XGetSelectionOwner(d, clipboard) != w)
        _exit(1);
    if (write(ReadyFd, "owner\n", 6) != 6)
        _exit(1);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionRequest)
            AnswerSelectionRequest(d, e.xselectionrequest, Text);
        else if (e.type == SelectionClear)
            _exit(0);
    }
}

} // namespace

TXvfb::TXvfb(const std::string& Program)
{
    std::string number;
    // The pipe's descriptor stays open across execl, and Xvfb writes the display number it picked
    // there: "99" and a line break become ":99".
    Pid = StartChild(
        [&](int fd) {
            std::string fdText = std::to_string(fd);
            execl(Program.c_str(), Program.c_str(), "-displayfd", fdText.c_str(), "-screen", "0", "640x480x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
        },
        number);
    if (!number.empty())
        Display = ":" + number;
}

TXvfb::~TXvfb() { StopChild(Pid); }

TXProbe::TXProbe(const std::string& DisplayName)
{
    Display* d = XOpenDisplay(DisplayName.c_str());
    int event, error, major, minor;
    // A connection without XTEST is dropped, leaving Handle null. The input and reading methods
    // use Handle unchecked, so Connected() must hold before they are called.
    if (d && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
        XCloseDisplay(d);
        d = nullptr;
    }
    Handle = d;
}

TXProbe::~TXProbe()
{
    if (Handle)
        XCloseDisplay(Dpy(Handle));
}

uint32_t TXProbe::ReadPixel(int32_t X, int32_t Y)
{
    Display* d = Dpy(Handle);
    // An image of the root window includes the windows visible on top of it. The point must lie on
    // the screen, or the server answers with an error.
    XImage* image = XGetImage(d, DefaultRootWindow(d), X, Y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFF;
    // The mask keeps the top byte zero, so no real pixel equals the failure value 0xFFFFFFFF.
    uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void TXProbe::MoveTo(int32_t X, int32_t Y)
{
    XTestFakeMotionEvent(Dpy(Handle), -1, X, Y, CurrentTime);
    XFlush(Dpy(Handle));
}

void TXProbe::Click(int32_t X, int32_t Y)
{
    // Button events carry no position; they happen wherever the pointer is.
    MoveTo(X, Y);
    XTestFakeButtonEvent(Dpy(Handle), 1, True, CurrentTime);
    XTestFakeButtonEvent(Dpy(Handle), 1, False, CurrentTime);
    XFlush(Dpy(Handle));
}

void TXProbe::TypeKey(const std::string& KeyName) { TypeChord({KeyName}); }

void TXProbe::TypeChord(const std::vector<std::string>& KeyNames)
{
    Display* d = Dpy(Handle);
    for (const std::string& name : KeyNames)
        FakeKey(d, name, true);
    // {"Control_L", "c"} sends Control_L down, c down, c up, Control_L up, so the modifier covers
    // the whole key press.
    for (auto it = KeyNames.rbegin(); it != KeyNames.rend(); ++it)
        FakeKey(d, *it, false);
    XFlush(d);
}

std::string TXProbe::ReadClipboard(const std::function<void()>& Pump)
{
    Display* d = Dpy(Handle);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = AtomOf(d, "PROBE_CLIPBOARD");
    XConvertSelection(d, AtomOf(d, "CLIPBOARD"), AtomOf(d, "UTF8_STRING"), property, w, CurrentTime);
    XFlush(d);
    std::string text;
    for (int round = 0; round < 500; ++round) {
        Pump();
        XEvent e;
        // This check does not block, so Pump keeps running; waiting here would hang when the owner
        // lives in this process. 500 rounds of 10 ms give about five seconds plus Pump's own time.
        if (XCheckTypedWindowEvent(d, w, SelectionNotify, &e)) {
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = nullptr;
            // A property of None means that nobody owns the clipboard or the owner refused, and
            // text stays empty. The length counts 32-bit units, so up to 4 MiB are read.
            if (e.xselection.property != None &&
                XGetWindowProperty(d, w, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                                   &data) == Success &&
                data)
                text.assign(reinterpret_cast<const char*>(data), count);
            if (data)
                XFree(data);
            break;
        }
        usleep(10000);
    }
    XDestroyWindow(d, w);
    return text;
}

TClipboardOwner::TClipboardOwner(const std::string& Display, const std::string& Text)
{
    std::string report;
    // The forked child opens its own connection, since two processes must not share one X socket.
    Pid = StartChild([&](int fd) { ServeClipboard(Display, Text, fd); }, report);
    Ready = report == "owner";
}

TClipboardOwner::~TClipboardOwner() { StopChild(Pid); }

} // namespace platform
