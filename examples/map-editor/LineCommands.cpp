#include <examples/map-editor/LineCommands.h>

#include <examples/map-editor/MapForm.h>
#include <examples/map-editor/PropDefsForm.h>
#include <examples/map-editor/Session.h>

#include <pixlark/GBPropEdit.h>
#include <pixlark/MapGrid.h>
#include <pixlark/gbtlst.h>
#include <platform/base/StrUtils.h>
#include <platform/graphics/Png.h>
#include <platform/ui/Application.h>
#include <platform/ui/Edit.h>
#include <platform/ui/HeadlessBackend.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Messages.h>
#include <platform/ui/Screen.h>

#include <cstdio>
#include <sstream>
#include <utility>

namespace map_editor {

namespace {

platform::THeadlessBackend* Headless()
{
    return dynamic_cast<platform::THeadlessBackend*>(&platform::Application->GetBackend());
}

platform::TCustomForm& ActiveForm(TMapForm& Form)
{
    platform::TCustomForm* active = platform::Screen->GetActiveForm();
    return active ? *active : Form;
}

void Print(const std::string& Line)
{
    std::printf("%s\n", Line.c_str());
    std::fflush(stdout);
}

std::string OneLine(std::string Text)
{
    for (char& c : Text)
        if (c == '\n')
            c = ' ';
    return Text;
}

// "ctrl+shift+s" as a key and the modifiers held; nothing for a spec that names no key.
std::optional<std::pair<uint16_t, platform::TShiftState>> ParseKey(const std::string& Spec)
{
    static constexpr std::pair<const char*, uint16_t> names[] = {
        {"up", platform::VK_UP},       {"down", platform::VK_DOWN},     {"left", platform::VK_LEFT},
        {"right", platform::VK_RIGHT}, {"return", platform::VK_RETURN}, {"escape", platform::VK_ESCAPE},
        {"tab", platform::VK_TAB},     {"delete", platform::VK_DELETE}, {"back", platform::VK_BACK},
        {"home", platform::VK_HOME},   {"end", platform::VK_END},
    };
    std::string rest = platform::LowerCase(Spec);
    platform::TShiftState shift = 0;
    for (const auto& [prefix, state] : {std::pair{"ctrl+", platform::ssCtrl}, std::pair{"shift+", platform::ssShift},
                                        std::pair{"alt+", platform::ssAlt}})
        if (rest.size() > std::string_view(prefix).size() && rest.starts_with(prefix)) {
            shift |= state;
            rest.erase(0, std::string_view(prefix).size());
        }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
        return std::pair{static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(rest[0]))), shift};
    for (const auto& [name, key] : names)
        if (rest == name)
            return std::pair{key, shift};
    if (rest.size() >= 2 && rest[0] == 'f')
        if (const std::optional<int32_t> n = platform::TryStrToInt(rest.substr(1)); n && *n >= 1 && *n <= 12)
            return std::pair{static_cast<uint16_t>(platform::VK_F1 + *n - 1), shift};
    return std::nullopt;
}

// Down and up of the key, for the active window.
std::pair<platform::TInputEvent, platform::TInputEvent> KeyEvents(TMapForm& Form, uint16_t Key,
                                                                  platform::TShiftState Shift)
{
    platform::TInputEvent down;
    down.Kind = platform::ikKeyDown;
    down.Window = ActiveForm(Form).GetHandle();
    down.Key = Key;
    down.Shift = Shift;
    platform::TInputEvent up = down;
    up.Kind = platform::ikKeyUp;
    return {down, up};
}

void PrintCell(TMapForm& Form, int32_t c, int32_t r)
{
    const pixlark::TGBMapType& map = Form.GetMap();
    if (c < 0 || r < 0 || c >= map.Width || r >= map.Height) {
        Print("error: no cell (" + std::to_string(c) + ", " + std::to_string(r) + ") in the " +
              std::to_string(map.Width) + " x " + std::to_string(map.Height) + " map");
        return;
    }
    const int32_t index = r * map.Width + c;
    const pixlark::TGBMapCell& cell = map.Cells[index];
    const platform::TRect place = Form.CellRect(c, r);
    std::string line = "cell " + std::to_string(c) + " " + std::to_string(r);
    // In the window's pixels, as a shot holds them: from above the menu bar.
    const platform::TPoint screen = Form.GetGrid().ClientToScreen(place.TopLeft());
    for (int32_t v : {screen.X - Form.GetLeft(), screen.Y - Form.GetTop(), place.Width(), place.Height(),
                      int32_t{cell.Tile}, int32_t{cell.Flags}, int32_t{cell.Palette}})
        line += " " + std::to_string(v);
    for (int32_t p = 0; p < map.PropCount; ++p)
        line += " " + std::to_string(map.GetPropData(p)[index]);
    Print(line);
}

void PrintDefs(TMapForm& Form)
{
    static constexpr const char* kinds[] = {"number", "flag"};
    const pixlark::TGBMapType& map = Form.GetMap();
    std::string line = "defs";
    for (int32_t p = 0; p < map.PropCount; ++p) {
        const pixlark::TGBPropDef& def = map.PropDefs[p];
        line += " " + def.Name.Str() + "/" + kinds[KindOf(def)] + "/" + std::to_string(LargestOf(def)) + "/" +
                PropColors[(def.Attr >> 4) % PropColors.size()].Name;
    }
    Print(line);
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

TLineCommands::TLineCommands(TMapForm& AForm) : Form(AForm)
{
    platform::THeadlessBackend* headless = Headless();
    if (!headless)
        return;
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
        std::optional<std::string> answer;
        if (!FileAnswers.empty()) {
            answer = FileAnswers.front();
            FileAnswers.pop_front();
        }
        Print("dialog " + Options.Title + " -> " + answer.value_or("cancel"));
        return answer;
    };
    Form.OnDialogShown = [](const std::string& Caption) { Print("shown " + Caption); };
}

TLineCommands::~TLineCommands()
{
    Form.OnDialogShown = nullptr;
    if (platform::THeadlessBackend* headless = Headless()) {
        headless->OnMessageBox = nullptr;
        headless->OnFileDialog = nullptr;
    }
}

void TLineCommands::Run(const std::string& Line)
{
    std::istringstream words(Line);
    std::string command;
    words >> command;
    platform::TInputScript script(Form);
    const auto cellPoint = [&](int32_t c, int32_t r) { return Form.CellCentre(c, r); };
    int32_t c = -1, r = -1;
    if (command == "cell") {
        words >> c >> r;
        PrintCell(Form, c, r);
    } else if (command == "map") {
        const pixlark::TGBMapType& map = Form.GetMap();
        const std::string& file = Form.GetFile().GetFileName();
        Print("map " + std::to_string(map.Width) + " " + std::to_string(map.Height) + " " +
              std::to_string(map.PropCount) + (Form.IsModified() ? " modified " : " saved ") +
              (file.empty() ? std::string("-") : file));
    } else if (command == "defs") {
        PrintDefs(Form);
    } else if (command == "inits") {
        int32_t p = -1;
        words >> p;
        const pixlark::TGBMapType& map = Form.GetMap();
        if (p < 0 || p >= map.PropCount)
            return Print("error: no property " + std::to_string(p));
        std::string line = "inits";
        for (int32_t t = 0; t < map.TileCount; ++t)
            line += " " + std::to_string(map.GetPropInitVal(p)[t]);
        Print(line);
    } else if (command == "where") {
        const platform::TPoint at = Form.GetGrid().ClientToScreen(Form.CellRect(0, 0).TopLeft());
        const platform::TPoint tile = Form.GetList().ClientToScreen(TileRow(Form, 1));
        Print("where " + std::to_string(at.X) + " " + std::to_string(at.Y) + " " + std::to_string(tile.X) + " " +
              std::to_string(tile.Y));
    } else if (command == "status") {
        Print("status " + Form.GetStatusText());
    } else if (command == "caption") {
        Print("caption " + Form.GetText());
    } else if (command == "key" || command == "post") {
        std::string spec;
        words >> spec;
        const auto key = ParseKey(spec);
        if (!key) {
            Print("error: no key " + spec);
        } else if (const auto [down, up] = KeyEvents(Form, key->first, key->second); command == "key") {
            platform::DispatchInput(down);
            platform::DispatchInput(up);
            platform::Application->ProcessMessages();
            Print("key " + spec);
        } else {
            Headless()->Inject(down);
            Headless()->Inject(up);
            Print("posted " + spec);
        }
    } else if (command == "type") {
        std::string text;
        std::getline(words >> std::ws, text);
        platform::TInputScript typing(ActiveForm(Form));
        for (size_t i = 0; i < text.size(); ++i) {
            const bool backspace = text.compare(i, 2, "\\b") == 0;
            typing.Type(backspace ? '\b' : text[i]);
            i += backspace ? 1 : 0;
        }
        Print("typed");
    } else if (command == "point" || command == "click") {
        std::string button;
        words >> c >> r >> button;
        if (command == "point")
            script.MouseMove(Form.GetGrid(), cellPoint(c, r));
        else
            script.Click(Form.GetGrid(), cellPoint(c, r), button == "right" ? platform::mbRight : platform::mbLeft);
        Print(command);
    } else if (command == "drag") {
        int32_t c2 = -1, r2 = -1;
        words >> c >> r >> c2 >> r2;
        script.Drag(Form.GetGrid(), cellPoint(c, r), cellPoint(c2, r2), 4);
        Print("drag");
    } else if (command == "value") {
        int32_t p = -1;
        std::string text;
        words >> p;
        std::getline(words >> std::ws, text);
        if (p < 0 || p >= Form.GetMap().PropCount)
            return Print("error: no property " + std::to_string(p));
        platform::TEdit& edit = Form.GetStrip(p).GetEdit();
        script.Click(edit, {edit.GetWidth() / 2, edit.GetHeight() / 2});
        script.Key(platform::VK_END);
        for (size_t i = edit.GetText().size(); i > 0; --i)
            script.Type('\b');
        for (char ch : text)
            script.Type(ch);
        Print("value");
    } else if (command == "pick") {
        int32_t n = -1;
        words >> n;
        script.Click(Form.GetList(), TileRow(Form, n));
        Print("pick");
    } else if (command == "answer") {
        std::string kind, value;
        words >> kind;
        std::getline(words >> std::ws, value);
        if (kind == "box" && BoxAnswer(value))
            BoxAnswers.push_back(*BoxAnswer(value));
        else if (kind == "file" && !value.empty())
            FileAnswers.push_back(value == "cancel" ? std::nullopt : std::optional<std::string>(value));
        else
            return Print("error: no answer " + kind + " " + value);
        Print("answer");
    } else if (command == "session") {
        RunScriptedSession(Form);
        Print("session done");
    } else if (command == "shot") {
        std::string file;
        words >> file;
        platform::Application->ProcessMessages();
        platform::SaveSurfaceToPng(ActiveForm(Form).GetSurface(), file);
        Print("shot " + file);
    } else if (command == "quit") {
        platform::Application->Terminate();
    }
}

} // namespace map_editor
