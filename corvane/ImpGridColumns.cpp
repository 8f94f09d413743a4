/*
 * Lets grid columns and their titles follow defaults until they are given values of their own.
 * Flags in a column's Assigned set record which values are its own, and the title keeps its flags
 * in that same set. Without its flag, a title's font follows its column and a column's font
 * follows the grid. Fonts hold cached copies of these defaults, refreshed without notice, while a
 * change that is noticed marks the font as assigned. Layouts travel through a component stream;
 * loading fills a separate collection first and then assigns it to the live one.
 */
#include <corvane/ImpGridColumns.h>

#include <corvane/Impstringgrid.h>
#include <platform/base/FileReplacement.h>

#include <platform/base/Component.h>
#include <platform/base/ComponentStream.h>
#include <platform/base/PropertyTable.h>
#include <platform/base/ScopeExit.h>
#include <platform/ui/Screen.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

using namespace platform;

namespace corvane {

namespace {

// Copies Source into Dest without telling Dest's listener: a default taken over is no assignment.
void CopyQuietly(TFont& Dest, const TFont& Source)
{
    // A column without a grid gives its own Font as its default font, so both references can name
    // one object.
    if (&Dest == &Source)
        return;
    auto listener = std::move(Dest.OnChange);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
    // Assign might still call something.
    Dest.OnChange = nullptr;
    // The listener goes back when the scope ends, also when Assign throws. Losing it would mean
    // that later edits of the font no longer mark it as assigned.
    TScopeExit restore([&] { Dest.OnChange = std::move(listener); });
    Dest.Assign(Source);
}

// What an Assign of Self copies from: Source as a T, or nullptr when there is nothing to copy
// here (Source is Self, or of another class, which the Assign of Base took and refuses). The
// source is read as its readers read it, which brings its cached default font up to date and
// makes its pick list and title when it has none.
template <class Base, class T>
T* CopySource(T& Self, const TPersistent& Source)
{
    const auto* source = dynamic_cast<const T*>(&Source);
    if (!source) {
        // The qualified call skips virtual dispatch. A plain Assign would come straight back to
        // the caller's own override and recurse without end.
        Self.Base::Assign(Source);
        return nullptr;
    }
    // The cast is needed because the getters used on the source, such as GetFont and GetPickList,
    // may refresh or create members and so are not const.
    return source == &Self ? nullptr : const_cast<T*>(source);
}

// One value an Assign copies, in its place in the order, when the source has it assigned.
template <class T>
struct TValueCopy {
    TImpColumnValue Flag;
    void (*Copy)(T& To, T& From);
};

// Values the source has not assigned are skipped rather than copied as their current defaults.
// Copying them would fix the source's default in the target, which would then stop following its
// own grid.
template <class T, size_t N>
void CopyAssigned(TImpColumnValues Assigned, const TValueCopy<T> (&Copies)[N], T& To, T& From)
{
    for (const TValueCopy<T>& c : Copies)
        if (Assigned.Contains(c.Flag))
            c.Copy(To, From);
}

// Carries a collection of columns through a component stream as its one published property.
class TImpColumnsWrapper : public TComponent {
public:
    static const TClassInfo ClassInfo;
    const TClassInfo& ClassType() const override { return ClassInfo; }
    explicit TImpColumnsWrapper(TComponent* AOwner) : TComponent(AOwner) {}
    TImpGridColumns* Columns = nullptr; // not owned
};

const TClassInfo TImpColumnsWrapper::ClassInfo = MakeClassInfo<TImpColumnsWrapper>(
    "TImpColumnsWrapper", &TComponent::ClassInfo,
    {TPublished<TImpColumnsWrapper>::Collection("Columns", &TImpColumnsWrapper::Columns)});

const std::vector<std::string_view> AlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};

} // namespace

// ---- TImpColumnTitle --------------------------------------------------------------------------

const TClassInfo TImpColumnTitle::ClassInfo = MakeClassInfo<TImpColumnTitle>(
    "TImpColumnTitle", &TPersistent::ClassInfo,
    {
        TPublished<TImpColumnTitle>::Enumeration("Alignment", AlignmentNames, &TImpColumnTitle::GetAlignment,
                                                 &TImpColumnTitle::SetAlignment, NoDefault,
                                                 &TImpColumnTitle::IsAlignmentStored),
        TPublished<TImpColumnTitle>::String("Caption", &TImpColumnTitle::GetCaption, &TImpColumnTitle::SetCaption,
                                            NoDefault, &TImpColumnTitle::IsCaptionStored),
        TPublished<TImpColumnTitle>::Color("Color", &TImpColumnTitle::GetColor, &TImpColumnTitle::SetColor, NoDefault,
                                           &TImpColumnTitle::IsColorStored),
        TPublished<TImpColumnTitle>::Object(
            "Font", [](TImpColumnTitle& t) -> TFont& { return t.GetColumn().StreamedTitleFont(); },
            &TImpColumnTitle::IsFontStored),
    });

TImpColumnTitle::TImpColumnTitle(TImpColumn& AColumn) : Column(AColumn)
{
    // The default font is copied before the listener is attached, so that building a title does
    // not count as assigning its font.
    Font.Assign(DefaultFont());
    Font.OnChange = [this](TFont&) { FontChanged(); };
}

TPersistent* TImpColumnTitle::GetOwner() const { return &Column; }

void TImpColumnTitle::Assign(const TPersistent& Source)
{
    TImpColumnTitle* source = CopySource<TPersistent>(*this, Source);
    if (!source)
        return;
    TImpColumnTitle& from = *source;
    static constexpr TValueCopy<TImpColumnTitle> copies[] = {
        {cvTitleAlignment, [](TImpColumnTitle& To, TImpColumnTitle& From) { To.SetAlignment(From.GetAlignment()); }},
        {cvTitleColor, [](TImpColumnTitle& To, TImpColumnTitle& From) { To.SetColor(From.GetColor()); }},
        {cvTitleCaption, [](TImpColumnTitle& To, TImpColumnTitle& From) { To.SetCaption(From.GetCaption()); }},
        {cvTitleFont, [](TImpColumnTitle& To, TImpColumnTitle& From) { To.SetFont(From.GetFont()); }},
    };
    // The flags come from the source's column, where title flags live. Values the source has not
    // assigned stay as they are in this title; TImpColumn::Assign has already reset its title by
    // the time it gets here.
    CopyAssigned(from.Column.Assigned, copies, *this, from);
}

TAlignment TImpColumnTitle::GetAlignment() const
{
    return Column.Read(cvTitleAlignment, Alignment, DefaultAlignment());
}

std::string TImpColumnTitle::GetCaption() const { return Column.Read(cvTitleCaption, Caption, DefaultCaption()); }

TColor TImpColumnTitle::GetColor() const { return Column.Read(cvTitleColor, Color, DefaultColor()); }

TFont& TImpColumnTitle::GetFont()
{
    if (!Column.Assigned.Contains(cvTitleFont)) {
        const TFont& standard = DefaultFont();
        // Colour is compared as well as the handle, so that a default differing in colour alone is
        // also taken over. When both match, the cached copy is kept.
        if (Font.GetHandle() != standard.GetHandle() || Font.GetColor() != standard.GetColor())
            CopyQuietly(Font, standard);
    }
    return Font;
}

void TImpColumnTitle::SetAlignment(TAlignment Value) { Column.WriteRuleA(cvTitleAlignment, Alignment, Value); }

void TImpColumnTitle::SetCaption(const std::string& Value) { Column.WriteRuleA(cvTitleCaption, Caption, Value); }

void TImpColumnTitle::SetColor(TColor Value) { Column.WriteRuleA(cvTitleColor, Color, Value); }

// The flag is not set here: the font's change notice leads to FontChanged, which sets it.
void TImpColumnTitle::SetFont(const TFont& Value) { Font.Assign(Value); }

bool TImpColumnTitle::IsAlignmentStored() const
{
    return Column.Stored(cvTitleAlignment, Alignment, DefaultAlignment());
}

bool TImpColumnTitle::IsCaptionStored() const { return Column.Stored(cvTitleCaption, Caption, DefaultCaption()); }

bool TImpColumnTitle::IsColorStored() const { return Column.Stored(cvTitleColor, Color, DefaultColor()); }

bool TImpColumnTitle::IsFontStored() const { return Column.Assigned.Contains(cvTitleFont); }

TColor TImpColumnTitle::DefaultColor() const
{
    const TImpStringgrid* grid = Column.GetGrid();
    // A title outside a grid still needs a colour to show, hence the system's button face.
    return grid ? grid->GetFixedColor() : clBtnFace;
}

// Going through the column's GetFont brings an unassigned column font up to date first, so a new
// grid font reaches the title in two steps: grid to column, column to title.
TFont& TImpColumnTitle::DefaultFont() const { return Column.GetFont(); }

void TImpColumnTitle::RefreshDefaultFont()
{
    if (!Column.Assigned.Contains(cvTitleFont))
        CopyQuietly(Font, DefaultFont());
}

// Runs from Font.OnChange, so editing the font in place through the reference from GetFont marks
// it as assigned. Refreshed defaults do not arrive here, because CopyQuietly takes the listener
// off.
void TImpColumnTitle::FontChanged()
{
    Column.Assigned.Include(cvTitleFont);
    Column.Changed(true);
}

void TImpColumnTitle::RestoreDefaults()
{
    // Read before the flags are removed, since Changed must be told at the end whether an assigned
    // font was dropped.
    const bool hadFont = Column.Assigned.Contains(cvTitleFont);
    for (TImpColumnValue v : {cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont})
        Column.Assigned.Exclude(v);
    Caption.clear();
    // Has to follow the removal of cvTitleFont: while that flag is set, RefreshDefaultFont does
    // nothing.
    RefreshDefaultFont();
    Column.Changed(hadFont);
}

// ---- TImpColumn -------------------------------------------------------------------------------

const TClassInfo TImpColumn::ClassInfo = MakeClassInfo<TImpColumn>(
    "TImpColumn", &TPersistent::ClassInfo,
    {
        TPublished<TImpColumn>::Enumeration("Alignment", AlignmentNames, &TImpColumn::GetAlignment,
                                            &TImpColumn::SetAlignment, NoDefault, &TImpColumn::IsAlignmentStored),
        TPublished<TImpColumn>::Enumeration("ButtonStyle", {"cbsPicklist", "cbsEllipsis", "cbsDataList", "cbsNone"},
                                            &TImpColumn::GetButtonStyle, &TImpColumn::SetButtonStyle, cbsNone),
        TPublished<TImpColumn>::Color("Color", &TImpColumn::GetColor, &TImpColumn::SetColor, NoDefault,
                                      &TImpColumn::IsColorStored),
        TPublished<TImpColumn>::Integer("DropDownRows", &TImpColumn::DropDownRows, &TImpColumn::DropDownRows, 7),
        TPublished<TImpColumn>::Object(
            "Font", [](TImpColumn& c) -> TFont& { return c.StreamedFont(); }, &TImpColumn::IsFontStored),
        TPublished<TImpColumn>::Enumeration("ImeMode",
                                            {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha",
                                             "imHira", "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"},
                                            &TImpColumn::GetImeMode, &TImpColumn::SetImeMode, NoDefault,
                                            &TImpColumn::IsImeModeStored),
        TPublished<TImpColumn>::String("ImeName", &TImpColumn::GetImeName, &TImpColumn::SetImeName, NoDefault,
                                       &TImpColumn::IsImeNameStored),
        TPublished<TImpColumn>::Strings("PickList", &TImpColumn::GetPickList),
        TPublished<TImpColumn>::Boolean("ReadOnly", &TImpColumn::GetReadOnly, &TImpColumn::SetReadOnly, NoDefault,
                                        &TImpColumn::IsReadOnlyStored),
        TPublished<TImpColumn>::Object("Title", &TImpColumn::GetTitle),
        TPublished<TImpColumn>::Integer("Width", &TImpColumn::GetWidth, &TImpColumn::SetWidth, NoDefault,
                                        &TImpColumn::IsWidthStored),
    });

TImpColumn::TImpColumn(TCollection* ACollection) : TCollectionItem(ACollection)
{
    // The base constructor has already been given the collection, so the grid can be found through
    // it. The listener is attached afterwards, which leaves cvFont unset in a new column.
    CopyQuietly(Font, DefaultFont());
    Font.OnChange = [this](TFont&) { FontChanged(); };
    ImeName = Screen->GetDefaultIme();
}

TImpColumn::~TImpColumn() = default;

// Gives nullptr for a column in no collection, in a collection of another class, or in one that
// has no grid. Each Default method below has its own answer for that case.
TImpStringgrid* TImpColumn::GetGrid() const
{
    const auto* columns = dynamic_cast<const TImpGridColumns*>(GetCollection());
    return columns ? columns->GetGrid() : nullptr;
}

void TImpColumn::Assign(const TPersistent& Source)
{
    TImpColumn* source = CopySource<TCollectionItem>(*this, Source);
    if (!source)
        return;
    TImpColumn& from = *source;
    TCollection* collection = GetCollection();
    if (collection)
        collection->BeginUpdate();
    // Pairs with BeginUpdate on every way out, including an exception from a setter; an unmatched
    // BeginUpdate would leave the collection in its updating state.
    TScopeExit end([collection] {
        if (collection)
            collection->EndUpdate();
    });
    // Clears this column's own values first, so that those the source lacks return to defaults. If
    // this column has an assigned width of 120 and the source has assigned just a colour, the
    // result has that colour and the default width.
    RestoreDefaults();
    static constexpr TValueCopy<TImpColumn> copies[] = {
        {cvColor, [](TImpColumn& To, TImpColumn& From) { To.SetColor(From.GetColor()); }},
        {cvWidth, [](TImpColumn& To, TImpColumn& From) { To.SetWidth(From.GetWidth()); }},
        {cvFont, [](TImpColumn& To, TImpColumn& From) { To.SetFont(From.GetFont()); }},
        {cvImeMode, [](TImpColumn& To, TImpColumn& From) { To.SetImeMode(From.GetImeMode()); }},
        {cvImeName, [](TImpColumn& To, TImpColumn& From) { To.SetImeName(From.GetImeName()); }},
        {cvAlignment, [](TImpColumn& To, TImpColumn& From) { To.SetAlignment(From.GetAlignment()); }},
        {cvReadOnly, [](TImpColumn& To, TImpColumn& From) { To.SetReadOnly(From.GetReadOnly()); }},
    };
    CopyAssigned(from.Assigned, copies, *this, from);
    SetTitle(from.GetTitle());
    // These last three values have no flag in Assigned, so they are copied whatever the source's
    // flags say. Reading the source's pick list creates an empty one if it had none, so
    // SetPickList does not get nullptr here.
    DropDownRows = from.DropDownRows;
    SetButtonStyle(from.GetButtonStyle());
    SetPickList(from.GetPickList());
}

TAlignment TImpColumn::GetAlignment() const { return Read(cvAlignment, Alignment, DefaultAlignment()); }

TColor TImpColumn::GetColor() const { return Read(cvColor, Color, DefaultColor()); }

TFont& TImpColumn::GetFont()
{
    // An unassigned Font is a cached copy of the grid's font and is renewed on reading once the
    // handles differ. Without a grid the font is compared with itself, and nothing is copied.
    if (!Assigned.Contains(cvFont) && Font.GetHandle() != DefaultFont().GetHandle())
        CopyQuietly(Font, DefaultFont());
    return Font;
}

TImeMode TImpColumn::GetImeMode() const { return Read(cvImeMode, ImeMode, DefaultImeMode()); }

TImeName TImpColumn::GetImeName() const { return Read(cvImeName, ImeName, DefaultImeName()); }

bool TImpColumn::GetReadOnly() const { return Read(cvReadOnly, ReadOnly, DefaultReadOnly()); }

int32_t TImpColumn::GetWidth() const { return Read(cvWidth, Width, DefaultWidth()); }

TStrings* TImpColumn::GetPickList()
{
    // The list is made on first use, so callers never get nullptr. The column owns it, and a
    // pointer kept by a caller dies when RestoreDefaults or SetPickList(nullptr) frees the list.
    if (!PickList)
        PickList = std::make_unique<TStringList>();
    return PickList.get();
}

TImpColumnTitle& TImpColumn::GetTitle()
{
    // Made on first use and owned by the column. The title's constructor calls back into this
    // column for its font, so the column's own Font must already exist.
    if (!Title)
        Title.reset(CreateTitle());
    return *Title;
}

TImpColumnTitle* TImpColumn::CreateTitle() { return new TImpColumnTitle(*this); }

void TImpColumn::SetAlignment(TAlignment Value) { WriteRuleA(cvAlignment, Alignment, Value); }

void TImpColumn::SetColor(TColor Value) { WriteRuleA(cvColor, Color, Value); }

void TImpColumn::SetReadOnly(bool Value) { WriteRuleA(cvReadOnly, ReadOnly, Value); }

void TImpColumn::SetWidth(int32_t Value) { WriteRuleB(cvWidth, Width, Value, DefaultWidth()); }

void TImpColumn::SetImeMode(TImeMode Value) { WriteRuleB(cvImeMode, ImeMode, Value, DefaultImeMode()); }

void TImpColumn::SetImeName(const TImeName& Value) { WriteRuleB(cvImeName, ImeName, Value, DefaultImeName()); }

void TImpColumn::SetFont(const TFont& Value)
{
    Font.Assign(Value);
    // Set explicitly because assigning a font equal to the present one may raise no change notice,
    // and the column must still keep it when the grid's font changes later.
    Assigned.Include(cvFont);
    Changed(false);
}

void TImpColumn::SetButtonStyle(TImpColumnButtonStyle Value)
{
    if (Value == ButtonStyle)
        return;
    ButtonStyle = Value;
    Changed(false);
}

// nullptr frees the list, and the column's own list is left untouched. Otherwise the contents are
// copied, so the caller keeps its list.
void TImpColumn::SetPickList(const TStrings* Value)
{
    if (!Value)
        PickList.reset();
    else if (Value != PickList.get())
        GetPickList()->Assign(*Value);
}

void TImpColumn::SetTitle(const TImpColumnTitle& Value) { GetTitle().Assign(Value); }

bool TImpColumn::IsAlignmentStored() const { return Stored(cvAlignment, Alignment, DefaultAlignment()); }

bool TImpColumn::IsColorStored() const { return Stored(cvColor, Color, DefaultColor()); }

// The flag alone decides, with no comparison against the default: a font assigned with the
// default's attributes is still written to the stream.
bool TImpColumn::IsFontStored() const { return Assigned.Contains(cvFont); }

bool TImpColumn::IsImeModeStored() const { return Stored(cvImeMode, ImeMode, DefaultImeMode()); }

bool TImpColumn::IsImeNameStored() const { return Stored(cvImeName, ImeName, DefaultImeName()); }

bool TImpColumn::IsReadOnlyStored() const { return Stored(cvReadOnly, ReadOnly, DefaultReadOnly()); }

bool TImpColumn::IsWidthStored() const { return Stored(cvWidth, Width, DefaultWidth()); }

TColor TImpColumn::DefaultColor() const
{
    const TImpStringgrid* grid = GetGrid();
    return grid ? grid->GetColor() : clWindow;
}

const TFont& TImpColumn::DefaultFont() const
{
    const TImpStringgrid* grid = GetGrid();
    // Without a grid the column's own Font is its default, which CopyQuietly recognises as nothing
    // to copy.
    return grid ? grid->GetFont() : Font;
}

TImeMode TImpColumn::DefaultImeMode() const
{
    const TImpStringgrid* grid = GetGrid();
    // With no grid to follow, the column's own field serves as the default; DefaultImeName does
    // the same.
    return grid ? grid->ImeMode : ImeMode;
}

TImeName TImpColumn::DefaultImeName() const
{
    const TImpStringgrid* grid = GetGrid();
    return grid ? grid->ImeName : ImeName;
}

int32_t TImpColumn::DefaultWidth() const
{
    const TImpStringgrid* grid = GetGrid();
    // A column with an unassigned width thus takes the grid's default column width, or 64 when it
    // has no grid.
    return grid ? grid->GetDefaultColWidth() : 64;
}

void TImpColumn::RefreshDefaultFont()
{
    if (!Assigned.Contains(cvFont))
        CopyQuietly(Font, DefaultFont());
}

void TImpColumn::FontChanged()
{
    // The flag must be set before the title is touched. The title asks this column's GetFont for
    // its default, and for a font not marked as assigned that call could copy the grid's font over
    // the change just made.
    Assigned.Include(cvFont);
    GetTitle().RefreshDefaultFont();
    Changed(false);
}

void TImpColumn::RestoreDefaults()
{
    const bool hadFont = Assigned.Contains(cvFont);
    GetTitle().RestoreDefaults();
    // Empties the title's flags as well as the column's, as both share this set.
    Assigned = {};
    // Takes the grid's font back, which works because cvFont is now gone. A title holding a copy
    // of the former column font catches up at its next GetFont.
    RefreshDefaultFont();
    PickList.reset();
    ButtonStyle = cbsNone;
    Changed(hadFont);
}

TFont& TImpColumn::StreamedFont()
{
    // The stream holds the font only when it was assigned, and its attributes may all equal the
    // default's, which would assign nothing as they are read.
    if (const auto* columns = dynamic_cast<const TImpGridColumns*>(GetCollection()); columns && columns->Reading)
        Assigned.Include(cvFont);
    return GetFont();
}

TFont& TImpColumn::StreamedTitleFont()
{
    // Same rule as in StreamedFont. Reading is true just while Load fills its temporary
    // collection, so using this getter at other times assigns nothing.
    if (const auto* columns = dynamic_cast<const TImpGridColumns*>(GetCollection()); columns && columns->Reading)
        Assigned.Include(cvTitleFont);
    return GetTitle().GetFont();
}

// ---- TImpGridColumns --------------------------------------------------------------------------

TImpGridColumns::TImpGridColumns(TImpStringgrid* AGrid, const TClassInfo& AItemClass)
    : TCollection(AItemClass), Grid(AGrid)
{}

TPersistent* TImpGridColumns::GetOwner() const { return Grid; }

TImpColumn* TImpGridColumns::Add() { return As<TImpColumn>(TCollection::Add()); }

TImpColumn* TImpGridColumns::GeTImpColumn(int32_t Index) const { return As<TImpColumn>(GetItem(Index)); }

void TImpGridColumns::SeTImpColumn(int32_t Index, const TImpColumn& Value) { GeTImpColumn(Index)->Assign(Value); }

// The state is derived from the count and not stored: no columns means csDefault, one or more
// means csCustomized. Adding the first column or removing the last therefore switches it.
TImpGridColumnsState TImpGridColumns::GetState() const { return GetCount() > 0 ? csCustomized : csDefault; }

void TImpGridColumns::SetState(TImpGridColumnsState Value)
{
    // Asking for csCustomized while there are columns leaves them alone; they are rebuilt just
    // when the collection is empty.
    if (Value == GetState())
        return;
    if (Value == csDefault)
        Clear();
    else
        RebuildColumns();
}

void TImpGridColumns::RestoreDefaults()
{
    // Groups the resets of the single columns into one update of the collection, closed by the
    // scope exit even if one of them throws.
    BeginUpdate();
    TScopeExit end([this] { EndUpdate(); });
    for (int32_t i = 0; i < GetCount(); ++i)
        GeTImpColumn(i)->RestoreDefaults();
}

void TImpGridColumns::SaveToStream(TStream& Stream)
{
    // The stream writes components and a collection is not one, hence this temporary carrier. It
    // does not own the columns, so they outlive it.
    TImpColumnsWrapper wrapper(nullptr);
    wrapper.Columns = this;
    Stream.WriteComponent(wrapper);
}

// The layout goes to a new file that replaces the old one only when it is whole, so a save that
// fails half-way (a full disk, a killed program) never costs the user the layout saved before.
void TImpGridColumns::SaveToFile(const std::string& FileName)
{
    platform::TFileReplacement replacement(FileName);
    {
        // The inner block closes the file before Commit puts it in place. If writing throws,
        // Commit is not reached.
        TFileStream file(replacement.GetNewFileName(), fmCreate);
        SaveToStream(file);
    }
    replacement.Commit();
}

void TImpGridColumns::LoadFromStream(TStream& Stream) { Load(Stream, "Cannot load the column layout: "); }

void TImpGridColumns::LoadFromFile(const std::string& FileName)
{
    TFileStream file(FileName, fmOpenRead);
    Load(file, "Cannot load the column layout from " + FileName + ": ");
}

// The stream is read into columns of its own first, so that a fault found half-way leaves these
// as they were.
void TImpGridColumns::Load(TStream& Stream, const std::string& Failure)
{
    // Made with the same grid and item class, so that columns are read as the class this
    // collection holds and see the same defaults.
    TImpGridColumns read(Grid, GetItemClass());
    // Has to be on before reading starts, because StreamedFont and StreamedTitleFont look at it to
    // mark the fonts found in the stream.
    read.Reading = true;
    TImpColumnsWrapper wrapper(nullptr);
    wrapper.Columns = &read;
    try {
        Stream.ReadComponent(&wrapper);
    } catch (const EComponentStreamError& e) {
        // Keeps the exception's type and puts the caller's prefix before the reason. Exceptions of
        // other types pass through unchanged.
        throw EComponentStreamError(Failure + e.what());
    }
    read.Reading = false;
    // Reached when the whole stream has been read, so this is the first step that alters the live
    // columns. The temporary ones are destroyed on return.
    Assign(read);
    // The grid is told just when this is the collection it uses; another collection may hold a
    // pointer to the same grid, as the temporary one above does.
    if (Grid && Grid->GetColumns() == this)
        Grid->ColumnsLoaded();
}

} // namespace corvane
