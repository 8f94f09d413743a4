// An editor driven line by line without a person (a test, a script): each line of standard input
// is one command, each answer one line of standard output. Input goes through the platform's
// input path as a person's would; message boxes and file dialogs are answered from what the
// commands queued, and each is reported as it comes up. The commands every editor takes:
//   key KEY        presses and releases a key in the active window and prints "key KEY": a
//                   letter or digit, or up, down, left, right, return, escape, tab, insert,
//                   delete, back, home, end, f1..f12, after ctrl+, shift+ and alt+ as held
//   post KEY       the same key, queued for the loop (for one that opens a modal form; the
//                   driver must wait for what the form reports before it sends more); prints
//                   "posted KEY"
//   type TEXT       types the characters of TEXT into the active window ("\b" a backspace);
//                   prints "typed"
//   answer box yes|no|cancel|ok   the next message box's answer ("box CAPTION: TEXT -> ANSWER");
//   answer file PATH|cancel       the next file dialog's ("dialog TITLE -> PATH")
//                   (a box or dialog without a queued answer is cancelled)
//   caption         "caption TEXT" of the main window
//   shot FILE       writes the active window as PNG to FILE and prints "shot FILE"
//   quit            exits; so does the end of the input
// An editor adds its own commands through OnCommand; anything neither knows prints
// "error: no command WORD".
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace platform {
class TCustomForm;
}

namespace examples_shared {

class TLineDriver {
public:
    // Answers the headless backend's message boxes and file dialogs while it lives (on another
    // backend they show as usual). Form is the editor's main window (not owned).
    explicit TLineDriver(platform::TCustomForm& Form);
    ~TLineDriver();
    TLineDriver(const TLineDriver&) = delete;
    TLineDriver& operator=(const TLineDriver&) = delete;

    void Run(const std::string& Line);

    // An editor's own commands: receives the command word and the rest of the line, and answers
    // whether it knew the command.
    std::function<bool(const std::string& Command, std::istringstream& Words)> OnCommand;

    // The answers, one line each, flushed at once.
    static void Print(const std::string& Line);
    // The form that has the user's attention: a modal one while it shows, else the main window.
    platform::TCustomForm& ActiveForm() const;

private:
    platform::TCustomForm& Form;
    std::deque<int32_t> BoxAnswers;
    std::deque<std::optional<std::string>> FileAnswers;
};

} // namespace examples_shared
