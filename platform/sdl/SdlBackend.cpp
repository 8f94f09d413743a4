// The SDL2 backend.
//
// Supports: top-level windows (create, show, hide, caption, move, resize) presented from the
// form's 32-bit surface through a streaming texture; borderless pop-up windows kept above the
// others and out of the task bar; mouse moves, buttons with the window system's double clicks,
// the wheel, leaving the window, mouse capture; the keyboard (keys as virtual key codes,
// modifiers, characters from SDL's text input: composed characters arrive as text, each one
// that has an 8-bit (Windows-1252) form becomes one WM_CHAR, the others are dropped); the
// desktop clipboard's text, converted between UTF-8 and the platform's 8-bit text; standard cursors and custom cursors
// from pictures; expose, move, resize, close and focus changes. The loop's event
// sources are polled together with the X11 connection when SDL runs on X11.
//
// Lacks: input-method composition (no preedit text is shown; only the finished text arrives),
// bitmaps on the desktop clipboard (TClipboard keeps them in this process), more than one
// display (the screen is display 0), high-DPI scaling, window decorations in the geometry (a
// form's size is its client size), auto-repeat of held mouse buttons.

#include <platform/base/Exception.h>
#include <platform/base/TextEncoding.h>
#include <platform/sdl/SdlBackend.h>
#include <platform/ui/Messages.h>

#include <algorithm>
#include <map>
#include <memory>

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

namespace {

uint16_t VirtualKey(SDL_Keycode k)
{
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<uint16_t>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<uint16_t>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<uint16_t>(VK_F1 + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

// The characters of keys that type control codes; text keys arrive as text input.
uint32_t ControlChar(uint16_t vk)
{
    switch (vk) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: return vk;
    default: return 0;
    }
}

TShiftState ModifierShift(uint16_t mod)
{
    TShiftState s = 0;
    if (mod & KMOD_SHIFT)
        s |= ssShift;
    if (mod & KMOD_CTRL)
        s |= ssCtrl;
    if (mod & KMOD_ALT)
        s |= ssAlt;
    return s;
}

bool MouseButton(uint8_t sdl, TMouseButton& b)
{
    switch (sdl) {
    case SDL_BUTTON_LEFT: b = mbLeft; return true;
    case SDL_BUTTON_RIGHT: b = mbRight; return true;
    case SDL_BUTTON_MIDDLE: b = mbMiddle; return true;
    default: return false;
    }
}

TShiftState ButtonShift(TMouseButton b) { return b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle; }

class TSdlBackend : public TBackend {
public:
    TSdlBackend()
    {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw EInvalidOperation(std::string("SDL cannot open the display: ") + SDL_GetError());
        SDL_StartTextInput();
    }

    ~TSdlBackend() override
    {
        for (auto& [h, w] : Windows)
            DestroyParts(w);
        for (auto& [shape, cursor] : Cursors)
            SDL_FreeCursor(cursor);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }

    std::string GetName() const override { return "sdl"; }

    void CreateNativeWindow(HWND Window, const std::string& Caption, const TRect& B) override
    {
        MakeWindow(Window, Caption, B, SDL_WINDOW_RESIZABLE);
    }

    void CreatePopupWindow(HWND Window, HWND Owner, const TRect& B) override
    {
        // Kept above the owner by being above everything, as pop-ups are shown only briefly.
        MakeWindow(Window, "", B,
                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
        Windows[Window].Owner = Owner;
        Windows[Window].Popup = true;
    }

    void DestroyNativeWindow(HWND Window) override
    {
        auto it = Windows.find(Window);
        if (it == Windows.end())
            return;
        ById.erase(SDL_GetWindowID(it->second.Window));
        DestroyParts(it->second);
        Windows.erase(it);
    }

    void ShowNativeWindow(HWND Window, bool Visible) override
    {
        auto it = Windows.find(Window);
        if (it == Windows.end())
            return;
        SDL_Window* w = it->second.Window;
        SDL_Window* owner = it->second.Popup ? Find(it->second.Owner) : nullptr;
        if (!Visible) {
            const bool focused = SDL_GetKeyboardFocus() == w;
            SDL_HideWindow(w);
            if (focused && owner)
                SDL_SetWindowInputFocus(owner);
            return;
        }
        SDL_ShowWindow(w);
        // Without a window manager SDL gives every window it shows the input focus; a pop-up
        // must leave it with its owner, whose focused control takes the keys.
        if (owner && (SDL_GetWindowFlags(owner) & SDL_WINDOW_SHOWN))
            SDL_SetWindowInputFocus(owner);
    }

    void SetNativeCaption(HWND Window, const std::string& Caption) override
    {
        if (SDL_Window* w = Find(Window))
            SDL_SetWindowTitle(w, Caption.c_str());
    }

    void SetNativeBounds(HWND Window, const TRect& B) override
    {
        SDL_Window* w = Find(Window);
        if (!w)
            return;
        int x, y, width, height;
        SDL_GetWindowPosition(w, &x, &y);
        SDL_GetWindowSize(w, &width, &height);
        if (x != B.Left || y != B.Top)
            SDL_SetWindowPosition(w, B.Left, B.Top);
        if (width != B.Width() || height != B.Height())
            SDL_SetWindowSize(w, std::max(B.Width(), 1), std::max(B.Height(), 1));
    }

    void Present(HWND Window, const TSurface& Surface, const TRect&) override
    {
        auto it = Windows.find(Window);
        if (it == Windows.end() || Surface.Width <= 0 || Surface.Height <= 0)
            return;
        TNative& n = it->second;
        if (!n.Texture || n.TextureWidth != Surface.Width || n.TextureHeight != Surface.Height) {
            if (n.Texture)
                SDL_DestroyTexture(n.Texture);
            // RGB888 is 32-bit 0x00RRGGBB: the surface's own layout, copied as it is.
            n.Texture = SDL_CreateTexture(n.Renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          Surface.Width, Surface.Height);
            n.TextureWidth = Surface.Width;
            n.TextureHeight = Surface.Height;
        }
        if (!n.Texture)
            return;
        SDL_UpdateTexture(n.Texture, nullptr, Surface.Pixels.data(), Surface.Width * 4);
        SDL_RenderClear(n.Renderer);
        SDL_Rect dst{0, 0, Surface.Width, Surface.Height};
        SDL_RenderCopy(n.Renderer, n.Texture, nullptr, &dst);
        SDL_RenderPresent(n.Renderer);
    }

    void SetMouseCapture(HWND Window) override
    {
        // Fails when the window has no focus; the platform's own capture still routes.
        SDL_CaptureMouse(Window != 0 ? SDL_TRUE : SDL_FALSE);
    }

    void SetCursorShape(TCursorKind Kind, const TCursorImage* Image) override
    {
        std::pair<TCursorKind, const TCursorImage*> key{Kind, Kind == ckCustom ? Image : nullptr};
        auto it = Cursors.find(key);
        SDL_Cursor* cursor = it != Cursors.end() ? it->second : MakeCursor(Kind, Image);
        if (!cursor)
            return;
        Cursors[key] = cursor;
        SDL_SetCursor(cursor);
    }

    TPoint GetCursorPos() override
    {
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }

    TRect GetScreenRect() override
    {
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayBounds(0, &r);
        return Bounds(r.x, r.y, r.w, r.h);
    }

    std::string GetClipboardText() override
    {
        char* text = SDL_GetClipboardText();
        std::string result = text ? Utf8ToAnsi(text) : std::string();
        SDL_free(text);
        return result;
    }

    void SetClipboardText(const std::string& Text) override { SDL_SetClipboardText(AnsiToUtf8(Text).c_str()); }

    bool ProcessNativeEvents(int32_t TimeoutMs, TEventSources& Sources) override
    {
        bool any = TranslateOne();
        any = Sources.Wait(0) || any;
        if (any || TimeoutMs == 0)
            return any;
        // Without the display's descriptor the wait goes in short slices so that SDL's events
        // are still seen promptly.
        int32_t slice = DisplayFd >= 0 ? TimeoutMs : (TimeoutMs < 0 ? 10 : std::min(TimeoutMs, 10));
        bool displayReady = false;
        any = Sources.Wait(slice, DisplayFd, displayReady);
        return TranslateOne() || any;
    }

private:
    struct TNative {
        SDL_Window* Window;
        SDL_Renderer* Renderer;
        SDL_Texture* Texture;
        int32_t TextureWidth;
        int32_t TextureHeight;
        bool Popup = false;
        HWND Owner = 0; // a pop-up's form
    };

    void MakeWindow(HWND Window, const std::string& Caption, const TRect& B, uint32_t Flags)
    {
        SDL_Window* win = SDL_CreateWindow(Caption.c_str(), B.Left, B.Top, std::max(B.Width(), 1),
                                           std::max(B.Height(), 1), SDL_WINDOW_HIDDEN | Flags);
        if (!win)
            throw EInvalidOperation(std::string("SDL cannot create a window: ") + SDL_GetError());
        SDL_Renderer* renderer = SDL_CreateRenderer(win, -1, 0);
        if (!renderer) {
            SDL_DestroyWindow(win);
            throw EInvalidOperation(std::string("SDL cannot draw in a window: ") + SDL_GetError());
        }
        Windows[Window] = {win, renderer, nullptr, 0, 0, false, 0};
        ById[SDL_GetWindowID(win)] = Window;
        FindDisplayFd(win);
    }

    static void DestroyParts(TNative& n)
    {
        if (n.Texture)
            SDL_DestroyTexture(n.Texture);
        SDL_DestroyRenderer(n.Renderer);
        SDL_DestroyWindow(n.Window);
    }

    SDL_Window* Find(HWND Window)
    {
        auto it = Windows.find(Window);
        return it == Windows.end() ? nullptr : it->second.Window;
    }

    void FindDisplayFd(SDL_Window* win)
    {
        if (DisplayFd >= 0)
            return;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(win, &info) && info.subsystem == SDL_SYSWM_X11)
            DisplayFd = XConnectionNumber(info.info.x11.display);
    }

    SDL_Cursor* MakeCursor(TCursorKind Kind, const TCursorImage* Image)
    {
        switch (Kind) {
        case ckArrow: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        case ckCross: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR);
        case ckIBeam: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
        case ckSizeAll: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEALL);
        case ckSizeNS: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZENS);
        case ckSizeWE: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_SIZEWE);
        case ckHand: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        case ckWait: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        case ckNo: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_NO);
        case ckCustom: break;
        }
        if (!Image || Image->Width <= 0 || Image->Height <= 0)
            return nullptr;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, Image->Width, Image->Height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s)
            return nullptr;
        // 0 see-through, 1 black, 2 white.
        static constexpr uint32_t Argb[] = {0x00000000u, 0xFF000000u, 0xFFFFFFFFu};
        for (int32_t y = 0; y < Image->Height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int32_t x = 0; x < Image->Width; ++x)
                row[x] = Argb[std::min<uint8_t>(Image->Pixels[static_cast<size_t>(y * Image->Width + x)], 2)];
        }
        SDL_Cursor* c = SDL_CreateColorCursor(s, Image->HotSpot.X, Image->HotSpot.Y);
        SDL_FreeSurface(s);
        return c;
    }

    bool IsPopup(SDL_Window* w) const
    {
        auto it = w ? Windows.find(WindowOf(SDL_GetWindowID(w))) : Windows.end();
        return it != Windows.end() && it->second.Popup;
    }

    HWND WindowOf(uint32_t id) const
    {
        auto it = ById.find(id);
        return it == ById.end() ? 0 : it->second;
    }

    TShiftState Held() const { return ModifierShift(static_cast<uint16_t>(SDL_GetModState())) | Buttons; }

    bool TranslateOne()
    {
        SDL_Event e;
        if (!SDL_PollEvent(&e))
            return false;
        Translate(e);
        return true;
    }

    void Translate(const SDL_Event& e)
    {
        TInputEvent in;
        switch (e.type) {
        case SDL_MOUSEMOTION:
            in.Kind = ikMouseMove;
            in.Window = WindowOf(e.motion.windowID);
            in.Pos = {e.motion.x, e.motion.y};
            in.Shift = Held();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!MouseButton(e.button.button, in.Button))
                return;
            in.Kind = e.type == SDL_MOUSEBUTTONDOWN ? ikMouseDown : ikMouseUp;
            in.Window = WindowOf(e.button.windowID);
            in.Pos = {e.button.x, e.button.y};
            in.Clicks = e.button.clicks;
            in.Shift = Held();
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Buttons |= ButtonShift(in.Button);
            else
                Buttons &= ~ButtonShift(in.Button);
            break;
        case SDL_MOUSEWHEEL:
            in.Kind = ikMouseWheel;
            in.Window = WindowOf(e.wheel.windowID);
            in.Pos = {e.wheel.mouseX, e.wheel.mouseY};
            in.WheelDelta = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * 120;
            in.Shift = Held();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            in.Kind = e.type == SDL_KEYDOWN ? ikKeyDown : ikKeyUp;
            in.Window = WindowOf(e.key.windowID);
            in.Key = VirtualKey(e.key.keysym.sym);
            if (in.Key == 0)
                return;
            in.Shift = ModifierShift(e.key.keysym.mod) | Buttons;
            in.Char = e.type == SDL_KEYDOWN ? ControlChar(in.Key) : 0;
            break;
        case SDL_TEXTINPUT:
            for (char c : Utf8ToAnsi(e.text.text)) {
                TInputEvent ch;
                ch.Kind = ikChar;
                ch.Window = WindowOf(e.text.windowID);
                ch.Char = static_cast<uint8_t>(c);
                ch.Shift = Held();
                DispatchInput(ch);
            }
            return;
        case SDL_WINDOWEVENT:
            in.Window = WindowOf(e.window.windowID);
            switch (e.window.event) {
            case SDL_WINDOWEVENT_LEAVE: in.Kind = ikMouseLeave; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                in.Kind = ikResize;
                in.Size = {e.window.data1, e.window.data2};
                break;
            case SDL_WINDOWEVENT_MOVED:
                in.Kind = ikMove; // where a window manager put it, say
                in.Pos = {e.window.data1, e.window.data2};
                break;
            case SDL_WINDOWEVENT_EXPOSED: in.Kind = ikExpose; break;
            case SDL_WINDOWEVENT_CLOSE: in.Kind = ikClose; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: in.Kind = ikActivate; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                // The focus passing to a pop-up of ours (which hands it back) is no deactivation.
                if (IsPopup(SDL_GetKeyboardFocus()))
                    return;
                in.Kind = ikDeactivate;
                break;
            default: return;
            }
            break;
        default: return;
        }
        if (in.Window)
            DispatchInput(in);
    }

    std::map<HWND, TNative> Windows;
    std::map<uint32_t, HWND> ById;
    std::map<std::pair<TCursorKind, const TCursorImage*>, SDL_Cursor*> Cursors;
    int DisplayFd = -1;
    TShiftState Buttons = 0;
};

const bool Registered = (RegisterSdlBackend(), true);

} // namespace

void RegisterSdlBackend()
{
    (void)Registered;
    RegisterBackend("sdl", [] { return std::unique_ptr<TBackend>(new TSdlBackend()); });
}

} // namespace platform
