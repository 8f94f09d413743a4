// A second application for the live-link tests: a headless tool with a main form, an
// application message and a tile exchanger on it, joined to the session of its
// XDG_RUNTIME_DIR. It takes one command per line on standard input and answers one line each;
// events print as they happen, so a receiver's event lines are written before the publisher's
// call returns.
//   ready PID                      once running
//   open NAME ro|rw                a new exchanger (inactive) named NAME    -> ok
//   tiles COUNT SIZE SEED          TileData := COUNT seeded tiles, TileSize := SIZE (0..3) -> ok
//   size SIZE                      TileSize := SIZE, nothing published     -> ok
//   name NAME | active 0|1         SetFileName / SetActive                 -> ok
//   pixel T X Y V | colorset T W   the host edits tile T                    -> ok
//   palette B0 B1 B2 B3            the colour controller's palette          -> ok
//   cgb I COLOR | sgb I COLOR      colour I of the controller's CGB or SGB sets -> ok
//   publish tile N|list|dim|pal|sets|total                                  -> ok
//   state                          -> state active=A size=WxH count=C pal=HEX cgb=HASH sgb=HASH tiles=HASH
//   tile N                         -> tile N PIXELS-HEX(W x H) WORD
//   peek OFFSET COUNT              the block through a view of its own      -> data HEX
//   poke OFFSET HEX                write the block through a view of its own -> ok
//   signal CODE                    broadcast the exchange message from another window -> ok
//   listen NAME                    an application message NAME on the form -> ok; each arrival
//                                  prints: appmsg W L
//   send W L                       broadcast through it                     -> ok
//   timeout MS                     wait at most MS for other tools' answers -> ok
//   quiet                          print no more events (for long runs)      -> ok
//   quit                           -> bye, then exits
// Events: event CHANGE TILENR. Failures: error MESSAGE.
#include <corvane/AppMem.h>
#include <corvane/AppMessage.h>
#include <pixlark/ColorController.h>
#include <pixlark/GBTileExchanger.h>
#include <platform/base/List.h>
#include <platform/session/SocketTransport.h>
#include <platform/ui/Application.h>
#include <platform/ui/Form.h>
#include <platform/ui/PeerLink.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace {

using namespace pixlark;
using platform::Application;

const char* const ChangeNames[] = {"GBTETile", "GBTETotal", "GBTEList", "GBTEDim", "GBTEPal", "GBTEColSets"};

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Hex(const uint8_t* bytes, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// FNV-1a: a short fingerprint so that two processes can compare whole tile sets in one line.
struct TFingerprint {
    uint64_t Value = 14695981039346656037ull;
    void Add(const void* data, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            Value = (Value ^ static_cast<const uint8_t*>(data)[i]) * 1099511628211ull;
    }
    std::string Text() const { return std::to_string(Value); }
};

class TTool {
public:
    TTool()
    {
        Application->CreateForm(Form);
        Controller = std::make_unique<TGBColorController>(static_cast<platform::HDC>(0));
        GBColorController = Controller.get();
    }

    ~TTool()
    {
        Exchanger.reset();
        Listener.reset();
        FreeTiles();
        GBColorController = nullptr;
    }

    std::string Run(const std::string& line)
    {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "open")
            return Open(in);
        if (command == "tiles")
            return MakeTiles(in);
        if (command == "size") {
            int size = 0;
            in >> size;
            Exchanger->SetTileSize(static_cast<TGBTileSize>(size));
        } else if (command == "name") {
            std::string name;
            in >> name;
            Exchanger->SetFileName(name);
        } else if (command == "active") {
            int on = 0;
            in >> on;
            Exchanger->SetActive(on != 0);
        } else if (command == "pixel") {
            int t = 0, x = 0, y = 0, v = 0;
            in >> t >> x >> y >> v;
            Tile(t).Pixels[y * 32 + x] = static_cast<uint8_t>(v);
        } else if (command == "colorset") {
            int t = 0, word = 0;
            in >> t >> word;
            SetColorSetWord(Tile(t), static_cast<uint16_t>(word));
        } else if (command == "palette") {
            TGBPalette palette{};
            for (uint8_t& b : palette) {
                int v = 0;
                in >> v;
                b = static_cast<uint8_t>(v);
            }
            Controller->SetPalette(palette);
        } else if (command == "cgb" || command == "sgb") {
            size_t index = 0;
            TColor color = 0;
            in >> index >> color;
            TGBColorSets sets = command == "cgb" ? Controller->CGBSets : Controller->SGBSets;
            sets.at(index) = color;
            command == "cgb" ? Controller->SetCGBSets(sets) : Controller->SetSGBSets(sets);
        } else if (command == "publish") {
            Publish(in);
        } else if (command == "state") {
            return State();
        } else if (command == "tile") {
            int t = 0;
            in >> t;
            return TileLine(t);
        } else if (command == "peek" || command == "poke") {
            return Block(command, in);
        } else if (command == "signal") {
            uint32_t code = 0;
            in >> code;
            corvane::TAppMessage(nullptr, "GBQVTILE" + Exchanger->GetFileName())
                .SendAppMessage(static_cast<uint16_t>(code), 0);
        } else if (command == "listen") {
            std::string name;
            std::getline(in >> std::ws, name);
            Listener = std::make_unique<corvane::TAppMessage>(Form, name);
            Listener->OnAppMessage = [](platform::TMessage& m) {
                Say("appmsg " + std::to_string(m.WParam) + " " + std::to_string(m.LParam));
            };
            Listener->SetActive(true);
        } else if (command == "send") {
            uint32_t w = 0, l = 0;
            in >> w >> l;
            Listener->SendAppMessage(static_cast<uint16_t>(w), l);
        } else if (command == "timeout") {
            long ms = 0;
            in >> ms;
            platform::GetSessionTransport()->Timeout = std::chrono::milliseconds(ms);
        } else if (command == "quiet") {
            Quiet = true;
        } else if (command == "quit") {
            Application->Terminate();
            return "bye";
        } else {
            return "error unknown command " + command;
        }
        return "ok";
    }

private:
    std::string Open(std::istream& in)
    {
        std::string name, access;
        in >> name >> access;
        Exchanger = std::make_unique<TGBTileExchanger>(Form, access == "ro");
        Exchanger->TileData = &Tiles;
        Exchanger->OnChange = [this](TGBTileExchangerChange chg, int32_t nr) {
            if (!Quiet)
                Say(std::string("event ") + ChangeNames[chg] + " " + std::to_string(nr));
        };
        Exchanger->SetFileName(name);
        return "ok";
    }

    std::string MakeTiles(std::istream& in)
    {
        int count = 0, size = 0;
        uint32_t seed = 0;
        in >> count >> size >> seed;
        FreeTiles();
        for (int n = 0; n < count; ++n) {
            auto* tile = new TGBTile{};
            for (uint8_t& pixel : tile->Pixels)
                pixel = static_cast<uint8_t>(Next(seed) & 3);
            tile->ColorSet[0] = static_cast<uint8_t>(Next(seed) & 7);
            tile->ColorSet[1] = static_cast<uint8_t>(Next(seed) & 7);
            Tiles.Add(tile);
        }
        Exchanger->SetTileSize(static_cast<TGBTileSize>(size));
        return "ok";
    }

    static uint32_t Next(uint32_t& seed)
    {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 16;
    }

    void Publish(std::istream& in)
    {
        std::string part;
        in >> part;
        if (part == "tile") {
            int n = 0;
            in >> n;
            Exchanger->TileToExchange(n);
        } else if (part == "list") {
            Exchanger->ListToExchange();
        } else if (part == "dim") {
            Exchanger->DimToExchange();
        } else if (part == "pal") {
            Exchanger->PalToExchange();
        } else if (part == "sets") {
            Exchanger->ColorSetsToExchange();
        } else if (part == "total") {
            Exchanger->TotalToExchange();
        }
    }

    // Only the W x H corner of each record travels, so only that is compared.
    void AddCorner(TFingerprint& print, const TGBTile& tile) const
    {
        for (int32_t y = 0; y < Exchanger->GetTileHeight(); ++y)
            print.Add(tile.Pixels + y * 32, static_cast<size_t>(Exchanger->GetTileWidth()));
        print.Add(tile.ColorSet, 2);
    }

    std::string State() const
    {
        TFingerprint tiles, cgb, sgb;
        for (void* item : Tiles)
            AddCorner(tiles, *static_cast<TGBTile*>(item));
        cgb.Add(Controller->CGBSets.data(), sizeof Controller->CGBSets);
        sgb.Add(Controller->SGBSets.data(), sizeof Controller->SGBSets);
        return "state active=" + std::to_string(Exchanger->GetActive()) +
               " size=" + std::to_string(Exchanger->GetTileWidth()) + "x" + std::to_string(Exchanger->GetTileHeight()) +
               " count=" + std::to_string(Tiles.GetCount()) + " pal=" + Hex(Controller->Palette.data(), 4) +
               " cgb=" + cgb.Text() + " sgb=" + sgb.Text() + " tiles=" + tiles.Text();
    }

    std::string TileLine(int t)
    {
        std::string pixels;
        for (int32_t y = 0; y < Exchanger->GetTileHeight(); ++y)
            pixels += Hex(Tile(t).Pixels + y * 32, static_cast<size_t>(Exchanger->GetTileWidth()));
        return "tile " + std::to_string(t) + " " + pixels + " " + std::to_string(GetColorSetWord(Tile(t)));
    }

    std::string Block(const std::string& command, std::istream& in)
    {
        bool existed = false;
        corvane::TAppMem view(Exchanger->GetFileName(), TGBTileExchanger::BlockSize, command == "peek", existed);
        if (!view.Memory)
            return "error no block";
        auto* bytes = static_cast<uint8_t*>(view.Memory);
        size_t offset = 0;
        in >> offset;
        if (command == "peek") {
            size_t count = 0;
            in >> count;
            return "data " + Hex(bytes + offset, count);
        }
        std::string hex;
        in >> hex;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes[offset + i / 2] = static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return "ok";
    }

    TGBTile& Tile(int t) { return *static_cast<TGBTile*>(Tiles.Get(t)); }

    void FreeTiles()
    {
        for (void* item : Tiles)
            delete static_cast<TGBTile*>(item);
        Tiles.Clear();
    }

    platform::TForm* Form = nullptr;
    std::unique_ptr<TGBColorController> Controller;
    platform::TList Tiles;
    std::unique_ptr<TGBTileExchanger> Exchanger;
    std::unique_ptr<corvane::TAppMessage> Listener;
    bool Quiet = false;
};

// Splits standard input into lines and runs each as it completes.
class TCommandReader {
public:
    explicit TCommandReader(TTool& tool) : Tool(tool) {}
    void ReadAvailable()
    {
        char chunk[4096];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            Application->RemoveEventSource(STDIN_FILENO);
            Application->Terminate();
            return;
        }
        Pending.append(chunk, static_cast<size_t>(n));
        for (size_t end; (end = Pending.find('\n')) != std::string::npos;) {
            std::string line = Pending.substr(0, end);
            Pending.erase(0, end + 1);
            try {
                Say(Tool.Run(line));
            } catch (const std::exception& e) {
                Say(std::string("error ") + e.what());
            }
        }
    }

private:
    TTool& Tool;
    std::string Pending;
};

} // namespace

int main()
{
    Application->SetBackendName("headless");
    TTool tool;
    TCommandReader reader(tool);
    Application->AddEventSource(STDIN_FILENO, [&reader] { reader.ReadAvailable(); });
    platform::JoinPeerSession();
    Say("ready " + std::to_string(getpid()));
    Application->Run();
    return 0;
}
