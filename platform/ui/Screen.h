// TScreen (the global Screen): the display's size, the table of mouse cursors shown for each
// TCursor number, the forms that exist, and the default input method. Also the classic cursor
// calls SetCursor and GetCursorPos.
#pragma once

#include <platform/base/Component.h>
#include <platform/graphics/Resources.h>
#include <platform/ui/Backend.h>
#include <platform/ui/Control.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TCustomForm;

class TBitmap;

class TScreen : public TComponent {
public:
    explicit TScreen(TComponent* AOwner);

    int32_t GetWidth() const; // pixels of the display the backend shows on
    int32_t GetHeight() const;
    // Where a window of Width x Height goes to stand centred over Over (the display when Over is
    // null or hidden), moved back onto the display where it would stand off it.
    TPoint CenteredOver(const TCustomForm* Over, int32_t Width, int32_t Height) const;

    // The cursor shown for cursor number Index: what was stored there, else the standard
    // shape of a standard number, else the arrow.
    HCURSOR GetCursors(TCursor Index) const;
    // Stores Handle (which must outlive its use, as resources and CreateCursor results do)
    // under Index, replacing what was there; nullptr removes the entry.
    void SetCursors(TCursor Index, HCURSOR Handle);
    // A cursor that overrides every control's own while it is not crDefault.
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor Value);

    // A cursor made from a bitmap: pixels of its transparent colour (when it is transparent)
    // are see-through, dark ones black and light ones white. The screen keeps it for the rest
    // of the program.
    HCURSOR CreateCursor(const TBitmap& Image, TPoint HotSpot);
    // The handle that stands for one of the window system's shapes (ckArrow: the system arrow).
    HCURSOR StandardCursor(TCursorKind Kind) const;
    // Which shape a handle shows: a standard one, or ckCustom for a picture.
    TCursorKind CursorKind(HCURSOR Cursor) const;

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
    // Stand-ins for the window system's shapes, made on first use (their pictures are empty).
    mutable std::map<TCursorKind, std::unique_ptr<TCursorImage>> Standard;
    std::vector<std::unique_ptr<TCursorImage>> Made; // by CreateCursor
    std::map<TCursor, HCURSOR> Cursors;
    HCURSOR Current = nullptr; // what SetCursor last showed
    friend HCURSOR SetCursor(HCURSOR Cursor);
    TCursor Cursor = crDefault;
    std::vector<TCustomForm*> Forms;
    TCustomForm* ActiveForm = nullptr;
};

// The program's screen object; exists for the whole run of the program.
extern TScreen* Screen;

// Shows the shape now (until the pointer moves over another control); returns the previous.
HCURSOR SetCursor(HCURSOR Cursor);
// The pointer position in screen pixels.
bool GetCursorPos(TPoint& Point);

} // namespace platform
