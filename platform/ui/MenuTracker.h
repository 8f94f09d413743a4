// The menu loop. While a menu is open (from a form's bar or as a pop-up menu) it takes all of
// the application's input: the pointer and the arrow keys move the selection, submenus open to
// the side, Escape closes one level, and a press outside closes them all. A chosen item's
// OnClick runs once every menu has closed, from a posted command, so that the handler may free
// the item or its whole menu. Also the form's side of a menu bar.
#pragma once

#include <platform/ui/Form.h>
#include <platform/ui/MenuWindow.h>
#include <platform/ui/Menus.h>

#include <vector>

namespace platform {

// The menu open now, nullptr for none.
TMenu* GetOpenMenu();
// Its open windows, the outermost first (none while only a bar item is selected).
std::vector<TMenuWindow*> GetOpenMenuWindows();
// Closes whatever menu is open, choosing nothing.
void CloseOpenMenu();

// For TPopupMenu::Popup: opens Menu's items at a screen point, kept on the screen.
void OpenPopupMenu(TPopupMenu& Menu, TPoint ScreenPoint);
// For TMenu: the tree changed (Rebuild: items in or out, which closes an open menu), or the
// menu is going.
void MenuTreeChanged(TMenu& Menu, bool Rebuild);
void MenuGone(TMenu& Menu);
// Paints the bars of the forms that show Menu again.
void InvalidateMenuBars(const TMainMenu& Menu);

// For forms with a menu bar. Points are surface pixels of the form.
void PaintFormMenuBar(TCustomForm& Form, TCanvas& Canvas);
// A press on the bar opens the item under it; true when the press was on the bar.
bool MenuBarMouseDown(TCustomForm& Form, TPoint Point);
// A key the focused control left unused: Alt with an item's accelerator opens that item of the
// bar, F10 selects the bar's first item. True when the key was used.
bool MenuBarKeyDown(TCustomForm& Form, uint16_t Key, TShiftState Shift);
// Closes an open menu of Form's bar (the form hides, goes or changes its menu).
void CloseFormMenu(TCustomForm& Form);

} // namespace platform
