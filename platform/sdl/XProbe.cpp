#include <platform/sdl/XProbe.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace platform {

namespace {

Display* Dpy(void* handle) { return static_cast<Display*>(handle); }

} // namespace

TXProbe::TXProbe(const std::string& DisplayName)
{
    Display* d = XOpenDisplay(DisplayName.c_str());
    int event, error, major, minor;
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
    XImage* image = XGetImage(d, DefaultRootWindow(d), X, Y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFF;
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
    MoveTo(X, Y);
    XTestFakeButtonEvent(Dpy(Handle), 1, True, CurrentTime);
    XTestFakeButtonEvent(Dpy(Handle), 1, False, CurrentTime);
    XFlush(Dpy(Handle));
}

void TXProbe::TypeKey(const std::string& KeyName)
{
    Display* d = Dpy(Handle);
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(KeyName.c_str()));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
}

} // namespace platform
