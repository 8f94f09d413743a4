// Message boxes: a modal window with a text, an optional icon and one of the classic button
// sets, answering the id of the button that closed it. Enter presses the focused button (the
// default one at first), Escape answers Cancel where the set has one (OK for a lone OK button),
// an underlined letter presses its button, Tab and the arrows move between the buttons. On the
// headless backend a test answers through THeadlessBackend::OnMessageBox, or plays the user on
// the shown box through OnWait.
#pragma once

#include <platform/base/WindowHandle.h>

#include <cstdint>
#include <string>

namespace platform {

// Button sets: the low four bits of the flags.
constexpr uint32_t MB_OK = 0;
constexpr uint32_t MB_OKCANCEL = 1;
constexpr uint32_t MB_ABORTRETRYIGNORE = 2;
constexpr uint32_t MB_YESNOCANCEL = 3;
constexpr uint32_t MB_YESNO = 4;
constexpr uint32_t MB_RETRYCANCEL = 5;
constexpr uint32_t MB_TYPEMASK = 0x0F;
// Icons: the next four bits.
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONASTERISK = 0x40;
constexpr uint32_t MB_ICONERROR = MB_ICONHAND;
constexpr uint32_t MB_ICONSTOP = MB_ICONHAND;
constexpr uint32_t MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr uint32_t MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr uint32_t MB_ICONMASK = 0xF0;
// The button that has the focus at first (the first one when the set has fewer).
constexpr uint32_t MB_DEFBUTTON1 = 0x000;
constexpr uint32_t MB_DEFBUTTON2 = 0x100;
constexpr uint32_t MB_DEFBUTTON3 = 0x200;
constexpr uint32_t MB_DEFMASK = 0xF00;

// The answers: which button closed the box.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDABORT = 3;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDIGNORE = 5;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Shows Text (wrapped, "&" shown as it is) in a modal box titled Caption, centred over the form
// of Owner (0: the screen), with the buttons, icon and default button of Flags (an unknown set
// shows OK, an unknown icon none), and returns the id of the button pressed. Closing the box's
// window answers as Escape does, or with the default button where the set has no Escape answer.
// The other forms are disabled meanwhile; the message loop goes on.
int32_t MessageBox(HWND Owner, const std::string& Text, const std::string& Caption, uint32_t Flags);

} // namespace platform
