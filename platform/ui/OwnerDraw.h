// Owner drawing: the request a control makes for each entry its owner draws (CN_DRAWITEM, with a
// typed view of its record), and the state bits of the entry being drawn.
#pragma once

#include <platform/base/Component.h>
#include <platform/base/Types.h>
#include <platform/graphics/Canvas.h>
#include <platform/ui/Messages.h>

#include <cstdint>
#include <functional>

namespace platform {

// Which kind of control asks (CtlType) and what the entry needs (itemAction).
constexpr uint32_t ODT_LISTBOX = 2;
constexpr uint32_t ODT_COMBOBOX = 3;
constexpr uint32_t ODA_DRAWENTIRE = 0x1;
constexpr uint32_t ODA_SELECT = 0x2;
constexpr uint32_t ODA_FOCUS = 0x4;

// itemState bits: how the entry looks.
constexpr uint32_t ODS_SELECTED = 0x0001;
constexpr uint32_t ODS_GRAYED = 0x0002;
constexpr uint32_t ODS_DISABLED = 0x0004;
constexpr uint32_t ODS_CHECKED = 0x0008;
constexpr uint32_t ODS_FOCUS = 0x0010; // the platform draws a focus rectangle around the entry
constexpr uint32_t ODS_DEFAULT = 0x0020;
constexpr uint32_t ODS_COMBOBOXEDIT = 0x1000; // the closed field of a combo box, not a list entry

// The state handed to DrawItem: the same bits as itemState.
enum TOwnerDrawStateFlag : uint16_t {
    odSelected = ODS_SELECTED,
    odGrayed = ODS_GRAYED,
    odDisabled = ODS_DISABLED,
    odChecked = ODS_CHECKED,
    odFocused = ODS_FOCUS,
    odDefault = ODS_DEFAULT,
    odComboBoxEdit = ODS_COMBOBOXEDIT,
};
using TOwnerDrawState = uint16_t;

// One entry to draw: in hDC (valid for the request only), inside rcItem, in that canvas's pixels.
struct TDrawItemStruct {
    uint32_t CtlType = 0;
    uint32_t CtlID = 0;
    int32_t itemID = -1; // the entry's index, -1 for none (an empty field)
    uint32_t itemAction = ODA_DRAWENTIRE;
    uint32_t itemState = 0; // ODS_ bits; a handler may change them before the platform's handling
    HWND hwndItem = 0; // the control that asks
    HDC hDC = nullptr;
    TRect rcItem;
    uint32_t itemData = 0;
};

// CN_DRAWITEM as a handler sees it; DrawItemStruct stays valid while the message is handled.
struct TWMDrawItem {
    uint32_t Msg = CN_DRAWITEM;
    uint32_t Ctl = 0;
    TDrawItemStruct* DrawItemStruct = nullptr;
    intptr_t Result = 0;
};

using TDrawItemEvent = std::function<void(TObject* Sender, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;

} // namespace platform
