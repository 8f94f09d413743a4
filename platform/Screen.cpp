/*
 * Turns cursor numbers into shapes for the application's backend, keeps the list of forms and
 * reads the session's input method from the environment. A number goes through GetCursors, which
 * prefers a handle stored by SetCursors and otherwise finds or makes the standard shape of the
 * matching kind; the free SetCursor then shows it. Handles are plain pointers to shapes owned by
 * Shapes, which only grows. Size, pointer and display calls go through Application, and LoadCursor
 * through Screen, so these must exist first.
 */
#include <platform/Application.h>
#include <platform/Exception.h>
#include <platform/Form.h>
#include <platform/Screen.h>
#include <platform/StrUtils.h>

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
    default: return ckArrow;
    }
}

HCURSOR CurrentCursor = nullptr; // what SetCursor last showed

} // namespace

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int32_t TScreen::GetWidth() const
{
    return Application->GetBackend().GetScreenRect().Width();
}

int32_t TScreen::GetHeight() const
{
    return Application->GetBackend().GetScreenRect().Height();
}

HCURSOR TScreen::StandardCursor(TCursorKind Kind) const
{
    // Picture cursors share the kind ckCustom, so that kind never matches here; otherwise a
    // request for it would return whichever picture came first.
    for (const auto& s : Shapes)
        if (s->Kind == Kind && Kind != ckCustom)
            return s.get();
    auto shape = std::make_unique<TCursorShape>();
    shape->Kind = Kind;
    // Shapes are made on first use and kept: a handle never dangles.
    Shapes.push_back(std::move(shape));
    return Shapes.back().get();
}

HCURSOR TScreen::GetCursors(TCursor Index) const
{
    auto it = Cursors.find(Index);
    // A stored handle wins over the built-in choice: crHandPoint gives the ckHand shape until
    // SetCursors puts another under that number, and again after a nullptr removes it.
    return it != Cursors.end() ? it->second : StandardCursor(KindOfCursor(Index));
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle)
{
    if (Handle)
        Cursors[Index] = Handle;
    else
        Cursors.erase(Index);
}

void TScreen::SetCursor(TCursor Value)
{
    Cursor = Value;
    // crDefault shows nothing by itself; the last shape stays until the next SetCursor call.
    if (Value != crDefault)
        platform::SetCursor(GetCursors(Value));
}

HCURSOR TScreen::CreateCursor(const TSurface& Image, const std::vector<uint8_t>& Mask, TPoint HotSpot)
{
    auto shape = std::make_unique<TCursorShape>();
    shape->Kind = ckCustom;
    shape->Image = Image;
    shape->Mask = Mask.empty() ? std::vector<uint8_t>(Image.Pixels.size(), 1) : Mask;
    // Makes the mask exactly one byte per pixel: for 4 pixels, {1, 1} becomes {1, 1, 0, 0}, and
    // surplus bytes are cut off.
    shape->Mask.resize(Image.Pixels.size(), 0);
    shape->HotSpot = HotSpot;
    Shapes.push_back(std::move(shape));
    return Shapes.back().get();
}

std::string TScreen::GetDefaultIme() const
{
    // This variable takes precedence over XMODIFIERS; one that is set but empty counts as unset.
    if (const char* im = std::getenv("GTK_IM_MODULE"); im && *im)
        return im;
    if (const char* mods = std::getenv("XMODIFIERS"); mods && *mods) {
        std::string m = mods;
        // Skips the 4 characters of the marker, so "@im=abc" gives "abc"; whatever follows the
        // name is returned too.
        if (size_t at = m.find("@im="); at != std::string::npos)
            return m.substr(at + 4);
    }
    return "";
}

TCustomForm* TScreen::GetForms(int32_t Index) const
{
    if (Index < 0 || Index >= GetFormCount())
        throw EListError("Form index out of bounds (" + IntToStr(Index) + ")");
    return Forms[static_cast<size_t>(Index)];
}

void TScreen::AddForm(TCustomForm& Form)
{
    Forms.push_back(&Form);
}

void TScreen::RemoveForm(TCustomForm& Form)
{
    Forms.erase(std::remove(Forms.begin(), Forms.end(), &Form), Forms.end());
    if (ActiveForm == &Form)
        ActiveForm = nullptr;
}

HCURSOR LoadCursor(const void* Module, int32_t Id)
{
    if (Module)
        return nullptr;
    switch (Id) {
    case IDC_ARROW: return Screen->StandardCursor(ckArrow);
    case IDC_IBEAM: return Screen->StandardCursor(ckIBeam);
    case IDC_WAIT: return Screen->StandardCursor(ckWait);
    case IDC_CROSS: return Screen->StandardCursor(ckCross);
    case IDC_SIZEWE: return Screen->StandardCursor(ckSizeWE);
    case IDC_SIZENS: return Screen->StandardCursor(ckSizeNS);
    case IDC_SIZEALL: return Screen->StandardCursor(ckSizeAll);
    case IDC_NO: return Screen->StandardCursor(ckNo);
    case IDC_HAND: return Screen->StandardCursor(ckHand);
    default: return nullptr;
    }
}

HCURSOR SetCursor(HCURSOR Cursor)
{
    HCURSOR old = CurrentCursor;
    // nullptr is recorded but not sent to the backend, so the next shape is sent even if it equals
    // the one shown before.
    if (Cursor && Cursor != old)
        Application->GetBackend().SetCursorShape(*Cursor);
    CurrentCursor = Cursor;
    return old;
}

bool GetCursorPos(TPoint& Point)
{
    Point = Application->GetBackend().GetCursorPos();
    return true;
}

} // namespace platform
