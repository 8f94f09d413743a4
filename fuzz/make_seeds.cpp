// Makes the seed corpora of the fuzz targets whose inputs our own classes write: GBO object
// files of both versions as TGBOFile and TProGBOFile write them, tile-exchange blocks of every
// tile size as a publishing TGBTileExchanger leaves them, cartridge images as the tests' image
// writer makes them, and tile-set and map documents as their classes save them, each also in
// near-valid forms (cut short, a damaged field). The seeds are laid out as FuzzInputs.h says.
//   make_seeds DIR           writes DIR/gbofile/*, DIR/tileexchange/*, DIR/gbcartheader/* and
//                            DIR/documents/*
//   make_seeds --check DIR   writes nothing; fails naming each seed that differs from DIR's
#include <corvane/AppMem.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBMapDocument.h>
#include <pixlark/GBTileDocument.h>
#include <pixlark/GBTileExchanger.h>
#include <pixlark/ProGboFile.h>
#include <pixlark/gbofile.h>
#include <platform/base/List.h>
#include <platform/base/LittleEndian.h>

#include "../tests/support/CartImage.h"
#include "FuzzInputs.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scratch.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using pixlark::TGBTileExchanger;

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Writes each seed, or with Check compares it with the file already there (none is empty, so a
// missing file differs too).
struct TSeedSink {
    fs::path Root;
    bool Check = false;
    int Differences = 0;

    void Put(const std::string& target, const std::string& name, const Bytes& bytes)
    {
        const fs::path path = Root / target / name;
        if (Check) {
            if (ReadFile(path) != bytes) {
                std::fprintf(stderr, "%s: differs from what make_seeds writes\n", path.c_str());
                ++Differences;
            }
            return;
        }
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
};

// A few seeded bytes, so that records and tiles differ from each other.
Bytes Pattern(size_t count, uint32_t seed)
{
    Bytes bytes(count);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// GBO object files.

// A sample file of one version: three records, one of them grown (so its old copy is
// deleted) and one deleted.
struct TGBOSample {
    const char* Name;
    int32_t HeaderSize;
    int32_t SizeOffset; // of the signed data size within a header
    uint16_t ThirdID; // of every record (version 1 only)
    int64_t LastHeader; // offset of the last record's header
    Bytes File;
};

template <class File, class... Third>
TGBOSample WriteSample(TGBOSample sample, const fs::path& path, Third... third)
{
    {
        File f(path.string(), true);
        const Bytes a = Pattern(16, 1), b = Pattern(40, 2), c = Pattern(8, 3), grown = Pattern(64, 4);
        f.SaveTo(1, 1, third..., static_cast<int32_t>(a.size()), a.data());
        f.SaveTo(2, 7, third..., static_cast<int32_t>(b.size()), b.data());
        f.SaveTo(1, 2, third..., static_cast<int32_t>(c.size()), c.data());
        f.SaveTo(1, 1, third..., static_cast<int32_t>(grown.size()), grown.data());
        if (f.Locate(1, 2, third...))
            f.DeleteObject();
        f.Locate(1, 1, third...);
        sample.LastHeader = f.GetHeaderStart();
    }
    sample.File = ReadFile(path);
    return sample;
}

// The target's input: the control bytes, then the file from offset from on.
Bytes GBOInput(uint8_t flags, uint16_t id, uint16_t objectId, uint16_t thirdId, uint8_t bufferUnits, const Bytes& file,
               size_t from = 0)
{
    Bytes input{flags};
    platform::AppendLE16(input, id);
    platform::AppendLE16(input, objectId);
    platform::AppendLE16(input, thirdId);
    input.push_back(bufferUnits);
    input.insert(input.end(), file.begin() + static_cast<std::ptrdiff_t>(from), file.end());
    return input;
}

Bytes Head(const Bytes& bytes, int64_t count) { return Bytes(bytes.begin(), bytes.begin() + count); }

void MakeGBOSeeds(TSeedSink& sink, const fs::path& scratch)
{
    const fs::path path = scratch / "sample.gbo";
    const TGBOSample samples[] = {
        WriteSample<pixlark::gbofile::TGBOFile>({"v0", 8, 4, 0, 0, {}}, path),
        WriteSample<pixlark::ProGboFile::TProGBOFile>({"v1", 20, 16, 3, 0, {}}, path, uint16_t{3}),
    };
    const uint8_t whole = fuzz_inputs::GBOWholeFile;
    for (const TGBOSample& v : samples) {
        const auto put = [&](const char* name, const Bytes& input) {
            sink.Put("gbofile", v.Name + std::string("-") + name, input);
        };
        const int64_t size = static_cast<int64_t>(v.File.size());
        // The grown record, read into a buffer of its size; then a record that is not there.
        put("records", GBOInput(whole, 1, 1, v.ThirdID, 4, v.File));
        put("missing-record", GBOInput(whole, 9, 9, v.ThirdID, 1, v.File));
        // The same records behind the signature the target writes itself.
        put("records-only", GBOInput(0, 2, 7, v.ThirdID, 3, v.File, 4));
        put("empty", GBOInput(whole, 1, 1, v.ThirdID, 1, Head(v.File, 4)));
        // A last record whose data runs past the end, then one whose header is cut short.
        put("cut-data", GBOInput(whole, 1, 1, v.ThirdID, 4, Head(v.File, size - 5)));
        put("cut-header", GBOInput(whole, 1, 1, v.ThirdID, 4, Head(v.File, v.LastHeader + v.HeaderSize / 2)));
        Bytes negative = v.File;
        platform::PutLE32(negative.data() + v.LastHeader + v.SizeOffset, static_cast<uint32_t>(-1));
        put("negative-size", GBOInput(whole, 1, 1, v.ThirdID, 4, negative));
    }
    Bytes notGBO = samples[0].File, otherVersion = samples[1].File;
    notGBO[2] = 'X';
    otherVersion[3] = '7';
    sink.Put("gbofile", "not-a-gbo-file", GBOInput(whole, 1, 1, 0, 1, notGBO));
    sink.Put("gbofile", "unsupported-version", GBOInput(whole, 1, 1, 3, 1, otherVersion));
}

// Tile-exchange blocks.

// A publisher of its own session: the block it leaves is read through a second view.
class TPublisher {
public:
    explicit TPublisher(const fs::path& runtime)
    {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        pixlark::GBColorController = &Controller;
        Controller.SetPalette({3, 1, 2, 0});
        pixlark::TGBColorSets sets{};
        for (size_t i = 0; i < sets.size(); ++i)
            sets[i] = static_cast<platform::TColor>(0x00102030u * (i + 1) & 0x00FFFFFFu);
        Controller.SetCGBSets(sets);
        Exchanger.TileData = &Tiles;
        Exchanger.SetFileName("Seeds");
    }

    ~TPublisher()
    {
        Exchanger.SetActive(false);
        SetTiles(0);
        pixlark::GBColorController = nullptr;
    }

    // The block after the publisher has connected with count tiles of size.
    Bytes Publish(pixlark::TGBTileSize size, int32_t count)
    {
        Exchanger.SetActive(false);
        SetTiles(count);
        Exchanger.SetTileSize(size);
        Exchanger.SetActive(true);
        bool existed = false;
        corvane::TAppMem view("Seeds", TGBTileExchanger::BlockSize, true, existed);
        if (!view.Memory)
            throw std::runtime_error("the exchange block cannot be read back");
        const auto* block = static_cast<const uint8_t*>(view.Memory);
        return Bytes(block, block + TGBTileExchanger::BlockSize);
    }

private:
    void SetTiles(int32_t count)
    {
        for (void* tile : Tiles)
            delete static_cast<pixlark::TGBTile*>(tile);
        Tiles.Clear();
        for (int32_t n = 0; n < count; ++n) {
            auto* tile = new pixlark::TGBTile{};
            const Bytes pixels = Pattern(sizeof tile->Pixels, static_cast<uint32_t>(n + 10));
            for (size_t i = 0; i < pixels.size(); ++i)
                tile->Pixels[i] = pixels[i] & 3;
            pixlark::SetColorSetWord(*tile, static_cast<uint16_t>(n % 8 | (7 - n % 8) << 8));
            Tiles.Add(tile);
        }
    }

    pixlark::TGBColorController Controller{static_cast<platform::HDC>(0)};
    platform::TList Tiles;
    TGBTileExchanger Exchanger{nullptr, false};
};

// The target's input for a block: its parts in the target's order, the pixel area cut after
// the first pixelBytes.
Bytes ExchangeInput(uint8_t countBefore, uint16_t code, const Bytes& block, int32_t pixelBytes)
{
    Bytes input{countBefore};
    platform::AppendLE16(input, code);
    for (const fuzz_inputs::TBlockPart& part : fuzz_inputs::ExchangeBlockParts) {
        const int32_t size = part.Offset == TGBTileExchanger::PixelsOffset ? pixelBytes : part.Size;
        input.insert(input.end(), block.begin() + part.Offset, block.begin() + part.Offset + size);
    }
    return input;
}

void MakeExchangeSeeds(TSeedSink& sink, const fs::path& scratch)
{
    TPublisher publisher(scratch);
    constexpr int32_t tiles = 3;
    const struct {
        pixlark::TGBTileSize Size;
        const char* Name;
        int32_t Bytes;
    } sizes[] = {{pixlark::gbts8x8, "8x8", 64},
                 {pixlark::gbts8x16, "8x16", 128},
                 {pixlark::gbts16x16, "16x16", 256},
                 {pixlark::gbts32x32, "32x32", 1024}};
    for (const auto& size : sizes)
        sink.Put(
            "tileexchange", std::string("total-") + size.Name,
            ExchangeInput(0, TGBTileExchanger::CodeTotal, publisher.Publish(size.Size, tiles), tiles * size.Bytes));

    // Each other announcement on one block; the receiver's own count before differs from it.
    const Bytes block = publisher.Publish(pixlark::gbts8x16, tiles);
    const int32_t pixels = tiles * 128;
    sink.Put("tileexchange", "list-shrinks", ExchangeInput(5, TGBTileExchanger::CodeList, block, pixels));
    sink.Put("tileexchange", "dim-grows", ExchangeInput(1, TGBTileExchanger::CodeDim, block, pixels));
    sink.Put("tileexchange", "pal", ExchangeInput(tiles, TGBTileExchanger::CodePal, block, pixels));
    sink.Put("tileexchange", "color-sets", ExchangeInput(tiles, TGBTileExchanger::CodeColorSets, block, pixels));
    sink.Put("tileexchange", "tile-1", ExchangeInput(tiles, 1, block, pixels));
    sink.Put("tileexchange", "tile-beyond-count", ExchangeInput(tiles, 40, block, pixels));

    // What a receiver must not trust: counts beyond the block either way, and dimensions that
    // are no tile size.
    const auto patched = [&](int32_t offset, int32_t value) {
        Bytes copy = block;
        platform::PutLE32(copy.data() + offset, static_cast<uint32_t>(value));
        return ExchangeInput(0, TGBTileExchanger::CodeTotal, copy, pixels);
    };
    sink.Put("tileexchange", "count-beyond-capacity", patched(TGBTileExchanger::CountOffset, 100000));
    sink.Put("tileexchange", "negative-count", patched(TGBTileExchanger::CountOffset, -1));
    sink.Put("tileexchange", "odd-width", patched(TGBTileExchanger::WidthOffset, 12));
}

// Cartridge images: the target reads the image as it is.

void MakeCartHeaderSeeds(TSeedSink& sink)
{
    const cartimage::TCartFields good{.Title = "HELLO WORLD",
                                      .CGBFlag = 0x80,
                                      .CartType = 0x03,
                                      .RAMSizeCode = 0x02,
                                      .Size = 0x150 + 64,
                                      .Tiles = cartimage::PatternTiles(4)};
    const Bytes image = cartimage::MakeImage(good);
    sink.Put("gbcartheader", "good", image);
    sink.Put("gbcartheader", "sixteen-byte-title",
             cartimage::MakeImage({.Title = "ABCDEFGHIJKLMNOP", .CartType = 0x01, .Size = 0x150}));
    sink.Put("gbcartheader", "colour-only",
             cartimage::MakeImage({.Title = "ONLY",
                                   .CGBFlag = 0xC0,
                                   .CartType = 0x1B,
                                   .ROMSizeCode = 0x05,
                                   .RAMSizeCode = 0x03,
                                   .Size = 0x200}));
    for (const size_t cut : {0x100, 0x143, 0x144, 0x14A, 0x14D, 0x14E, 0x14F, 0x150})
        sink.Put("gbcartheader", "cut-" + std::to_string(cut), Head(image, static_cast<int64_t>(cut)));
    Bytes damaged = image;
    damaged[0x14D] ^= 0x01;
    sink.Put("gbcartheader", "bad-header-checksum", damaged);
    damaged = image;
    damaged[0x14F] ^= 0x80;
    sink.Put("gbcartheader", "bad-global-checksum", damaged);
    sink.Put("gbcartheader", "all-ff", Bytes(0x150, 0xFF));
}

// Documents.

// The file the records make, as the documents' writer lays it out.
Bytes DocumentFile(const pixlark::TGBDocumentRecords& records, const fs::path& scratch)
{
    const fs::path path = scratch / "document";
    pixlark::WriteDocumentRecords(path.string(), records);
    return ReadFile(path);
}

pixlark::TGBDocumentRecords SampleTileSet(pixlark::TGBTileSize size, int32_t count)
{
    pixlark::TGBTileDocument doc;
    doc.TileSize = size;
    for (int32_t n = 0; n < count; ++n) {
        auto* tile = new pixlark::TGBTile{};
        const Bytes pixels = Pattern(sizeof tile->Pixels, static_cast<uint32_t>(n + 20));
        for (size_t i = 0; i < pixels.size(); ++i)
            tile->Pixels[i] = pixels[i] & 3;
        tile->ColorSet[0] = static_cast<uint8_t>(n % 8);
        doc.Tiles.Tiles.Add(tile);
    }
    doc.ColorMode = pixlark::gbcmGBC;
    doc.OtherRecords = {{40, 1, 2, Pattern(5, 9), -1}};
    return doc.ToRecords("sample");
}

pixlark::TGBDocumentRecords SampleMap()
{
    pixlark::TGBMapDocument doc;
    doc.TileSetReference = "tiles/sample.tiles";
    doc.Map.SetBounds(3, 2, false);
    for (int32_t i = 0; i < 6; ++i)
        doc.Map.Cells[i] = {static_cast<uint16_t>(i), static_cast<uint8_t>(i % 3), 0x30, static_cast<uint16_t>(i + 1)};
    doc.Map.SetTileCount(2);
    pixlark::TGBPropDef def{};
    def.Name.Assign("solid");
    doc.Map.InsertPropDef(0, def);
    doc.Map.GetPropData(0)[4] = 7;
    return doc.ToRecords("sample");
}

void MakeDocumentSeeds(TSeedSink& sink, const fs::path& scratch)
{
    const auto put = [&](const std::string& name, const pixlark::TGBDocumentRecords& records) {
        sink.Put("documents", name, DocumentFile(records, scratch));
    };
    const pixlark::TGBDocumentRecords tiles = SampleTileSet(pixlark::gbts8x16, 3), map = SampleMap();
    put("tiles-8x16", tiles);
    put("tiles-32x32", SampleTileSet(pixlark::gbts32x32, 1));
    put("map", map);
    // Near-valid: a value just outside its range, a record of the wrong size, a newer version.
    auto changed = [](pixlark::TGBDocumentRecords records, size_t record, size_t at, uint8_t value) {
        records[record].Data[at] = value;
        return records;
    };
    put("tiles-pixel-4", changed(tiles, 1, 5 + 9, 4));
    put("tiles-version-2", changed(tiles, 0, 4, 2));
    put("map-colour-group-3", changed(map, 2, 4 + 2, 3));
    pixlark::TGBDocumentRecords climbing = map, cut = map;
    climbing[1].Data = Bytes{'.', '.', '/', 'a'};
    put("map-climbing-reference", climbing);
    cut[3].Data.pop_back();
    put("map-properties-cut", cut);
    const Bytes whole = DocumentFile(tiles, scratch);
    sink.Put("documents", "tiles-file-cut", Head(whole, static_cast<int64_t>(whole.size()) - 3));
}

} // namespace

int main(int argc, char** argv)
{
    TSeedSink sink;
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0) {
        sink.Check = true;
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds [--check] DIR\n");
        return 2;
    }
    sink.Root = argv[argc - 1];
    const fs::path scratch = fuzz_scratch::MakeFolder("make_seeds");
    if (scratch.empty()) {
        std::fprintf(stderr, "make_seeds: cannot make a scratch folder in %s\n", fuzz_scratch::Folder().c_str());
        return 1;
    }
    try {
        MakeGBOSeeds(sink, scratch);
        MakeExchangeSeeds(sink, scratch);
        MakeCartHeaderSeeds(sink);
        MakeDocumentSeeds(sink, scratch);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        sink.Differences = -1;
    }
    fs::remove_all(scratch);
    return sink.Differences == 0 ? 0 : 1;
}
