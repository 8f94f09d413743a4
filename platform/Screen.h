// TScreen (the global Screen): the display's size, the table of mouse cursors shown for each
// TCursor number, the forms that exist, and the default input method. Also the classic cursor
// calls (LoadCursor, SetCursor, GetCursorPos).
#pragma once

#include <platform/Backend.h>
#include <platform/Component.h>
#include <platform/Control.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TCustomForm;

// A cursor handle: the screen owns the shape for the life of the program.
using HCURSOR = const TCursorShape*;

// Standard cursor ids for LoadCursor(nullptr, id).
constexpr int32_t IDC_ARROW = 32512;
constexpr int32_t IDC_IBEAM = 32513;
constexpr int32_t IDC_WAIT = 32514;
constexpr int32_t IDC_CROSS = 32515;
constexpr int32_t IDC_SIZEWE = 32644;
constexpr int32_t IDC_SIZENS = 32645;
constexpr int32_t IDC_SIZEALL = 32646;
constexpr int32_t IDC_NO = 32648;
constexpr int32_t IDC_HAND = 32649;

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);

    int32_t GetWidth() const;  // pixels of the display the backend shows on
    int32_t GetHeight() const;

    // The shape shown for cursor number Index; numbers without one show the arrow.
    HCURSOR GetCursors(TCursor Index) const;
    // Stores Handle under Index, replacing what was there (nullptr removes the entry).
    void SetCursors(TCursor Index, HCURSOR Handle);
    // A cursor that overrides every control's own while it is not crDefault.
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor Value);

    // A shape made from a picture; Mask (one byte per pixel, empty for all shown) marks the
    // pixels shown. The screen keeps it until the program ends.
    HCURSOR CreateCursor(const TSurface& Image, const std::vector<uint8_t>& Mask, TPoint HotSpot);
    HCURSOR StandardCursor(TCursorKind Kind) const;

    // The name of the input method new controls use ("" when the session sets none).
    std::string GetDefaultIme() const;

    int32_t GetFormCount() const { return static_cast<int32_t>(Forms.size()); }
    TCustomForm* GetForms(int32_t Index) const; // raises EListError
    TCustomForm* GetActiveForm() const { return ActiveForm; }

    // Bookkeeping of the forms; called by TCustomForm.
    void AddForm(TCustomForm& Form);
    void RemoveForm(TCustomForm& Form);
    void SetActiveForm(TCustomForm* Form) { ActiveForm = Form; }

private:
    mutable std::vector<std::unique_ptr<TCursorShape>> Shapes; // every shape ever handed out
    std::map<TCursor, HCURSOR> Cursors;
    TCursor Cursor = crDefault;
    std::vector<TCustomForm*> Forms;
    TCustomForm* ActiveForm = nullptr;
};

// The program's screen object; exists for the whole run of the program.
extern TScreen* Screen;

// The standard shape for an IDC_ id (Module must be nullptr); nullptr for another id.
HCURSOR LoadCursor(const void* Module, int32_t Id);
// Shows the shape now (until the pointer moves over another control); returns the previous.
HCURSOR SetCursor(HCURSOR Cursor);
// The pointer position in screen pixels.
bool GetCursorPos(TPoint& Point);

} // namespace platform
