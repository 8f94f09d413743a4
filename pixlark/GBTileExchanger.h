// TGBTileExchanger keeps the tile set, tile dimensions, palette and colour sets of running tools
// in step. A publisher writes what changed into a named shared block and broadcasts a
// registered message saying which part it was; every receiver with the same exchange name
// copies that part into its host's tile list and into GBColorController, then raises OnChange.
#pragma once

#include <pixlark/gbconst.h>
#include <platform/base/Exception.h>
#include <platform/ui/Messages.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class TList;
class TWinControl;
} // namespace platform

namespace corvane {
class TAppMessage;
class TAppMem;
} // namespace corvane

namespace pixlark {

// Which part of the exchange changed, as OnChange reports it.
enum TGBTileExchangerChange : uint8_t { GBTETile, GBTETotal, GBTEList, GBTEDim, GBTEPal, GBTEColSets };

// TileNr is the tile number for GBTETile, 0 otherwise.
using TGBTileExchangerChangeEvent = std::function<void(TGBTileExchangerChange Chg, int32_t TileNr)>;

// A publishing operation was refused because the data does not fit the exchange block; nothing
// was written or announced.
class EGBTileExchanger : public platform::Exception {
public:
    using Exception::Exception;
};

class TGBTileExchanger {
public:
    // The exchange block: its size and the offsets of its parts (little-endian numbers).
    static constexpr int32_t BlockSize = 50964;
    static constexpr int32_t SignatureOffset = 0; // "TU01", written by the full upload
    static constexpr int32_t PixelsOffset = 4; // tile n at 4 + n * W * H, W bytes a row
    static constexpr int32_t PixelAreaSize = 49152;
    static constexpr int32_t ColorSetsOffset = 49156; // tile n's colour-set word at 49156 + 2n
    static constexpr int32_t ColorSetWords = 768;
    static constexpr int32_t CountOffset = 50692;
    static constexpr int32_t WidthOffset = 50696;
    static constexpr int32_t HeightOffset = 50700;
    static constexpr int32_t PaletteOffset = 50704; // the 4 palette bytes
    static constexpr int32_t CGBSetsOffset = 50708; // 32 colours of 4 bytes
    static constexpr int32_t SGBSetsOffset = 50836;

    // Announcement codes (the message's WParam); 0..32767 name one changed tile.
    static constexpr uint16_t CodeTotal = 0x8000;
    static constexpr uint16_t CodeList = 0x8001;
    static constexpr uint16_t CodeDim = 0x8002;
    static constexpr uint16_t CodePal = 0x8003;
    static constexpr uint16_t CodeColorSets = 0x8004;

    // Control (not owned) receives the broadcasts: a top-level window, such as the main form,
    // that outlives the exchanger's active period. ReadOnly makes a receiver whose block is
    // mapped read-only and whose publishing operations do nothing. Created inactive, unnamed,
    // 8 x 8, without a tile list.
    TGBTileExchanger(platform::TWinControl* Control, bool ReadOnly);
    ~TGBTileExchanger(); // SetActive(false)
    TGBTileExchanger(const TGBTileExchanger&) = delete;
    TGBTileExchanger& operator=(const TGBTileExchanger&) = delete;

    // Connects to (true) or disconnects from the exchange named FileName. Connecting hooks the
    // message on Control and opens the block; then a publisher pushes its whole state and a
    // receiver reads the block if it existed. An empty FileName leaves the exchanger inactive.
    // Raises EGBTileExchanger when the block cannot be mapped, naming the block and why (the
    // exchanger stays inactive), and passes on what the publisher's first push raises (the
    // exchanger stays connected).
    void SetActive(bool Value);
    bool GetActive() const { return Active; }

    // The exchange name: a file name or path, backslashes allowed. Changing it while active
    // disconnects from the old exchange and connects to the new one.
    void SetFileName(const std::string& Value);
    const std::string& GetFileName() const { return FileName; }

    // Sets the tile dimensions; publishes nothing (DimToExchange does).
    void SetTileSize(TGBTileSize Value);
    TGBTileSize GetTileSize() const { return TileSize; }
    int32_t GetTileWidth() const { return TileWidth; }
    int32_t GetTileHeight() const { return TileHeight; }

    // The most tiles the block holds at the current dimensions: 49152 / (W * H).
    int32_t Capacity() const;

    // Publishing: each writes its part into the block, then broadcasts its code and returns once
    // every receiver has applied it. Each does nothing while inactive or read-only. A tile set
    // larger than Capacity, or a tile number at or beyond it, raises EGBTileExchanger before
    // anything is written; a tile number outside TileData raises EListError. Without TileData
    // the list parts publish an empty set; without GBColorController the colour parts are not
    // written.
    void TileToExchange(int32_t TileNr);
    void ListToExchange();
    void DimToExchange();
    void PalToExchange();
    void ColorSetsToExchange();
    void TotalToExchange();
    // Writes tile count, colour-set words and pixels of every tile; announces nothing.
    void UploadList();

    // Receiving: copy a part of the block into TileData or GBColorController; while inactive
    // they do nothing and raise nothing. The block is outside input: a count is clamped to 0..Capacity, a tile number outside TileData or
    // beyond Capacity changes nothing, and dimensions that are no tile size read as 32 x 32.
    void ExchangeToTile(int32_t TileNr);
    void ExchangeToList();
    void ExchangeToDim();
    void ExchangeToPal(); // raises OnChange(GBTEPal, 0)
    void ExchangeToColorSets(); // raises OnChange(GBTEColSets, 0)
    void ExchangeToTotal(); // dimensions, list, palette, colour sets, then OnChange(GBTETotal, 0)

    // Installed as the message's handler: ignores this application's own broadcasts and, while
    // TileData is unassigned, everything; otherwise applies the announced part.
    void MessageHandler(platform::TMessage& Message);
    // Installed for the notice that announcements passed this application by (it was stopped or
    // did not answer in time): with TileData assigned, reads the whole block as ExchangeToTotal
    // does, raising its events, so the exchanger ends equal to the block's publisher.
    void CatchUp();

    // The host's tile set (not owned): read when publishing; when receiving, its records are
    // overwritten and records are appended (new TGBTile) or freed (delete) to match the count.
    platform::TList* TileData = nullptr;
    TGBTileExchangerChangeEvent OnChange; // raised after incoming data has been applied

private:
    uint8_t* WritableBlock() const; // nullptr unless active and writable
    const uint8_t* Block() const; // nullptr while inactive
    bool CanPublish() const { return Active && !ReadOnly; }
    int32_t TileBytes() const { return TileWidth * TileHeight; }
    void CheckFits(int32_t TileCount) const;
    int32_t PublishedCount() const;
    void Announce(uint16_t Code);
    // Writes a part with write(block) and announces Code; nothing while inactive or read-only.
    template <class F>
    void Publish(uint16_t Code, F&& write);
    void WriteDim(uint8_t* block) const;
    void WritePal(uint8_t* block) const;
    void WriteColorSets(uint8_t* block) const;
    void TileToEx(const TGBTile& Tile, uint8_t* Position) const;
    void ExToTile(const uint8_t* Position, TGBTile& Tile) const;
    void Change(TGBTileExchangerChange Chg, int32_t TileNr);

    platform::TWinControl* Control;
    bool ReadOnly;
    std::unique_ptr<corvane::TAppMessage> Message;
    std::unique_ptr<corvane::TAppMem> Mem;
    TGBTileSize TileSize = gbts8x8;
    int32_t TileWidth = 8;
    int32_t TileHeight = 8;
    std::string FileName;
    bool Active = false;
};

} // namespace pixlark
