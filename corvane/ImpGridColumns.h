// The column model of the column grid (part of the Impstringgrid unit): one TImpColumn per grid
// column with its TImpColumnTitle, held in the grid's TImpGridColumns. Every visual value follows
// the grid until it is assigned; the set of assigned values decides what a stream stores, what
// RestoreDefaults resets and what Assign copies. A collection travels as a component stream.
#pragma once

#include <platform/base/Collection.h>
#include <platform/base/Stream.h>
#include <platform/base/StringList.h>
#include <platform/graphics/Color.h>
#include <platform/graphics/GraphicsObjects.h>
#include <platform/ui/Control.h>
#include <platform/ui/WinControl.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace corvane {

class TImpColumn;
class TImpStringgrid;

enum TImpColumnValue : uint8_t {
    cvColor,
    cvWidth,
    cvFont,
    cvAlignment,
    cvReadOnly,
    cvTitleColor,
    cvTitleCaption,
    cvTitleAlignment,
    cvTitleFont,
    cvImeMode,
    cvImeName
};

// A set of TImpColumnValue in 16 bits, bit n standing for ordinal n.
class TImpColumnValues {
public:
    constexpr TImpColumnValues() = default;
    constexpr TImpColumnValues(std::initializer_list<TImpColumnValue> Values)
    {
        for (TImpColumnValue v : Values)
            Include(v);
    }
    constexpr bool Contains(TImpColumnValue Value) const { return Bits >> Value & 1; }
    constexpr void Include(TImpColumnValue Value) { Bits = static_cast<uint16_t>(Bits | 1u << Value); }
    constexpr void Exclude(TImpColumnValue Value) { Bits = static_cast<uint16_t>(Bits & ~(1u << Value)); }
    constexpr uint16_t GetBits() const { return Bits; }
    friend constexpr bool operator==(TImpColumnValues, TImpColumnValues) = default;

private:
    uint16_t Bits = 0;
};
static_assert(sizeof(TImpColumnValues) == 2);

enum TImpGridColumnsState : uint8_t { csDefault, csCustomized };
enum TImpColumnButtonStyle : uint8_t { cbsPicklist, cbsEllipsis, cbsDataList, cbsNone };

// The caption, colour, font and alignment of a column's fixed cells. Its assigned flags
// (cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont) live in the column's set.
class TImpColumnTitle : public platform::TPersistent {
public:
    static const platform::TClassInfo ClassInfo; // Alignment, Caption, Color, Font
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // A title of AColumn (which owns it): its font starts as a copy of the column's.
    explicit TImpColumnTitle(TImpColumn& AColumn);
    TImpColumnTitle(const TImpColumnTitle&) = delete;
    TImpColumnTitle& operator=(const TImpColumnTitle&) = delete;

    // From another title: the values assigned in the source's column, through this title's
    // writers. Other classes go to the platform's Assign (EConvertError).
    void Assign(const platform::TPersistent& Source) override;
    TPersistent* GetOwner() const override;
    TImpColumn& GetColumn() const { return Column; }

    // Readers give the assigned value, else the default, which is computed at every read.
    platform::TAlignment GetAlignment() const;
    // An unassigned caption reads empty; the grid then shows the cell's own text.
    std::string GetCaption() const;
    platform::TColor GetColor() const;
    // The title's font; unassigned, a copy of the column's font (colour included), refreshed here.
    platform::TFont& GetFont();

    // Writers of rule A: a new value, or the first write, assigns it and notifies the column's
    // collection; writing the assigned value again does nothing.
    void SetAlignment(platform::TAlignment Value);
    virtual void SetCaption(const std::string& Value);
    void SetColor(platform::TColor Value);
    // Copies Value into the title's font, which assigns it (cvTitleFont).
    void SetFont(const platform::TFont& Value);

    // Whether a stream stores the value: assigned, and different from its default now (the
    // caption: assigned and not empty; the font: assigned).
    bool IsAlignmentStored() const;
    bool IsCaptionStored() const;
    bool IsColorStored() const;
    bool IsFontStored() const;

    platform::TAlignment DefaultAlignment() const { return platform::taLeftJustify; }
    std::string DefaultCaption() const { return ""; }
    // The grid's FixedColor; clBtnFace without a grid.
    platform::TColor DefaultColor() const;
    // The column's font, as TImpColumn::GetFont reads it.
    platform::TFont& DefaultFont() const;

    // Takes the column's font again while the title's is not assigned.
    void RefreshDefaultFont();
    // Every value back to following its default: the four flags go, the caption empties.
    virtual void RestoreDefaults();

private:
    void FontChanged();

    TImpColumn& Column;
    std::string Caption;
    platform::TFont Font;
    platform::TColor Color = platform::clBtnFace;
    platform::TAlignment Alignment = platform::taLeftJustify;
};

// One column of the grid: the colour, font, alignment and read-only state of its cells, the
// button of the in-place editor over them, and the pick list that button drops down.
class TImpColumn : public platform::TCollectionItem {
public:
    // Alignment, ButtonStyle, Color, DropDownRows, Font, ImeMode, ImeName, PickList, ReadOnly,
    // Title, Width.
    static const platform::TClassInfo ClassInfo;
    const platform::TClassInfo& ClassType() const override { return ClassInfo; }

    // Joins ACollection (nullptr: none) as its last column, with nothing assigned: the font a
    // copy of the grid's, 7 drop-down rows, no button, the session's default input method.
    explicit TImpColumn(platform::TCollection* ACollection);
    ~TImpColumn() override;

    // From another column: RestoreDefaults, then each value assigned in the source through this
    // column's writer, the title, DropDownRows, ButtonStyle and the pick list (one update
    // bracket of the collection). Other classes go to the platform's Assign (EConvertError).
    void Assign(const platform::TPersistent& Source) override;

    // The grid of the collection the column is in; nullptr outside a grid's columns.
    TImpStringgrid* GetGrid() const;
    // What the column has assigned; the rest follows the defaults.
    TImpColumnValues GetAssignedValues() const { return Assigned; }

    // Readers give the assigned value, else the default, which is computed at every read.
    platform::TAlignment GetAlignment() const;
    platform::TColor GetColor() const;
    // The column's font. Unassigned, it is brought up to the default's face, size, pitch and
    // style here (a change of the default's colour alone is not taken). Changing the font
    // through this reference assigns it.
    platform::TFont& GetFont();
    platform::TImeMode GetImeMode() const;
    platform::TImeName GetImeName() const;
    bool GetReadOnly() const;
    int32_t GetWidth() const;
    // The pick list, made empty on first read; the column owns it.
    platform::TStrings* GetPickList();
    // The title, made by CreateTitle on first use; the column owns it.
    TImpColumnTitle& GetTitle();
    TImpColumnButtonStyle GetButtonStyle() const { return ButtonStyle; }

    // Writers of rule A: a new value, or the first write, assigns it and notifies the
    // collection; writing the assigned value again does nothing.
    virtual void SetAlignment(platform::TAlignment Value);
    void SetColor(platform::TColor Value);
    virtual void SetReadOnly(bool Value);
    // Writers of rule B: a value assigns when it differs from the default or was assigned
    // already (so writing the default leaves it following the grid); each write notifies.
    virtual void SetWidth(int32_t Value);
    virtual void SetImeMode(platform::TImeMode Value);
    virtual void SetImeName(const platform::TImeName& Value);
    // Copies Value into the column's font and assigns it.
    void SetFont(const platform::TFont& Value);
    // Notifies only when the style changes.
    void SetButtonStyle(TImpColumnButtonStyle Value);
    // nullptr frees the list (a later read makes an empty one); else copies Value's strings.
    void SetPickList(const platform::TStrings* Value);
    // Copies Value with TImpColumnTitle::Assign.
    void SetTitle(const TImpColumnTitle& Value);

    // Whether a stream stores the value: assigned, and different from its default now (the
    // font: assigned).
    bool IsAlignmentStored() const;
    bool IsColorStored() const;
    bool IsFontStored() const;
    bool IsImeModeStored() const;
    bool IsImeNameStored() const;
    bool IsReadOnlyStored() const;
    bool IsWidthStored() const;

    platform::TAlignment DefaultAlignment() const { return platform::taLeftJustify; }
    // The grid's Color; clWindow without a grid.
    platform::TColor DefaultColor() const;
    // The grid's font; the column's own without a grid.
    const platform::TFont& DefaultFont() const;
    // The grid's ImeMode and ImeName; the column's own without a grid.
    platform::TImeMode DefaultImeMode() const;
    platform::TImeName DefaultImeName() const;
    bool DefaultReadOnly() const { return false; }
    // The grid's DefaultColWidth; 64 without a grid.
    int32_t DefaultWidth() const;

    // Takes the default font again while the column's is not assigned.
    void RefreshDefaultFont();
    // Every value but DropDownRows back to following its default: the assigned set empties,
    // the title is restored, the pick list goes and the button style becomes cbsNone.
    virtual void RestoreDefaults();

    // Rows the drop-down shows at most before it scrolls.
    uint32_t DropDownRows = 7;

protected:
    // Makes the title; a derived column may make a derived title. Called on the title's first use.
    virtual TImpColumnTitle* CreateTitle();

private:
    friend class TImpColumnTitle;

    // The value of Field when Flag is assigned, else Default.
    template <class T>
    T Read(TImpColumnValue Flag, const T& Field, const T& Default) const
    {
        return Assigned.Contains(Flag) ? Field : Default;
    }
    template <class T>
    void WriteRuleA(TImpColumnValue Flag, T& Field, const T& Value)
    {
        if (Assigned.Contains(Flag) && Field == Value)
            return;
        Field = Value;
        Assigned.Include(Flag);
        Changed(false);
    }
    template <class T>
    void WriteRuleB(TImpColumnValue Flag, T& Field, const T& Value, const T& Default)
    {
        if (Assigned.Contains(Flag) || Value != Default) {
            Field = Value;
            Assigned.Include(Flag);
        }
        Changed(false);
    }
    template <class T>
    bool Stored(TImpColumnValue Flag, const T& Field, const T& Default) const
    {
        return Assigned.Contains(Flag) && Field != Default;
    }
    void FontChanged();
    // The font a stream reads into or writes; a stream that carries it assigns it.
    platform::TFont& StreamedFont();
    platform::TFont& StreamedTitleFont();

    platform::TColor Color = platform::clWindow;
    int32_t Width = 64;
    std::unique_ptr<TImpColumnTitle> Title;
    platform::TFont Font;
    platform::TImeMode ImeMode = platform::imDontCare;
    platform::TImeName ImeName;
    std::unique_ptr<platform::TStringList> PickList;
    TImpColumnButtonStyle ButtonStyle = cbsNone;
    platform::TAlignment Alignment = platform::taLeftJustify;
    bool ReadOnly = false;
    TImpColumnValues Assigned;
};

// The columns of a TImpStringgrid, which owns them. Column changes are not passed on: they show
// the next time the grid paints a cell or places its editor.
class TImpGridColumns : public platform::TCollection {
public:
    // Empty columns of AItemClass (TImpColumn or a class derived from it) for AGrid (may be
    // nullptr), which the collection does not own.
    TImpGridColumns(TImpStringgrid* AGrid, const platform::TClassInfo& AItemClass);

    TImpStringgrid* GetGrid() const { return Grid; }
    TPersistent* GetOwner() const override;

    // A new column at the end.
    TImpColumn* Add();
    // The column at Index 0..Count-1; EListError outside, changing nothing.
    TImpColumn* GeTImpColumn(int32_t Index) const;
    // Copies Value into the column at Index with TImpColumn::Assign (EListError outside).
    void SeTImpColumn(int32_t Index, const TImpColumn& Value);

    // csCustomized while there is a column, else csDefault. Setting csDefault frees every
    // column; setting csCustomized runs RebuildColumns.
    TImpGridColumnsState GetState() const;
    void SetState(TImpGridColumnsState Value);
    // RestoreDefaults of every column in one update bracket.
    void RestoreDefaults();

    // Writes the columns as a component stream (docs/component-streams.md): one
    // TImpColumnsWrapper component whose collection property Columns holds one item per column
    // with the properties the stored rules select.
    void SaveToStream(platform::TStream& Stream);
    // Creates or empties the file (EFCreateError when it cannot) and writes the columns into it.
    void SaveToFile(const std::string& FileName);
    // Replaces the columns with those of a stream SaveToStream wrote; the columns of a grid set
    // its ColCount (at least one column stays). A damaged or foreign stream is refused with
    // EComponentStreamError naming the fault, and the columns stay as they were.
    void LoadFromStream(platform::TStream& Stream);
    // LoadFromStream from a file (EFOpenError when it cannot be opened); errors name the file.
    void LoadFromFile(const std::string& FileName);

protected:
    // What SetState(csCustomized) builds; the columns are kept as they are.
    virtual void RebuildColumns() {}

private:
    friend class TImpColumn;
    // Reads Stream into new columns, then takes them; a refusal's message starts with Failure.
    void Load(platform::TStream& Stream, const std::string& Failure);

    TImpStringgrid* Grid;
    bool Reading = false; // a stream's columns are being read into this collection
};

} // namespace corvane
