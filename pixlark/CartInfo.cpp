/*
 * Trims each text before storing it, and lets a title fill in the name only while that is empty.
 */
#include <pixlark/CartInfo.h>

#include <platform/base/StrUtils.h>

#include <algorithm>

namespace pixlark {

namespace {

std::string Capitalised(std::string_view text)
{
    // The clamped start keeps substr from throwing on empty text.
    return platform::UpperCase(text.substr(0, 1)) + platform::LowerCase(text.substr(std::min<size_t>(1, text.size())));
}

} // namespace

void TCartInfo::SetName(const std::string& Value) { Name = platform::Trim(Value); }

void TCartInfo::SetCartName(const std::string& Value)
{
    CartName = platform::Trim(Value);
    if (Name.empty())
        SetName(Capitalised(CartName));
}

void TCartInfo::SetFileName(const std::string& Value) { FileName = platform::Trim(Value); }

} // namespace pixlark
