/*
 * Moves a tile set and its colour settings between a host and a shared memory block. Connecting
 * hooks the message and maps the block, after which a publisher pushes its state and a reader
 * pulls what was already there. Publishing goes through one path that writes a part and then
 * broadcasts its code; an incoming code is dispatched to the matching read, which updates the
 * host's list or the colour controller and ends in OnChange. Both directions depend on the current
 * tile size, since it fixes where a tile's pixels lie, so dimensions are handled before tiles.
 */
#include <pixlark/GBTileExchanger.h>

#include <corvane/AppMem.h>
#include <corvane/AppMessage.h>
#include <corvane/mainlib.h>
#include <pixlark/ColorController.h>
#include <platform/base/List.h>
#include <platform/base/LittleEndian.h>
#include <platform/ui/Application.h>

#include <algorithm>

namespace pixlark {

namespace {

const std::string MessagePrefix = "GBQVTILE";

void ReadColorSets(const uint8_t* at, TGBColorSets& sets)
{
    // Colours are stored as 4-byte little-endian words, so 32 of them take 128 bytes: the CGB sets
    // run from 50708 up to 50836, where the SGB sets start, and those end at 50964, the block
    // size.
    for (size_t i = 0; i < sets.size(); ++i)
        sets[i] = static_cast<TColor>(platform::GetLE32(at + 4 * i));
}

void WriteColorSets(uint8_t* at, const TGBColorSets& sets)
{
    for (size_t i = 0; i < sets.size(); ++i)
        platform::PutLE32(at + 4 * i, sets[i]);
}

TGBTile& TileAt(const platform::TList& tiles, int32_t index) { return *static_cast<TGBTile*>(tiles.Get(index)); }

} // namespace

TGBTileExchanger::TGBTileExchanger(platform::TWinControl* Control, bool ReadOnly) : Control(Control), ReadOnly(ReadOnly)
{}

TGBTileExchanger::~TGBTileExchanger() { SetActive(false); }

void TGBTileExchanger::SetActive(bool Value)
{
    // Setting the same state again is a no-op, so a second connect does not push or read the block
    // again.
    if (Value == Active)
        return;
    // The message goes first, so no announcement is handled once the block has been released.
    Message.reset();
    Mem.reset();
    Active = false;
    if (!Value || FileName.empty())
        return;

    // Both objects are built as locals and moved into the members only after the mapping
    // succeeded. A throw before that destroys them and leaves the exchanger inactive.
    auto message = std::make_unique<corvane::TAppMessage>(Control, MessagePrefix + FileName);
    message->OnAppMessage = [this](platform::TMessage& m) { MessageHandler(m); };
    message->OnMessagesMissed = [this] { CatchUp(); };
    bool existed = false;
    auto mem = std::make_unique<corvane::TAppMem>(FileName, BlockSize, ReadOnly, existed);
    if (!mem->Memory)
        throw EGBTileExchanger("Cannot map the exchange block \"" + FileName + "\": " + mem->Failure);
    Message = std::move(message);
    Mem = std::move(mem);
    Message->SetActive(true);
    // Must be set before the first push, because WritableBlock returns null while inactive. If
    // that push throws, the connection stays up.
    Active = true;
    if (!ReadOnly)
        TotalToExchange();
    else if (existed)
        ExchangeToTotal();
}

void TGBTileExchanger::SetFileName(const std::string& Value)
{
    if (Value == FileName)
        return;
    bool wasActive = Active;
    SetActive(false);
    // The name is stored before reconnecting, so if connecting fails the exchanger is inactive but
    // already carries the new name. An empty new name leaves it disconnected.
    FileName = Value;
    if (wasActive)
        SetActive(true);
}

void TGBTileExchanger::SetTileSize(TGBTileSize Value)
{
    DetermineTileSize(Value, TileWidth, TileHeight);
    TileSize = Value;
}

// Two limits apply: pixel space and colour-set words. At 8x8 there is room for 49152 / 64 = 768
// tiles, exactly the number of words; at 32x32 only 49152 / 1024 = 48.
int32_t TGBTileExchanger::Capacity() const { return std::min(PixelAreaSize / TileBytes(), ColorSetWords); }

uint8_t* TGBTileExchanger::WritableBlock() const { return CanPublish() ? static_cast<uint8_t*>(Mem->Memory) : nullptr; }

const uint8_t* TGBTileExchanger::Block() const { return Mem ? static_cast<const uint8_t*>(Mem->Memory) : nullptr; }

// Refusing up front keeps the block whole: a set that does not fit is not half written.
void TGBTileExchanger::CheckFits(int32_t TileCount) const
{
    if (TileCount > Capacity())
        throw EGBTileExchanger("The tile set of " + std::to_string(TileCount) +
                               " tiles does not fit the exchange block, which holds " + std::to_string(Capacity()) +
                               " tiles of " + std::to_string(TileWidth) + "x" + std::to_string(TileHeight));
}

// A missing list counts as empty, which is why UploadList can dereference TileData inside its
// loop: with a count of 0 the loop never runs.
int32_t TGBTileExchanger::PublishedCount() const { return TileData ? TileData->GetCount() : 0; }

// The application handle travels along as the sender, which lets MessageHandler recognise and skip
// its own broadcasts.
void TGBTileExchanger::Announce(uint16_t Code) { Message->SendAppMessage(Code, platform::Application->GetHandle()); }

void TGBTileExchanger::WriteDim(uint8_t* block) const
{
    platform::PutLE32(block + WidthOffset, static_cast<uint32_t>(TileWidth));
    platform::PutLE32(block + HeightOffset, static_cast<uint32_t>(TileHeight));
}

void TGBTileExchanger::WritePal(uint8_t* block) const
{
    if (GBColorController)
        corvane::CopyBuf(GBColorController->Palette.data(), block + PaletteOffset, 4);
}

void TGBTileExchanger::WriteColorSets(uint8_t* block) const
{
    // Without a controller the colours already in the block stay as they are.
    if (!GBColorController)
        return;
    pixlark::WriteColorSets(block + CGBSetsOffset, GBColorController->CGBSets);
    pixlark::WriteColorSets(block + SGBSetsOffset, GBColorController->SGBSets);
}

// Records keep 32 pixels a row; the block packs W pixels a row, so only the W x H corner travels.
void TGBTileExchanger::TileToEx(const TGBTile& Tile, uint8_t* Position) const
{
    for (int32_t row = 0; row < TileHeight; ++row)
        corvane::CopyBuf(Tile.Pixels + row * 32, Position + row * TileWidth, TileWidth);
}

void TGBTileExchanger::ExToTile(const uint8_t* Position, TGBTile& Tile) const
{
    for (int32_t row = 0; row < TileHeight; ++row)
        corvane::CopyBuf(Position + row * TileWidth, Tile.Pixels + row * 32, TileWidth);
}

void TGBTileExchanger::TileToExchange(int32_t TileNr)
{
    uint8_t* block = WritableBlock();
    if (!block || !TileData)
        return;
    // Fetched before the capacity check so that a number outside the list raises the list's own
    // error and nothing has been written yet.
    const TGBTile& tile = TileAt(*TileData, TileNr);
    if (TileNr >= Capacity())
        throw EGBTileExchanger("Tile " + std::to_string(TileNr) + " lies beyond the exchange block, which holds " +
                               std::to_string(Capacity()) + " tiles of " + std::to_string(TileWidth) + "x" +
                               std::to_string(TileHeight));
    // At 8x8, tile 5 has its pixels at 4 + 5 * 64 = 324 and its colour-set word at 49156 + 10 =
    // 49166.
    TileToEx(tile, block + PixelsOffset + TileNr * TileBytes());
    platform::PutLE16(block + ColorSetsOffset + 2 * TileNr, GetColorSetWord(tile));
    Announce(static_cast<uint16_t>(TileNr));
}

void TGBTileExchanger::UploadList()
{
    uint8_t* block = WritableBlock();
    if (!block)
        return;
    int32_t count = PublishedCount();
    CheckFits(count);
    platform::PutLE32(block + CountOffset, static_cast<uint32_t>(count));
    for (int32_t n = 0; n < count; ++n) {
        const TGBTile& tile = TileAt(*TileData, n);
        platform::PutLE16(block + ColorSetsOffset + 2 * n, GetColorSetWord(tile));
        TileToEx(tile, block + PixelsOffset + n * TileBytes());
    }
}

template <class F>
void TGBTileExchanger::Publish(uint16_t Code, F&& write)
{
    // If write throws, Announce is not reached, so receivers are not told about a refused update.
    if (uint8_t* block = WritableBlock()) {
        write(block);
        Announce(Code);
    }
}

void TGBTileExchanger::ListToExchange()
{
    Publish(CodeList, [&](uint8_t*) { UploadList(); });
}

void TGBTileExchanger::DimToExchange()
{
    Publish(CodeDim, [&](uint8_t* block) {
        // UploadList checks the fit too, but by then the new dimensions would be in the block with
        // pixels still packed for the old ones.
        CheckFits(PublishedCount());
        WriteDim(block);
        // A new tile size moves the tiles: tile 1 starts at 68 for 8x8 but at 132 for 8x16. The
        // list therefore has to be written again with the dimensions.
        UploadList();
    });
}

void TGBTileExchanger::PalToExchange()
{
    Publish(CodePal, [&](uint8_t* block) { WritePal(block); });
}

void TGBTileExchanger::ColorSetsToExchange()
{
    Publish(CodeColorSets, [&](uint8_t* block) { WriteColorSets(block); });
}

void TGBTileExchanger::TotalToExchange()
{
    Publish(CodeTotal, [&](uint8_t* block) {
        CheckFits(PublishedCount());
        corvane::CopyBuf("TU01", block + SignatureOffset, 4);
        WriteDim(block);
        UploadList();
        WritePal(block);
        WriteColorSets(block);
    });
}

void TGBTileExchanger::ExchangeToTile(int32_t TileNr)
{
    const uint8_t* block = Block();
    if (!block || !TileData || TileNr < 0 || TileNr >= TileData->GetCount() || TileNr >= Capacity())
        return;
    TGBTile& tile = TileAt(*TileData, TileNr);
    ExToTile(block + PixelsOffset + TileNr * TileBytes(), tile);
    SetColorSetWord(tile, platform::GetLE16(block + ColorSetsOffset + 2 * TileNr));
}

void TGBTileExchanger::ExchangeToList()
{
    const uint8_t* block = Block();
    if (!block || !TileData)
        return;
    // The count is read as signed and clamped before use: -1 becomes 0, and 5000 at 8x8 becomes
    // 768, which keeps the loop inside the pixel and word areas.
    const int32_t count = std::clamp(platform::GetLE32Signed(block + CountOffset), 0, Capacity());
    for (int32_t n = 0; n < count; ++n) {
        // Existing records are overwritten in place, so pointers to them stay valid; new ones are
        // added only past the end of the list.
        if (n >= TileData->GetCount())
            TileData->Add(platform::GuardAllocation([] { return new TGBTile{}; }));
        TGBTile& tile = TileAt(*TileData, n);
        SetColorSetWord(tile, platform::GetLE16(block + ColorSetsOffset + 2 * n));
        ExToTile(block + PixelsOffset + n * TileBytes(), tile);
    }
    // Surplus records are freed at a fixed index because Delete closes the gap. With 5 records and
    // a count of 3, index 3 is removed twice.
    while (TileData->GetCount() > count) {
        delete &TileAt(*TileData, count);
        TileData->Delete(count);
    }
}

void TGBTileExchanger::ExchangeToDim()
{
    const uint8_t* block = Block();
    if (!block)
        return;
    // Goes through SetTileSize so that width, height and Capacity change together before tiles are
    // read.
    SetTileSize(pixlark::GetTileSize(platform::GetLE32Signed(block + WidthOffset),
                                     platform::GetLE32Signed(block + HeightOffset)));
}

void TGBTileExchanger::ExchangeToPal()
{
    const uint8_t* block = Block();
    if (!block)
        return;
    if (GBColorController) {
        TGBPalette palette;
        corvane::CopyBuf(block + PaletteOffset, palette.data(), 4);
        GBColorController->SetPalette(palette);
    }
    Change(GBTEPal, 0);
}

void TGBTileExchanger::ExchangeToColorSets()
{
    const uint8_t* block = Block();
    if (!block)
        return;
    if (GBColorController) {
        TGBColorSets sets;
        ReadColorSets(block + CGBSetsOffset, sets);
        GBColorController->SetCGBSets(sets);
        ReadColorSets(block + SGBSetsOffset, sets);
        GBColorController->SetSGBSets(sets);
    }
    Change(GBTEColSets, 0);
}

void TGBTileExchanger::ExchangeToTotal()
{
    // Dimensions come first because ExchangeToList uses them to locate the pixels and to limit the
    // count.
    ExchangeToDim();
    ExchangeToList();
    // A handler of the palette or colour-set event may disconnect (or rename) the exchanger;
    // the rest of this update then no longer applies, and the old block is gone.
    ExchangeToPal();
    if (!Active)
        return;
    ExchangeToColorSets();
    if (!Active)
        return;
    Change(GBTETotal, 0);
}

void TGBTileExchanger::MessageHandler(platform::TMessage& Message)
{
    if (Message.LParam == platform::Application->GetHandle() || !TileData || !Active)
        return;
    const uint32_t code = Message.WParam;
    // A clear top bit means the code is a tile number. Capacity is at most 768, so published tile
    // numbers cannot collide with the part codes from 0x8000 up.
    if ((code & 0x8000) == 0) {
        const int32_t tileNr = static_cast<int32_t>(code);
        // ExchangeToTile ignores such numbers silently; testing here as well keeps OnChange from
        // reporting a tile that was not updated.
        if (tileNr < TileData->GetCount() && tileNr < Capacity()) {
            ExchangeToTile(tileNr);
            Change(GBTETile, tileNr);
        }
        return;
    }
    switch (code) {
    // The total, palette and colour-set reads raise their own events, whereas the list and
    // dimension cases raise theirs here.
    case CodeTotal: ExchangeToTotal(); break;
    case CodeList:
        ExchangeToList();
        Change(GBTEList, 0);
        break;
    case CodeDim:
        ExchangeToDim();
        ExchangeToList();
        Change(GBTEDim, 0);
        break;
    case CodePal: ExchangeToPal(); break;
    case CodeColorSets: ExchangeToColorSets(); break;
    default: break;
    }
}

// Announcements that passed this exchanger by may have changed any part of the block, and a
// tile announcement says nothing about the tiles announced before it, so all of it is read.
void TGBTileExchanger::CatchUp()
{
    if (TileData && Active)
        ExchangeToTotal();
}

void TGBTileExchanger::Change(TGBTileExchangerChange Chg, int32_t TileNr)
{
    // Calling an empty std::function would throw, so a host without a handler is skipped.
    if (OnChange)
        OnChange(Chg, TileNr);
}

} // namespace pixlark
