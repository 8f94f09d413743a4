/*
 * Answers for the screen as a whole: its size, its cursors and the forms on it. A cursor index
 * becomes a handle through the program's own table or, failing that, a standard image; the free
 * SetCursor turns the handle back into a kind for the backend and remembers it as current. The
 * form list holds plain pointers, so a form has to be removed before it is destroyed.
 */
#include <platform/base/Exception.h>
#include <platform/base/StrUtils.h>
#include <platform/graphics/Bitmap.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/Screen.h>

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

TCursorKind KindOfCursor(TCursor c)
{
    switch (c) {
    case crCross: return ckCross;
    case crIBeam: return ckIBeam;
    case crSizeNS: return ckSizeNS;
    case crSizeWE: return ckSizeWE;
    case crSizeAll: return ckSizeAll;
    case crHourGlass: return ckWait;
    case crNo: return ckNo;
    case crHandPoint: return ckHand;
    // Takes in crDefault and every index without a shape of its own.
    default: return ckArrow;
    }
}

} // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int32_t TScreen::GetWidth() const { return Application->GetBackend().GetScreenRect().Width(); }

int32_t TScreen::GetHeight() const { return Application->GetBackend().GetScreenRect().Height(); }

HCURSOR TScreen::StandardCursor(TCursorKind Kind) const
{
    if (Kind == ckArrow)
        return LoadCursorA(nullptr, IDC_ARROW);
    // Made on first request and then kept. The image is left blank: its address alone stands for
    // the kind, and CursorKind finds the kind again by that address.
    auto& image = Standard[Kind];
    if (!image)
        image = std::make_unique<TCursorImage>();
    return image.get();
}

TCursorKind TScreen::CursorKind(HCURSOR Cursor) const
{
    if (Cursor == LoadCursorA(nullptr, IDC_ARROW))
        return ckArrow;
    for (const auto& [kind, image] : Standard)
        if (image.get() == Cursor)
            return kind;
    // Whatever is not a standard handle counts as custom, including the cursors CreateCursor
    // makes.
    return ckCustom;
}

HCURSOR TScreen::GetCursors(TCursor Index) const
{
    auto it = Cursors.find(Index);
    return it != Cursors.end() ? it->second : StandardCursor(KindOfCursor(Index));
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    // A null handle removes the entry, so the index falls back to its standard shape.
    if (Handle)
        Cursors[Index] = Handle;
    else
        Cursors.erase(Index);
}

void TScreen::SetCursor(TCursor Value)
{
    Cursor = Value;
    // With crDefault the value is stored but the shown cursor stays. The qualifier is needed
    // because the member of the same name hides the free function.
    if (Value != crDefault)
        platform::SetCursor(GetCursors(Value));
}

HCURSOR TScreen::CreateCursor(const TBitmap& Image, TPoint HotSpot)
{
    const TSurface& pixels = Image.GetSurface();
    bool transparent = Image.GetTransparent();
    uint32_t see = transparent ? ColorToPixel(Image.GetTransparentColor()) : 0;
    auto cursor = std::make_unique<TCursorImage>();
    cursor->Width = pixels.Width;
    cursor->Height = pixels.Height;
    cursor->HotSpot = HotSpot;
    cursor->Pixels.reserve(pixels.Pixels.size());
    for (uint32_t p : pixels.Pixels) {
        int32_t luma = (static_cast<int32_t>((p >> 16) & 0xFF) * 3 + static_cast<int32_t>((p >> 8) & 0xFF) * 6 +
                        static_cast<int32_t>(p & 0xFF)) /
                       10;
        // Each pixel becomes 0 for see-through, 1 for dark or 2 for light. The weights add up to
        // 10, so brightness stays within 0..255: pure red gives 255 * 3 / 10 = 76 and is dark,
        // pure green 255 * 6 / 10 = 153 and is light.
        cursor->Pixels.push_back(transparent && p == see ? 0 : luma < 128 ? 1 : 2);
    }
    // The screen keeps the image; the caller gets a plain pointer and must not free it.
    Made.push_back(std::move(cursor));
    return Made.back().get();
}

std::string TScreen::GetDefaultIme() const
{
    // An empty variable counts as unset, here and below.
    if (const char* im = std::getenv("GTK_IM_MODULE"); im && *im)
        return im;
    if (const char* mods = std::getenv("XMODIFIERS"); mods && *mods) {
        std::string m = mods;
        // Skips the four characters of the marker and takes the rest: "@im=abc" gives "abc".
        if (size_t at = m.find("@im="); at != std::string::npos)
            return m.substr(at + 4);
    }
    return "";
}

TCustomForm* TScreen::GetForms(int32_t Index) const
{
    // Checked before the cast, which would turn a negative index into a huge one.
    if (Index < 0 || Index >= GetFormCount())
        throw EListError("Form index out of bounds (" + IntToStr(Index) + ")");
    return Forms[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm& Form) { Forms.push_back(&Form); }

void TScreen::RemoveForm(TCustomForm& Form)
{
    Forms.erase(std::remove(Forms.begin(), Forms.end(), &Form), Forms.end());
    // Keeps ActiveForm from pointing at a form that is going away.
    if (ActiveForm == &Form)
        ActiveForm = nullptr;
}

HCURSOR SetCursor(HCURSOR Cursor)
{
    HCURSOR old = Screen->Current;
    // A null cursor is recorded as current without telling the backend, so the next real cursor
    // counts as a change and is sent.
    if (Cursor && Cursor != old) {
        TCursorKind kind = Screen->CursorKind(Cursor);
        Application->GetBackend().SetCursorShape(kind, kind == ckCustom ? Cursor : nullptr);
    }
    Screen->Current = Cursor;
    return old;
}

bool GetCursorPos(TPoint& Point)
{
    Point = Application->GetBackend().GetCursorPos();
    return true;
}

TPoint TScreen::CenteredOver(const TCustomForm* Over, int32_t Width, int32_t Height) const
{
    const TRect area = Over && Over->GetVisible() ? Over->GetBoundsRect() : Bounds(0, 0, GetWidth(), GetHeight());
    TPoint corner{area.Left + (area.Width() - Width) / 2, area.Top + (area.Height() - Height) / 2};
    // On a screen 800 wide, a window of 300 over a form at 700 with width 200 starts at 700 - 50 =
    // 650 and is pulled back to 500. The inner max keeps the upper limit from going below 0, so a
    // window wider than the screen starts at 0.
    corner.X = std::clamp(corner.X, 0, std::max(GetWidth() - Width, 0));
    corner.Y = std::clamp(corner.Y, 0, std::max(GetHeight() - Height, 0));
    return corner;
}

} // namespace platform
