// Options that several gbtool commands share: how bytes go out (--format, --name), which
// console an export is for (--target) and the colour mode of a picture (--mode).
#pragma once

#include <tools/gbtool/cli.h>

#include <pixlark/GBDataArray.h>
#include <pixlark/GBExport.h>
#include <pixlark/gbconst.h>

#include <optional>
#include <string>

namespace gbtool {

struct DataArrayOptions {
    pixlark::TGBDataFormat Format = pixlark::gbdfBinary;
    std::string Name; // the array's name; "" for binary
};

// --format bin|c|asm (default bin) and --name NAME, which c and asm need and bin refuses.
DataArrayOptions ParseDataArrayOptions(const platform::TProgramArgs& parsed);
// --target dmg|dmg-background|gbc|gbc-background (default dmg).
pixlark::TGBExportTarget ParseExportTarget(const platform::TProgramArgs& parsed);
// --mode pocket|gameboy|gbc|sgb|gbc-filtered; nullopt when it is not given.
std::optional<pixlark::TGBColorMode> ParseColorMode(const platform::TProgramArgs& parsed);
// The name of a target as --target takes it.
std::string_view TargetName(pixlark::TGBExportTarget target);

} // namespace gbtool
