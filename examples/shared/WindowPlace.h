// --at X,Y of the example editors: where a window's top-left corner goes on the screen, so that
// two editors can stand side by side.
#pragma once

#include <platform/base/ProgramMain.h>
#include <platform/base/StrUtils.h>
#include <platform/base/Types.h>

#include <string>

namespace examples_shared {

// "X,Y" with X and Y from 0 to 32767; anything else is a usage error naming the text.
inline platform::TPoint ParseWindowPlace(const std::string& Text)
{
    const size_t comma = Text.find(',');
    if (comma != std::string::npos) {
        const auto x = platform::TryStrToInt(Text.substr(0, comma));
        const auto y = platform::TryStrToInt(Text.substr(comma + 1));
        if (x && y && *x >= 0 && *y >= 0 && *x <= 32767 && *y <= 32767)
            return {*x, *y};
    }
    throw platform::EProgramError(platform::ExitUsage, "--at wants X,Y (0 to 32767), not \"" + Text + "\"");
}

} // namespace examples_shared
