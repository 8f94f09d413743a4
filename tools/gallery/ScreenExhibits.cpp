/*
 * Runs exhibits one at a time on the headless backend and saves each as a PNG.
 * RenderScreenExhibits builds a form, shows it, lets the message loop paint it and calls the
 * exhibit's Open with a Snap callback that composes the visible windows into one picture. The
 * input helpers inject events into the backend and then run the loop, so their effect has taken
 * place when they return.
 */
#include <tools/gallery/ScreenExhibits.h>

#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/MenuTracker.h>
#include <platform/ui/Menus.h>
#include <platform/ui/Popup.h>
#include <platform/ui/Screen.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace platform;

namespace gallery {

namespace {

constexpr int32_t DesktopMargin = 8;

// Every shown window, ordinary ones below the pop-ups, on the desktop's colour.
void SaveScreen(const std::string& Path)
{
    std::vector<TCustomForm*> shown;
    for (int32_t i = 0; i < Screen->GetFormCount(); ++i)
        if (TCustomForm* f = Screen->GetForms(i); f->GetVisible())
            shown.push_back(f);
    // Windows are copied in this order, later ones over earlier ones, so the pop-ups have to come
    // last. The stable partition keeps the screen's order within each group.
    std::stable_partition(shown.begin(), shown.end(),
                          [](TCustomForm* f) { return dynamic_cast<TPopupWindow*>(f) == nullptr; });
    // Starts from a real window: an empty rectangle at the origin would stretch the union to (0,
    // 0).
    TRect area = shown.empty() ? TRect{} : shown.front()->GetBoundsRect();
    for (TCustomForm* f : shown) {
        const TRect b = f->GetBoundsRect();
        area = {std::min(area.Left, b.Left), std::min(area.Top, b.Top), std::max(area.Right, b.Right),
                std::max(area.Bottom, b.Bottom)};
    }
    // A lone 200 x 110 form at (40, 40) gives an area from (32, 32) to (248, 158), so a picture of
    // 216 x 126 with the form at (8, 8).
    InflateRect(area, DesktopMargin, DesktopMargin);
    TSurface picture;
    picture.Resize(area.Width(), area.Height(), ColorToPixel(clAppWorkSpace));
    for (TCustomForm* f : shown) {
        const TSurface& s = f->GetSurface();
        // Rows are copied without clipping; they fit because the area encloses the bounds of each
        // shown window.
        for (int32_t y = 0; y < s.Height; ++y)
            std::copy(s.Row(y), s.Row(y) + s.Width,
                      picture.Row(f->GetTop() - area.Top + y) + (f->GetLeft() - area.Left));
    }
    SaveSurfaceToPng(picture, Path);
    std::printf("%s\n", Path.c_str());
}

} // namespace

// The reference cast throws std::bad_cast if the application runs on another backend.
THeadlessBackend& Headless() { return dynamic_cast<THeadlessBackend&>(Application->GetBackend()); }

void PressKey(TForm& Form, uint16_t Key, TShiftState Shift)
{
    TInputEvent e;
    e.Window = Form.GetHandle();
    e.Key = Key;
    e.Shift = Shift;
    e.Kind = ikKeyDown;
    Headless().Inject(e);
    e.Kind = ikKeyUp;
    Headless().Inject(e);
    Application->ProcessMessages();
}

void MovePointer(TForm& Form, TPoint At)
{
    TInputEvent e;
    e.Kind = ikMouseMove;
    e.Window = Form.GetHandle();
    e.Pos = At;
    Headless().Inject(e);
    Application->ProcessMessages();
}

TMenuItem* AddMenuItem(TMenuItem& Parent, const std::string& Caption, uint16_t ShortCut)
{
    auto* item = new TMenuItem(&Parent);
    item->SetCaption(Caption);
    item->SetShortCut(ShortCut);
    Parent.Add(item);
    return item;
}

void SnapAsBuilt(TForm&, const std::function<void()>& Snap) { Snap(); }

void RenderScreenExhibits(const std::string& Dir, std::span<const TScreenExhibit> Exhibits)
{
    for (const TScreenExhibit& e : Exhibits) {
        auto form = std::make_unique<TForm>(nullptr);
        form->SetBounds(40, 40, e.Width, e.Height);
        form->SetCaption(e.Name);
        e.Build(*form);
        form->Show();
        Application->ProcessMessages();
        // The callback refers to this iteration's variables, so Open must not keep it for later.
        // It runs the loop first, so that pending painting gets into the picture.
        e.Open(*form, [&] {
            Application->ProcessMessages();
            SaveScreen(Dir + "/" + e.Name + ".png");
        });
        // Done while the form still exists, as an open menu may belong to it; the form is
        // destroyed at the end of the iteration.
        CloseOpenMenu();
    }
}

} // namespace gallery
