/*
 * Turns text commands into input events, queued answers and printed replies. Run reads the command
 * word, offers it to OnCommand first and otherwise handles it itself. Answers for boxes and file
 * dialogs wait in two separate queues, which the handlers installed on the headless backend
 * consume from the front when a box or dialog comes up. An answer must therefore be queued before
 * the key that raises its box. Input goes to the active form, while the caption command reads the
 * main one.
 */
#include <examples/shared/LineDriver.h>

#include <platform/base/StrUtils.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Messages.h>
#include <platform/ui/Screen.h>

#include <cctype>
#include <cstdio>
#include <string_view>
#include <utility>

namespace examples_shared {

namespace {

// Null when the application runs on another backend; callers test for that.
platform::THeadlessBackend* Headless()
{
    return dynamic_cast<platform::THeadlessBackend*>(&platform::Application->GetBackend());
}

// Keeps a message of several lines within one output line, so a reader can match replies line by
// line.
std::string OneLine(std::string Text)
{
    for (char& c : Text)
        if (c == '\n')
            c = ' ';
    return Text;
}

// "ctrl+shift+s" as a key and the modifiers held; nothing for a name that names no key.
std::optional<std::pair<uint16_t, platform::TShiftState>> ParseKey(const std::string& Name)
{
    // Letters, digits and function keys are not in this table; they are computed below.
    static constexpr std::pair<const char*, uint16_t> names[] = {
        {"up", platform::VK_UP},        {"down", platform::VK_DOWN},     {"left", platform::VK_LEFT},
        {"right", platform::VK_RIGHT},  {"return", platform::VK_RETURN}, {"escape", platform::VK_ESCAPE},
        {"tab", platform::VK_TAB},      {"delete", platform::VK_DELETE}, {"insert", platform::VK_INSERT},
        {"back", platform::VK_BACK},    {"home", platform::VK_HOME},     {"end", platform::VK_END},
        {"pageup", platform::VK_PRIOR}, {"pagedown", platform::VK_NEXT},
    };
    std::string rest = platform::LowerCase(Name);
    platform::TShiftState shift = 0;
    // Prefixes are tried once, in this order, so "ctrl+shift+s" parses but "shift+ctrl+s" does
    // not: after "shift+" is removed, "ctrl+s" remains and matches no key.
    for (const auto& [prefix, state] : {std::pair{"ctrl+", platform::ssCtrl}, std::pair{"shift+", platform::ssShift},
                                        std::pair{"alt+", platform::ssAlt}})
        if (rest.size() > std::string_view(prefix).size() && rest.starts_with(prefix)) {
            shift |= state;
            rest.erase(0, std::string_view(prefix).size());
        }
    // Letters are sent as their upper-case code, so "a" and "A" name the same key and Shift is
    // held only if "shift+" says so.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        return std::pair{static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(rest[0]))), shift};
    for (const auto& [name, key] : names)
        if (rest == name)
            return std::pair{key, shift};
    // A lone "f" was already taken as a letter. "f5" gives VK_F1 + 4; "f0" and "f13" name no key.
    if (rest.size() >= 2 && rest[0] == 'f')
        if (const std::optional<int32_t> n = platform::TryStrToInt(rest.substr(1)); n && *n >= 1 && *n <= 12)
            return std::pair{static_cast<uint16_t>(platform::VK_F1 + *n - 1), shift};
    return std::nullopt;
}

std::optional<int32_t> BoxAnswer(const std::string& Word)
{
    static constexpr std::pair<const char*, int32_t> answers[] = {
        {"yes", platform::IDYES}, {"no", platform::IDNO}, {"cancel", platform::IDCANCEL}, {"ok", platform::IDOK}};
    for (const auto& [name, id] : answers)
        if (Word == name)
            return id;
    return std::nullopt;
}

std::string BoxAnswerName(int32_t Id)
{
    switch (Id) {
    case platform::IDYES: return "yes";
    case platform::IDNO: return "no";
    case platform::IDOK: return "ok";
    default: return "cancel";
    }
}

} // namespace

TLineDriver::TLineDriver(platform::TCustomForm& AForm) : Form(AForm)
{
    platform::THeadlessBackend* headless = Headless();
    if (!headless)
        return;
    // Both handlers capture this, so they must not outlive the driver; the destructor removes
    // them.
    headless->OnMessageBox = [this](const std::string& Text, const std::string& Caption, uint32_t) {
        int32_t answer = platform::IDCANCEL;
        if (!BoxAnswers.empty()) {
            answer = BoxAnswers.front();
            BoxAnswers.pop_front();
        }
        Print("box " + Caption + ": " + OneLine(Text) + " -> " + BoxAnswerName(answer));
        return answer;
    };
    headless->OnFileDialog = [this](const platform::TFileDialogOptions& Options) {
        // Empty means cancelled, whether "cancel" was queued or the queue had run out.
        std::optional<std::string> answer;
        if (!FileAnswers.empty()) {
            answer = FileAnswers.front();
            FileAnswers.pop_front();
        }
        Print("dialog " + Options.Title + " -> " + answer.value_or("cancel"));
        return answer;
    };
}

TLineDriver::~TLineDriver()
{
    if (platform::THeadlessBackend* headless = Headless()) {
        headless->OnMessageBox = nullptr;
        headless->OnFileDialog = nullptr;
    }
}

void TLineDriver::Print(const std::string& Line)
{
    std::printf("%s\n", Line.c_str());
    std::fflush(stdout);
}

platform::TCustomForm& TLineDriver::ActiveForm() const
{
    platform::TCustomForm* active = platform::Screen->GetActiveForm();
    return active ? *active : Form;
}

void TLineDriver::Run(const std::string& Line)
{
    std::istringstream words(Line);
    std::string command;
    words >> command;
    if (command.empty())
        return;
    // An editor's command can take the place of a built-in one of the same name. Words that
    // OnCommand reads before answering false are gone from the stream for the code below.
    if (OnCommand && OnCommand(command, words))
        return;
    if (command == "key" || command == "post") {
        std::string keyName;
        words >> keyName;
        const auto key = ParseKey(keyName);
        if (!key)
            return Print("error: no key " + keyName);
        platform::TInputEvent down;
        down.Kind = platform::ikKeyDown;
        down.Window = ActiveForm().GetHandle();
        down.Key = key->first;
        down.Shift = key->second;
        // The release copies the window handle of the press, so it goes to the same window even if
        // the press changes which form is active.
        platform::TInputEvent up = down;
        up.Kind = platform::ikKeyUp;
        if (command == "key") {
            platform::DispatchInput(down);
            platform::DispatchInput(up);
            // Messages are processed before the reply is printed, so the lines of boxes this key
            // raises come ahead of "key".
            platform::Application->ProcessMessages();
            Print("key " + keyName);
        } else if (platform::THeadlessBackend* headless = Headless()) {
            headless->Inject(down);
            headless->Inject(up);
            Print("posted " + keyName);
        } else {
            Print("error: post needs the headless backend");
        }
    } else if (command == "type") {
        std::string text;
        // Leading blanks are skipped and the rest of the line is taken with its inner spaces, so
        // the typed text cannot begin with a space.
        std::getline(words >> std::ws, text);
        platform::TInputScript typing(ActiveForm());
        for (size_t i = 0; i < text.size(); ++i) {
            // A backslash followed by b counts as one backspace, and the index then skips the
            // second character. A backslash at the end of the text is typed as it is.
            const bool backspace = text.compare(i, 2, "\\b") == 0;
            typing.Type(backspace ? '\b' : text[i]);
            i += backspace ? 1 : 0;
        }
        Print("typed");
    } else if (command == "answer") {
        std::string kind, value;
        words >> kind;
        // The value is the rest of the line, so a file path may contain spaces. A box word
        // BoxAnswer does not know falls through to the error and queues nothing.
        std::getline(words >> std::ws, value);
        if (kind == "box" && BoxAnswer(value))
            BoxAnswers.push_back(*BoxAnswer(value));
        else if (kind == "file" && !value.empty())
            FileAnswers.push_back(value == "cancel" ? std::nullopt : std::optional<std::string>(value));
        else
            return Print("error: no answer " + kind + " " + value);
        Print("answer");
    } else if (command == "caption") {
        Print("caption " + Form.GetCaption());
    } else if (command == "shot") {
        std::string file;
        words >> file;
        // Pending messages are handled first, so that the picture shows their effects. The file
        // name is a single word and ends at the first space.
        platform::Application->ProcessMessages();
        platform::SaveSurfaceToPng(ActiveForm().GetSurface(), file);
        Print("shot " + file);
    } else if (command == "quit") {
        platform::Application->Terminate();
    } else {
        Print("error: no command " + command);
    }
}

} // namespace examples_shared
