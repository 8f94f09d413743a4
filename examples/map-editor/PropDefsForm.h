// Map, Property definitions...: the map's properties in a column grid, one row each: the name,
// the kind (a number from 0 to its largest value, or a flag, 0 or 1), the largest value and the
// colour its name shows in on the property strip. A row whose name is cleared deletes its
// property; Tab in the last cell adds a row; Ctrl+Enter (or OK) applies.
//
// The map document keeps two host values per definition; the map editor gives them this meaning:
//   Attr   bits 0-3 the kind (TPropKind), bits 4-7 the colour (PropColors, 0 the default)
//   Extra  the largest value of a number, 1 to 65535 (anything else reads as 65535); 1 for a flag
#pragma once

#include <examples/shared/DialogForm.h>

#include <pixlark/gbconst.h>
#include <platform/graphics/Color.h>

#include <array>
#include <cstdint>
#include <vector>

namespace corvane {
class TImpStringgrid;
}

namespace map_editor {

enum TPropKind : uint8_t { pkNumber, pkFlag };

struct TPropColor {
    const char* Name;
    platform::TColor Color;
};
// The colours a property's name can show in; entry 0 is the strip's own text colour.
inline constexpr std::array<TPropColor, 8> PropColors{{{"Default", platform::clWindowText},
                                                       {"Red", platform::RGB(200, 0, 0)},
                                                       {"Green", platform::RGB(0, 130, 0)},
                                                       {"Blue", platform::RGB(0, 0, 210)},
                                                       {"Orange", platform::RGB(220, 110, 0)},
                                                       {"Purple", platform::RGB(130, 0, 160)},
                                                       {"Teal", platform::RGB(0, 128, 128)},
                                                       {"Grey", platform::RGB(110, 110, 110)}}};

TPropKind KindOf(const pixlark::TGBPropDef& Def);
uint16_t LargestOf(const pixlark::TGBPropDef& Def);
platform::TColor ColorOf(const pixlark::TGBPropDef& Def);
// A definition named Name of that kind, largest value (ignored for a flag) and colour index.
pixlark::TGBPropDef MakePropDef(const std::string& Name, TPropKind Kind, uint16_t Largest, uint8_t Color);

// One property as the form leaves it.
struct TPropRow {
    int32_t From; // the index of the definition it was, -1 for a new one
    pixlark::TGBPropDef Def;
};

class TPropDefsForm : public examples_shared::TDialogForm {
public:
    TPropDefsForm(platform::TComponent* AOwner, const pixlark::TGBMapType& Map);

    // The properties in their new order; valid after ShowModal returned mrOk.
    const std::vector<TPropRow>& GetRows() const { return Rows; }
    corvane::TImpStringgrid& GetGrid() { return *Grid; }

    static constexpr int32_t NameCol = 0, KindCol = 1, LargestCol = 2, ColorCol = 3;

protected:
    std::string Accept() override;

private:
    void SetUpColumns();
    void FillRow(int32_t Row, const pixlark::TGBPropDef& Def);

    corvane::TImpStringgrid* Grid;
    std::vector<int32_t> Origins; // per grid row below the titles: the definition it showed, or -1
    std::vector<TPropRow> Rows;
};

} // namespace map_editor
