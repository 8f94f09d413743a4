/*
 * Translates between packed property definitions and the text a user edits in a four-column grid.
 * The constructor sets up the columns, writes a row per definition of the map and remembers in
 * Origins where each came from. Accept reads the text back, checks it row by row and builds new
 * definitions through MakePropDef, stopping at the first problem. The map itself is only read; the
 * result is left in Rows, where From ties a row to its old definition.
 */
#include <examples/map-editor/PropDefsForm.h>

#include <corvane/Impstringgrid.h>
#include <platform/base/StrUtils.h>
#include <platform/ui/Label.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace map_editor {

namespace {

// Indexed by TPropKind, so the order has to follow that enum.
constexpr const char* KindNames[] = {"Number", "Flag"};
constexpr int32_t MostValue = 0xFFFF;
// Accept's message spells this limit out as 20, so the two change together.
constexpr size_t MostNameLength = 20;

std::string RowProblem(int32_t Row, const std::string& What) { return "Row " + std::to_string(Row) + ": " + What; }

} // namespace

// Any low nibble other than pkFlag reads as a number, so the result can index KindNames.
TPropKind KindOf(const pixlark::TGBPropDef& Def) { return (Def.Attr & 0x0F) == pkFlag ? pkFlag : pkNumber; }

uint16_t LargestOf(const pixlark::TGBPropDef& Def)
{
    if (KindOf(Def) == pkFlag)
        return 1;
    return Def.Extra >= 1 && Def.Extra <= MostValue ? static_cast<uint16_t>(Def.Extra) : MostValue;
}

platform::TColor ColorOf(const pixlark::TGBPropDef& Def)
{
    // The nibble reaches 15 but there are 8 colours; the remainder keeps the index in range, so
    // Attr 0x90 gives 9 % 8 = 1, Red.
    return PropColors[(Def.Attr >> 4) % PropColors.size()].Color;
}

pixlark::TGBPropDef MakePropDef(const std::string& Name, TPropKind Kind, uint16_t Largest, uint8_t Color)
{
    pixlark::TGBPropDef def{};
    def.Name.Assign(Name);
    // A flag with colour 3 packs to 1 | 3 << 4 = 0x31, which KindOf and ColorOf read back as a
    // flag in Blue.
    def.Attr = static_cast<uint8_t>(Kind | (Color % PropColors.size()) << 4);
    // A number's Largest of 0 is raised to 1, as LargestOf would read a 0 back as 65535.
    def.Extra = Kind == pkFlag ? 1 : std::max<int32_t>(Largest, 1);
    return def;
}

TPropDefsForm::TPropDefsForm(platform::TComponent* AOwner, const pixlark::TGBMapType& Map)
    : TDialogForm(AOwner, "Property definitions", 400), Grid(new corvane::TImpStringgrid(this))
{
    Grid->SetColCount(4);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(1);
    Grid->SetRowCount(std::max(Map.PropCount + 2, 2)); // a blank row to add one
    Grid->SetOptions(Grid->GetOptions() | platform::goEditing | platform::goTabs);
    SetUpColumns();
    for (int32_t p = 0; p < Map.PropCount; ++p) {
        // Row 0 holds the titles, so definition p sits in row p + 1; Accept undoes the shift with
        // r - 1 when it looks in Origins.
        FillRow(p + 1, Map.PropDefs[p]);
        Origins.push_back(p);
    }
    AddRow("", *Grid, 220);
    auto* hint = new platform::TLabel(this);
    hint->SetAutoSize(false);
    hint->SetCaption("Clear a name to delete it; Tab in the last cell adds a row; Ctrl+Enter applies.");
    AddRow("", *hint);
    Grid->SetCol(NameCol);
    Grid->SetRow(1);
    SetActiveControl(Grid);
}

void TPropDefsForm::SetUpColumns()
{
    struct TColumnSetUp {
        const char* Title;
        int32_t Width;
    };
    static constexpr TColumnSetUp setUp[] = {{"Name", 150}, {"Kind", 80}, {"Largest", 70}, {"Colour", 80}};
    for (int32_t c = 0; c < 4; ++c) {
        corvane::TImpColumn& column = *Grid->GetColumns()->GeTImpColumn(c);
        column.GetTitle().SetCaption(setUp[c].Title);
        column.SetWidth(setUp[c].Width);
        Grid->SetColWidths(c, setUp[c].Width);
    }
    // Accept matches the cell's text, not a list index, so the names offered here must be ones it
    // recognises.
    const auto pickList = [&](int32_t Col, const std::vector<const char*>& Names) {
        corvane::TImpColumn& column = *Grid->GetColumns()->GeTImpColumn(Col);
        column.SetButtonStyle(corvane::cbsPicklist);
        for (const char* name : Names)
            column.GetPickList()->Add(name);
    };
    pickList(KindCol, {std::begin(KindNames), std::end(KindNames)});
    std::vector<const char*> colors;
    for (const TPropColor& c : PropColors)
        colors.push_back(c.Name);
    pickList(ColorCol, colors);
}

void TPropDefsForm::FillRow(int32_t Row, const pixlark::TGBPropDef& Def)
{
    Grid->SetCell(NameCol, Row, Def.Name.Str());
    Grid->SetCell(KindCol, Row, KindNames[KindOf(Def)]);
    // A number whose Extra is out of range shows as 65535, and accepting the form stores that
    // value.
    Grid->SetCell(LargestCol, Row, std::to_string(LargestOf(Def)));
    Grid->SetCell(ColorCol, Row, PropColors[(Def.Attr >> 4) % PropColors.size()].Name);
}

std::string TPropDefsForm::Accept()
{
    std::vector<TPropRow> rows;
    for (int32_t r = 1; r < Grid->GetRowCount(); ++r) {
        const std::string name = platform::Trim(Grid->GetCell(NameCol, r));
        if (name.empty())
            continue; // a cleared name deletes the property; a blank row adds none
        if (name.size() > MostNameLength)
            return RowProblem(r, "a name has at most 20 characters");
        const std::string kindText = platform::Trim(Grid->GetCell(KindCol, r));
        // Empty or unknown text falls to pkNumber here; the next check lets the empty cell through
        // and rejects the rest.
        const TPropKind kind = platform::SameText(kindText, KindNames[pkFlag]) ? pkFlag : pkNumber;
        if (!kindText.empty() && kind == pkNumber && !platform::SameText(kindText, KindNames[pkNumber]))
            return RowProblem(r, "the kind is Number or Flag");
        const std::string largestText = platform::Trim(Grid->GetCell(LargestCol, r));
        // An empty cell becomes 65535, while text that does not parse leaves no value. The range
        // check below applies to numbers only, so a flag passes whatever this cell says.
        const std::optional<int32_t> largest =
            largestText.empty() ? std::optional<int32_t>(MostValue) : platform::TryStrToInt(largestText);
        if (kind == pkNumber && (!largest || *largest < 1 || *largest > MostValue))
            return RowProblem(r, "the largest value is a number from 1 to 65535");
        const std::string colorText = platform::Trim(Grid->GetCell(ColorCol, r));
        const auto color = std::find_if(PropColors.begin(), PropColors.end(),
                                        [&](const TPropColor& c) { return platform::SameText(c.Name, colorText); });
        if (!colorText.empty() && color == PropColors.end())
            return RowProblem(r, "no colour is called " + colorText);
        const auto colorIndex = static_cast<uint8_t>(color == PropColors.end() ? 0 : color - PropColors.begin());
        // Rows past those filled at the start have no entry in Origins and get -1: with 2
        // properties, grid row 3 gives origin 2, one past the end.
        const size_t origin = static_cast<size_t>(r - 1);
        rows.push_back({origin < Origins.size() ? Origins[origin] : -1,
                        MakePropDef(name, kind, static_cast<uint16_t>(largest.value_or(1)), colorIndex)});
    }
    // Counted after the loop, because rows without a name take no place in the map.
    if (rows.size() > static_cast<size_t>(pixlark::TGBMapType::MaxPropDefs))
        return "A map has at most " + std::to_string(pixlark::TGBMapType::MaxPropDefs) + " properties.";
    // Replaced only once the whole grid has passed, so a refused attempt leaves Rows as it was.
    Rows = std::move(rows);
    return "";
}

} // namespace map_editor
