// A tile-exchange receiver on arbitrary blocks and announcements: whatever another tool left in
// the shared block, applying it must stay inside the block, keep the tile count within what
// the block can hold, and leave a tile set the views can draw.
//
// Input: see FuzzInputs.h.
#include <corvane/AppMem.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <platform/base/List.h>

#include "FuzzInputs.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "Scratch.h"

namespace {

using pixlark::TGBTileExchanger;

struct TReceiver {
    TReceiver()
    {
        Root = fuzz_scratch::MakeFolder("fuzz-exchange");
        if (Root.empty())
            std::abort(); // no scratch folder: nothing this run finds would mean anything
        setenv("XDG_RUNTIME_DIR", Root.c_str(), 1);
        bool existed = false;
        Writer = std::make_unique<corvane::TAppMem>("FUZZ", TGBTileExchanger::BlockSize, false, existed);
        pixlark::GBColorController = &Controller;
        Exchanger.TileData = &Tiles;
        Exchanger.SetFileName("Fuzz");
        Exchanger.SetActive(true);
        if (!Writer->Memory || !Exchanger.GetActive())
            std::abort();
    }

    ~TReceiver()
    {
        Exchanger.SetActive(false);
        Writer.reset();
        SetTileCount(0);
        pixlark::GBColorController = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(Root, ignored);
    }

    void SetTileCount(int32_t count)
    {
        while (Tiles.GetCount() > count) {
            delete static_cast<pixlark::TGBTile*>(Tiles.Last());
            Tiles.Delete(Tiles.GetCount() - 1);
        }
        while (Tiles.GetCount() < count)
            Tiles.Add(new pixlark::TGBTile{});
    }

    std::string Root;
    pixlark::TGBColorController Controller{static_cast<platform::HDC>(0)};
    std::unique_ptr<corvane::TAppMem> Writer;
    platform::TList Tiles;
    TGBTileExchanger Exchanger{nullptr, true};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TReceiver receiver;
    if (size < fuzz_inputs::ExchangeControlSize)
        return 0;
    auto* block = static_cast<uint8_t*>(receiver.Writer->Memory);
    std::memset(block, 0, TGBTileExchanger::BlockSize);
    size_t at = fuzz_inputs::ExchangeControlSize;
    for (const fuzz_inputs::TBlockPart& part : fuzz_inputs::ExchangeBlockParts) {
        const size_t count = std::min<size_t>(size - at, static_cast<size_t>(part.Size));
        std::memcpy(block + part.Offset, data + at, count);
        at += count;
    }

    receiver.SetTileCount(data[0]);
    const int32_t before = receiver.Tiles.GetCount();
    const uint32_t code = static_cast<uint32_t>(data[1] | data[2] << 8);
    platform::TMessage message{0, code, 0, 0};
    receiver.Exchanger.MessageHandler(message);

    // Only the whole-list announcements may change the count, and never beyond the block.
    const bool listCode = code >= TGBTileExchanger::CodeTotal && code <= TGBTileExchanger::CodeDim;
    const int32_t after = receiver.Tiles.GetCount();
    if (listCode ? after > receiver.Exchanger.Capacity() : after != before)
        std::abort();
    return 0;
}
