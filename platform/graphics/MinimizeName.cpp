/*
 * Shortens a path to a pixel width by building candidate strings and measuring them in order.
 * Split cuts the path into views, Candidates joins them into forms, and MinimizeName returns the
 * first that fits.
 */
#include <platform/graphics/Canvas.h>
#include <platform/graphics/MinimizeName.h>

#include <string_view>
#include <vector>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct TPathParts {
    // These views point into the string given to Split, which must outlive them.
    std::string_view Root;
    std::vector<std::string_view> Folders; // each with its separator
    std::string_view FileName;
};

TPathParts Split(std::string_view path)
{
    TPathParts parts;
    size_t rootEnd = 0;
    // "C:\a" has the root "C:\", "C:a" has "C:", and "\\a" has both leading separators.
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':')
        rootEnd = path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    else
        while (rootEnd < path.size() && IsSeparator(path[rootEnd]))
            ++rootEnd;
    parts.Root = path.substr(0, rootEnd);
    size_t start = rootEnd;
    for (size_t i = rootEnd; i < path.size(); ++i)
        if (IsSeparator(path[i])) {
            parts.Folders.push_back(path.substr(start, i + 1 - start));
            start = i + 1;
        }
    parts.FileName = path.substr(start);
    return parts;
}

// The shortened forms in the order the header gives, from the longest.
std::vector<std::string> Candidates(const std::string& path)
{
    const TPathParts p = Split(path);
    std::vector<std::string> forms{path};
    for (size_t dropped = 1; dropped <= p.Folders.size(); ++dropped) {
        // For "C:\Art\Sprites\hero.gbo", dropping one folder gives "C:\...\Sprites\hero.gbo" and
        // dropping two gives "C:\...\hero.gbo".
        std::string form = std::string(p.Root) + "..." + p.Folders[dropped - 1].back();
        for (size_t i = dropped; i < p.Folders.size(); ++i)
            form += p.Folders[i];
        forms.push_back(form + std::string(p.FileName));
    }
    // Without folders the separator must come from the root; "hero.gbo" and "C:hero.gbo" offer
    // none, so they skip this form.
    const std::string_view beforeName = p.Folders.empty() ? p.Root : p.Folders.back();
    if (!beforeName.empty() && IsSeparator(beforeName.back()))
        forms.push_back("..." + std::string(1, beforeName.back()) + std::string(p.FileName));
    forms.emplace_back(p.FileName);
    return forms;
}

} // namespace

std::string MinimizeName(const std::string& FileName, const TCanvas& Canvas, int32_t MaxLen)
{
    const std::vector<std::string> forms = Candidates(FileName);
    for (const std::string& form : forms)
        if (Canvas.TextWidth(form) <= MaxLen)
            return form;
    // The list is never empty, since the bare file name is always added last.
    return forms.back();
}

} // namespace platform
