// Arbitrary bytes as a saved column layout, loaded into a grid's columns and into columns of no
// grid. A stream is either refused with EComponentStreamError, leaving the columns (and the
// grid's column count) exactly as they were, or taken, replacing them; what was taken saves to a
// stream that loads and saves again to the same bytes.
#include <corvane/Impstringgrid.h>
#include <platform/base/ComponentStream.h>
#include <platform/base/Stream.h>

#include "ComponentStreamInput.h"

#include <cstdlib>
#include <vector>

using namespace corvane;
using namespace platform;

namespace {

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

std::vector<uint8_t> Save(TImpGridColumns& Columns)
{
    TMemoryStream s;
    Columns.SaveToStream(s);
    return s.GetBytes();
}

bool Load(TImpGridColumns& Columns, const std::vector<uint8_t>& Bytes)
{
    TMemoryStream s;
    s.Write(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    s.SetPosition(0);
    try {
        Columns.LoadFromStream(s);
        return true;
    } catch (const EComponentStreamError&) {
        return false;
    }
}

void Exercise(TImpGridColumns& Columns, const std::vector<uint8_t>& Input)
{
    const std::vector<uint8_t> before = Save(Columns);
    TImpStringgrid* grid = Columns.GetGrid();
    const int32_t colCount = grid ? grid->GetColCount() : 0;
    if (!Load(Columns, Input)) {
        Check(Save(Columns) == before);
        Check(!grid || grid->GetColCount() == colCount);
        return;
    }
    Check(!grid || (grid->GetColCount() == Columns.GetCount() && Columns.GetCount() >= 1));
    const std::vector<uint8_t> taken = Save(Columns);
    TImpGridColumns again(grid, TImpColumn::ClassInfo);
    Check(Load(again, taken));
    Check(Save(again) == taken);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> input = fuzz_inputs::ComponentStreamOf(data, size);
    TImpStringgrid grid(nullptr);
    grid.GetColumns()->GeTImpColumn(1)->SetColor(clRed); // something to keep or replace
    Exercise(*grid.GetColumns(), input);
    TImpGridColumns loose(nullptr, TImpColumn::ClassInfo);
    loose.Add()->SetWidth(10);
    Exercise(loose, input);
    return 0;
}
