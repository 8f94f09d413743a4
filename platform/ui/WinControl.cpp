/*
 * Keeps a windowed control's children and carries messages, painting, alignment, focus and keys
 * between them and the form. Controls holds the children from bottom to top, while TabList holds
 * just the windowed ones in tab order; InsertControl and RemoveControl keep the two in step.
 * Messages enter through Dispatch, which hands them to the virtual handlers. Painting runs from
 * PaintRegion through PaintSelf to PaintHandler, with PaintClip carrying the area to paint.
 */
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/Form.h>
#include <platform/ui/Screen.h>
#include <platform/ui/WinControl.h>

#include <algorithm>

namespace platform {

const TClassInfo TWinControl::ClassInfo = MakeClassInfo<TWinControl>(
    "TWinControl", &TControl::ClassInfo,
    {TPublished<TWinControl>::Boolean("TabStop", &TWinControl::TabStop, &TWinControl::TabStop, false)});

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent& Root)
{
    TControl::GetChildren(Proc, Root);
    // Only children owned by Root are reported; one that belongs to another component is passed
    // over.
    for (TControl* c : Controls)
        if (c->GetOwner() == &Root)
            Proc(*c);
}

TWinControl::~TWinControl()
{
    Destroying();
    ForgetMouseControl(*this);
    // The loop ends because a child leaves Controls as it is destroyed, so a child's destructor
    // must always detach it from its parent.
    while (!Controls.empty())
        delete Controls.back();
    if (GetParent())
        SetParent(nullptr);
    if (Handle)
        ReleaseWindowHandle(Handle);
    Handle = 0;
}

HWND TWinControl::GetHandle()
{
    // The handle is made on first request, so a control that is never asked for one has none to
    // release.
    if (!Handle)
        CreateWnd();
    return Handle;
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    if (GetParent())
        Params.Style |= WS_CHILD;
}

void TWinControl::CreateWnd()
{
    TCreateParams made;
    CreateParams(made);
    Params = made;
    Handle = AllocateWindowHandle(*this);
}

TControl* TWinControl::GetControl(int32_t Index) const
{
    if (Index < 0 || Index >= GetControlCount())
        throw EListError("Control index out of bounds (" + IntToStr(Index) + ")");
    return Controls[static_cast<size_t>(Index)];
}

TControl* TWinControl::ControlAtPos(TPoint P) const
{
    // Walked from the back, where the topmost control is. Hidden and disabled controls are
    // skipped, so a point over a disabled one finds an enabled control beneath it.
    for (auto it = Controls.rbegin(); it != Controls.rend(); ++it) {
        TControl* c = *it;
        if (c->GetVisible() && c->GetEnabled() && c->GetBoundsRect().Contains(P))
            return c;
    }
    return nullptr;
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    // The walk starts at the parent, so a control does not contain itself, and nullptr gives
    // false.
    for (const TControl* c = Control ? Control->GetParent() : nullptr; c; c = c->GetParent())
        if (c == this)
            return true;
    return false;
}

void TWinControl::InsertControl(TControl& Control)
{
    // A new child goes on top and last in the tab order. Parent is set before Realign, so the
    // child is fully linked when it is placed.
    Controls.push_back(&Control);
    Control.Parent = this;
    if (auto* w = dynamic_cast<TWinControl*>(&Control))
        TabList.push_back(w);
    if (Control.GetAlign() != alNone)
        Realign();
}

void TWinControl::RemoveControl(TControl& Control)
{
    // The form is told first, while the control still has its parent and its place in both lists.
    if (TCustomForm* form = GetParentForm())
        form->ControlRemoved(Control);
    Controls.erase(std::remove(Controls.begin(), Controls.end(), &Control), Controls.end());
    TabList.erase(std::remove(TabList.begin(), TabList.end(), &Control), TabList.end());
    Control.Parent = nullptr;
    if (Control.GetAlign() != alNone)
        Realign();
}

void TWinControl::SetZOrder(TControl& Control, bool Topmost)
{
    auto it = std::find(Controls.begin(), Controls.end(), &Control);
    if (it == Controls.end())
        return;
    // Only the drawing order changes; TabList keeps its order.
    Controls.erase(it);
    if (Topmost)
        Controls.push_back(&Control);
    else
        Controls.insert(Controls.begin(), &Control);
    Control.Invalidate();
}

bool TWinControl::CanFocus() const
{
    const TControl* c = this;
    for (; c; c = c->GetParent()) {
        if (!c->GetVisible() || !c->GetEnabled())
            return false;
        // Stops with c on the root instead of running on to nullptr, because the last test needs
        // the root: a tree that does not end in a form cannot take focus.
        if (!c->GetParent())
            break;
    }
    return dynamic_cast<const TCustomForm*>(c) != nullptr;
}

bool TWinControl::Focused() const
{
    TCustomForm* form = GetParentForm();
    return form && form->GetActiveControl() == this;
}

void TWinControl::SetFocus()
{
    TCustomForm* form = GetParentForm();
    if (!form || !CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window (" + ClassName() + " '" + GetName() +
                                "')");
    // The form itself is focused by having no active control.
    form->SetActiveControl(this == form ? nullptr : this);
}

int32_t TWinControl::GetTabOrder() const
{
    if (!GetParent())
        return -1;
    const auto& list = GetParent()->TabList;
    return static_cast<int32_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int32_t Value)
{
    if (!GetParent())
        return;
    auto& list = GetParent()->TabList;
    // Taken out before the limit is computed, so Value is the final position. With A, B, C, moving
    // A to 2 leaves B, C, clamps to 2 and gives B, C, A; a larger value gives the same and a
    // negative one puts A first.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    size_t at = static_cast<size_t>(std::clamp<int32_t>(Value, 0, static_cast<int32_t>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

namespace {

// Depth first in tab order: a container comes before its children.
void CollectTabOrder(const std::vector<TWinControl*>& list, std::vector<TWinControl*>& out,
                     const std::function<const std::vector<TWinControl*>&(TWinControl*)>& children)
{
    for (TWinControl* w : list) {
        out.push_back(w);
        CollectTabOrder(children(w), out, children);
    }
}

} // namespace

TWinControl* TWinControl::FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    std::vector<TWinControl*> order;
    CollectTabOrder(TabList, order, [](TWinControl* w) -> const std::vector<TWinControl*>& { return w->TabList; });
    if (order.empty())
        return nullptr;
    auto n = static_cast<int32_t>(order.size());
    auto found = std::find(order.begin(), order.end(), Current);
    // Without a known Current the search starts just outside the list, so the first step lands on
    // the first entry going forward, or the last going back.
    int32_t start = found == order.end() ? (GoForward ? -1 : n) : static_cast<int32_t>(found - order.begin());
    for (int32_t step = 1; step <= n; ++step) {
        // The second modulo keeps the index from going negative. With n = 3, going back from 0
        // gives (-1 % 3 + 3) % 3 = 2, and going forward from 2 gives 0. The last step comes back
        // to Current, which the test below rejects, so a lone control yields nullptr.
        int32_t i = ((start + (GoForward ? step : -step)) % n + n) % n;
        TWinControl* w = order[static_cast<size_t>(i)];
        if (w != Current && w->CanFocus() && (!CheckTabStop || w->TabStop) && (!CheckParent || w->GetParent() == this))
            return w;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message)
{
    // A receiver may free children, so walk a copy and skip the ones that left.
    for (TControl* c : std::vector<TControl*>(Controls)) {
        if (std::find(Controls.begin(), Controls.end(), c) == Controls.end())
            continue;
        // Called through a copy, so that the procedure being run does not go away if the handler
        // replaces WindowProc or frees the control. The first nonzero Result ends the round.
        auto proc = c->WindowProc;
        proc(Message);
        if (Message.Result != 0)
            return;
    }
}

void TWinControl::Realign() { AlignControls(GetClientRect()); }

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::AlignControls(TRect Rect)
{
    // A Realign that arrives while children are being placed returns at once; a nested pass would
    // start again from the full client area.
    if (Aligning)
        return;
    Aligning = true;
    AdjustClientRect(Rect);
    // Each aligned child takes its strip off Rect and the next gets what is left, so the order of
    // the aligns decides who owns the corners. In a 100 x 80 area, a top child 20 high gets 100 x
    // 20, then a left child 30 wide gets 30 x 60 below it, and alClient gets the remaining 70 x
    // 60. Rect is not reduced for alClient, so several such children cover the same area.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : Controls) {
            if (c->GetAlign() != align || !c->GetVisible())
                continue;
            int32_t w = c->GetWidth();
            int32_t h = c->GetHeight();
            switch (align) {
            case alTop:
                c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), h);
                Rect.Top += h;
                break;
            case alBottom:
                c->SetBounds(Rect.Left, Rect.Bottom - h, Rect.Width(), h);
                Rect.Bottom -= h;
                break;
            case alLeft:
                c->SetBounds(Rect.Left, Rect.Top, w, Rect.Height());
                Rect.Left += w;
                break;
            case alRight:
                c->SetBounds(Rect.Right - w, Rect.Top, w, Rect.Height());
                Rect.Right -= w;
                break;
            default: c->SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()); break;
            }
        }
    }
    Aligning = false;
}

void TWinControl::SizeChanged()
{
    TRect client = GetClientRect();
    // Sent as a message so that WindowProc and Dispatch see the resize. WMSize here does not read
    // the packed size; Realign asks for the client area again.
    Perform(WM_SIZE, SIZE_RESTORED,
            MakeLong(static_cast<uint16_t>(client.Width()), static_cast<uint16_t>(client.Height())));
}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE: WMSize(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: WMKeyUp(Message); break;
    case WM_CHAR: WMChar(Message); break;
    case CN_KEYDOWN: CNKeyDown(Message); break;
    case CM_DIALOGCHAR: Broadcast(Message); break; // the children's accelerators, depth first
    default: TControl::Dispatch(Message); break;
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_ERASEBKGND: {
        TCanvas& canvas = ControlCanvas();
        canvas.Brush.Color = GetColor();
        canvas.Brush.Style = bsSolid;
        canvas.FillRect(GetClientRect());
        Message.Result = 1;
        break;
    }
    // Qualified with the class, so an override of WMCancelMode that ends in DefaultHandler is not
    // entered again.
    case WM_CANCELMODE: TControl::WMCancelMode(Message); break;
    default: Message.Result = 0; break;
    }
}

void TWinControl::PaintSelf(const TRect& Clip, bool Erase)
{
    TRect visible = Intersect(GetSurfaceClip(), Clip);
    // Needed beyond saving work: PaintHandler reads an empty PaintClip as no limit and would paint
    // the whole surface clip.
    if (visible.IsEmpty())
        return;
    PaintClip = visible;
    if (Erase)
        Perform(WM_ERASEBKGND, 0, 0);
    Perform(WM_PAINT, 0, 0);
    PaintClip = {};
}

void TWinControl::PaintRegion(const TRect& Clip, bool Erase)
{
    if (!GetShowing())
        return;
    PaintSelf(Clip, Erase);
    // Windowed children paint after this control's WM_PAINT, which also draws the non-windowed
    // ones, so they cover those whatever their order in Controls.
    for (TControl* c : std::vector<TControl*>(Controls))
        if (auto* w = dynamic_cast<TWinControl*>(c); w && w->GetVisible())
            w->PaintRegion(Clip, Erase);
}

void TWinControl::PaintWindow(TCanvas&) { Paint(); }

void TWinControl::PaintControls(const TRect& Clip)
{
    for (TControl* c : std::vector<TControl*>(Controls)) {
        if (dynamic_cast<TWinControl*>(c) || !c->GetVisible())
            continue;
        TRect r = Intersect(c->GetSurfaceClip(), Clip);
        if (r.IsEmpty())
            continue;
        c->PaintClip = r;
        c->Perform(WM_PAINT, 0, 0);
        c->PaintClip = {};
    }
}

void TWinControl::WMPaint(TMessage& Message) { PaintHandler(Message); }

void TWinControl::PaintHandler(TMessage&)
{
    ControlState |= csPainting;
    // PaintClip is empty when WM_PAINT did not come through PaintSelf; the whole visible surface
    // is then painted.
    TRect clip = PaintClip.IsEmpty() ? GetSurfaceClip() : PaintClip;
    TCanvas& canvas = ControlCanvas();
    // Each paint starts from the whole clip: what an earlier paint excluded does not carry over.
    canvas.SetClipRect({0, 0, GetWidth(), GetHeight()});
    PaintWindow(canvas);
    PaintControls(clip);
    ControlState &= ~csPainting;
}

void TWinControl::WMSize(TMessage&)
{
    // Children are aligned first, so Resize finds them in their new places.
    Realign();
    Resize();
}

void TWinControl::WMEraseBkgnd(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::WMSetFocus(TMessage&)
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::WMKillFocus(TMessage&)
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::WMKeyDown(TMessage& Message)
{
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    KeyDown(key, GetKeyboardShiftState());
    // KeyDown takes the key by reference; a handler that sets it to 0 has consumed it, and that is
    // reported as Result 1. WMKeyUp and WMChar follow the same rule.
    Message.Result = key == 0 ? 1 : 0;
}

void TWinControl::WMKeyUp(TMessage& Message)
{
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    KeyUp(key, GetKeyboardShiftState());
    Message.Result = key == 0 ? 1 : 0;
}

void TWinControl::WMChar(TMessage& Message)
{
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    Message.Result = key == 0 ? 1 : 0;
}

void TWinControl::CNKeyDown(TMessage& Message)
{
    // Result 0 lets the key go on as ordinary input; it becomes 1 only if the form used it as a
    // dialog key.
    Message.Result = 0;
    uint32_t want = 0;
    switch (Message.WParam) {
    case VK_TAB: want = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: want = DLGC_WANTARROWS; break;
    default: return;
    }
    // The control is asked first. An edit that wants arrows but not tabs keeps VK_LEFT, while its
    // VK_TAB goes on to the form.
    uint32_t code = static_cast<uint32_t>(Perform(WM_GETDLGCODE, 0, 0));
    if (code & (want | DLGC_WANTALLKEYS))
        return;
    if (TCustomForm* form = GetParentForm())
        if (form->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
            Message.Result = 1;
}

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::NotifyControls(uint32_t Msg)
{
    for (TControl* c : std::vector<TControl*>(Controls))
        c->Perform(Msg, 0, 0);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    TControl::CMColorChanged(Message);
    // Children are told after this control has handled its own change, so they find the new colour
    // when they look at their parent.
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::CMFontChanged(TMessage& Message)
{
    TControl::CMFontChanged(Message);
    NotifyControls(CM_PARENTFONTCHANGED);
}

HWND SetFocus(HWND hWnd)
{
    HWND old = GetFocus();
    // Testing CanFocus first keeps the method from raising. The previous focus is returned whether
    // or not it moved.
    if (auto* w = dynamic_cast<TWinControl*>(FindWindowTarget(hWnd)); w && w->CanFocus())
        w->SetFocus();
    return old;
}

bool InvalidateRect(HWND hWnd, const TRect* R, bool Erase)
{
    auto* w = dynamic_cast<TWinControl*>(FindWindowTarget(hWnd));
    TCustomForm* form = w ? w->GetParentForm() : nullptr;
    if (!form || !w->GetShowing())
        return false;
    TRect client = w->GetClientRect();
    // R is relative to the client area, so it is moved twice, into the control and then onto the
    // surface. With the client at (2, 2) and the origin at (50, 30), (0, 0, 10, 10) becomes (52,
    // 32, 62, 42).
    TRect r = R ? Offset(*R, client.Left, client.Top) : client;
    TPoint o = w->GetSurfaceOrigin();
    form->InvalidateSurfaceRect(Intersect(Offset(r, o.X, o.Y), w->GetSurfaceClip()), Erase);
    return true;
}

HWND GetFocus()
{
    TCustomForm* form = Screen ? Screen->GetActiveForm() : nullptr;
    TWinControl* active = form ? form->GetActiveControl() : nullptr;
    // With no active control the form itself has the focus; 0 means there is no active form.
    // GetHandle may create the handle here.
    return active ? active->GetHandle() : (form ? form->GetHandle() : 0);
}

} // namespace platform
