// TGBPropEdit: one row of the map editor's property panel: the name of one property definition
// of a map on the left and a small edit box for a value on the right. The host reads and writes
// the value through the box itself; the strip labels it and lays the two out. A name with "&x"
// makes Alt+x focus the box.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/ui/CustomControl.h>

#include <cstdint>

namespace platform {
class TEdit;
class TLabel;
} // namespace platform

namespace pixlark {

// Layout for a total width T: the label from x = 0 (top 3), T - 53 wide; the box at x = T - 38
// (top 0), 38 x 19, so 15 pixels separate the label's end from the box.
class TGBPropEdit : public platform::TCustomControl {
public:
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    static constexpr int32_t EditWidth = 38;
    static constexpr int32_t EditHeight = 19;
    static constexpr int32_t Gap = 15; // between the label's end and the box
    static constexpr int32_t LoadedHeight = 30;

    explicit TGBPropEdit(platform::TComponent* AOwner);
    ~TGBPropEdit() override;

    // After the stored properties are read: the strip is LoadedHeight high.
    void Loaded() override;

    // The map whose definitions are named (not owned; nullptr for none); setting it re-reads the
    // name. It must stay alive while assigned.
    TGBMapType* GetMapData() const { return FMapData; }
    void SetMapData(TGBMapType* Value);
    // Shows the name of definition PropIndex of the map. Without a map, or with PropIndex not
    // a definition of it, caption and MinWidth stay as they were.
    void RefreshProperty();

    int32_t GetTotalWidth() const { return TotalWidth; }
    // The strip's width as last set here; lays the label and the box out for it.
    void SetTotalWidth(int32_t T);
    // The narrowest total width that shows the whole name: its width in the strip's font +
    // Gap + EditWidth; 0 until a name is shown.
    int32_t GetMinWidth() const { return MinWidth; }

    // The parts, owned by the strip: the host reads and writes the value through the box.
    platform::TLabel& GetLabel() { return *FLabel; }
    platform::TEdit& GetEdit() { return *FEdit; }

private:
    platform::TLabel* FLabel;
    platform::TEdit* FEdit;
    TGBMapType* FMapData = nullptr;

public:
    int32_t PropIndex = 0; // the definition shown; set by the host, then SetMapData or RefreshProperty

private:
    int32_t TotalWidth = 0;
    int32_t MinWidth = 0;
};

} // namespace pixlark
