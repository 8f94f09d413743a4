/*
 * Runs text commands against a live map form and prints what each one found or did. A line goes
 * from the public Run to the shared driver, which hands commands back through OnCommand to the
 * private Run. Commands that act send pointer and key input to the form's controls through an
 * input script, so they take the same route as a person's edits. Commands that ask read the map,
 * the form or its views directly.
 */
#include <examples/map-editor/LineCommands.h>

#include <examples/map-editor/MapForm.h>
#include <examples/map-editor/PropDefsForm.h>
#include <examples/map-editor/Session.h>

#include <pixlark/GBPropEdit.h>
#include <pixlark/MapGrid.h>
#include <pixlark/gbtlst.h>
#include <platform/ui/Edit.h>
#include <platform/ui/InputScript.h>
#include <platform/ui/Messages.h>

#include <sstream>
#include <utility>

namespace map_editor {

namespace {

using examples_shared::TLineDriver;

void Print(const std::string& Line) { TLineDriver::Print(Line); }

// Prints one line for a cell, or an error for a cell outside the map. The bounds are checked first
// because both the cell array and the property values are read by the same index.
void PrintCell(TMapForm& Form, int32_t c, int32_t r)
{
    const pixlark::TGBMapType& map = Form.GetMap();
    if (c < 0 || r < 0 || c >= map.Width || r >= map.Height) {
        Print("error: no cell (" + std::to_string(c) + ", " + std::to_string(r) + ") in the " +
              std::to_string(map.Width) + " x " + std::to_string(map.Height) + " map");
        return;
    }
    // Cells lie row by row: in a map 20 wide, cell (3, 4) is at 4 * 20 + 3 = 83.
    const int32_t index = r * map.Width + c;
    const pixlark::TGBMapCell& cell = map.Cells[index];
    const platform::TRect place = Form.CellRect(c, r);
    std::string line = "cell " + std::to_string(c) + " " + std::to_string(r);
    // In the window's pixels, as a shot holds them: from above the menu bar.
    const platform::TPoint screen = Form.GetGrid().ClientToScreen(place.TopLeft());
    // ClientToScreen gives screen pixels, and taking off the form's own left and top turns them
    // into window pixels.
    for (int32_t v : {screen.X - Form.GetLeft(), screen.Y - Form.GetTop(), place.Width(), place.Height(),
                      int32_t{cell.Tile}, int32_t{cell.Flags}, int32_t{cell.Palette}})
        line += " " + std::to_string(v);
    for (int32_t p = 0; p < map.PropCount; ++p)
        line += " " + std::to_string(map.GetPropData(p)[index]);
    Print(line);
}

// Prints name, kind, largest value and colour of each property, joined by slashes, all on one
// line.
void PrintDefs(TMapForm& Form)
{
    static constexpr const char* kinds[] = {"number", "flag"};
    const pixlark::TGBMapType& map = Form.GetMap();
    std::string line = "defs";
    for (int32_t p = 0; p < map.PropCount; ++p) {
        const pixlark::TGBPropDef& def = map.PropDefs[p];
        // The bits of Attr from the fifth up choose the colour, so 0x20 gives entry 2. The
        // remainder keeps the index inside PropColors whatever Attr holds.
        line += " " + def.Name.Str() + "/" + kinds[KindOf(def)] + "/" + std::to_string(LargestOf(def)) + "/" +
                PropColors[(def.Attr >> 4) % PropColors.size()].Name;
    }
    Print(line);
}

} // namespace

TLineCommands::TLineCommands(TMapForm& AForm) : Form(AForm), Driver(AForm)
{
    // The handler keeps this, so the object must stay at its address while the driver can call it;
    // the class cannot be copied for that reason.
    Driver.OnCommand = [this](const std::string& Command, std::istringstream& Words) { return Run(Command, Words); };
    Form.OnDialogShown = [](const std::string& Caption) { Print("shown " + Caption); };
}

// The form can outlive this object, so its hook is emptied here and later dialogs are no longer
// reported.
TLineCommands::~TLineCommands() { Form.OnDialogShown = nullptr; }

void TLineCommands::Run(const std::string& Line) { Driver.Run(Line); }

// Returns false only for a command it does not know. A known command with a bad argument prints an
// error and still returns true, since it has been answered.
bool TLineCommands::Run(const std::string& command, std::istringstream& words)
{
    platform::TInputScript script(Form);
    const auto cellPoint = [&](int32_t c, int32_t r) { return Form.CellCentre(c, r); };
    // Arguments start at -1, so a missing word leaves a value that the range checks refuse: "cell"
    // alone reports no cell (-1, -1).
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
        if (p < 0 || p >= map.PropCount) {
            Print("error: no property " + std::to_string(p));
            return true;
        }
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
        // Skipping the blanks before the text and then reading the rest of the line keeps spaces
        // inside the value.
        std::getline(words >> std::ws, text);
        if (p < 0 || p >= Form.GetMap().PropCount) {
            Print("error: no property " + std::to_string(p));
            return true;
        }
        platform::TEdit& edit = Form.GetStrip(p).GetEdit();
        script.Click(edit, {edit.GetWidth() / 2, edit.GetHeight() / 2});
        script.Key(platform::VK_END);
        // The caret stands at the end after VK_END, so one backspace for each character empties
        // the box. The length is taken once, before the first backspace changes it.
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
    } else if (command == "session") {
        RunScriptedSession(Form);
        Print("session done");
    } else {
        return false;
    }
    return true;
}

} // namespace map_editor
