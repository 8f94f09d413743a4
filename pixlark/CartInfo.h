// TCartInfo: what a host knows of one cartridge image, as the cartridge list shows it: a display
// name, the title stored in the image, its file, and whether it is a Game Boy Color cartridge.
// The host fills it in; the list only reads it.
#pragma once

#include <platform/base/Component.h>

#include <cstdint>
#include <string>

namespace pixlark {

// The console a cartridge is to be started as: its own default, the first Game Boy, the Super
// Game Boy, the Game Boy Color. For the host's use; nothing in the library reads it.
enum THardwareStart : uint8_t { hsDefault, hsGB, hsSGB, hsGBC };

class TCartInfo : public platform::TObject {
private:
    std::string Name;
    std::string CartName;
    std::string FileName;

public:
    const std::string& GetName() const { return Name; }
    // Stores Value without its leading and trailing characters of code 32 or less.
    void SetName(const std::string& Value);
    const std::string& GetCartName() const { return CartName; }
    // Stores the trimmed title; an item without a name then takes the capitalised title as its
    // name: "My game dx" for "MY GAME DX", the first character upper-cased and every later
    // letter A-Z lower-cased, other bytes kept (nothing when the title is empty too).
    void SetCartName(const std::string& Value);
    const std::string& GetFileName() const { return FileName; }
    void SetFileName(const std::string& Value); // stores the trimmed value

    // A Game Boy Color cartridge: the list draws the colour-cartridge icon before its name.
    bool GBCCart = false;
};

} // namespace pixlark
