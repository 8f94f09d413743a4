// MinimizeName: a file path shortened to a pixel width in a canvas's font, as a menu of recently
// used files shows it: leading folders give way to "...", and the file name always stays whole.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class TCanvas;

// FileName shortened to at most MaxLen pixels as Canvas.TextWidth measures it. Both '/' and '\'
// separate folders. The path is a root (a drive "C:" with the separator after it, or the leading
// separators; possibly empty), then folders (each ending with its separator), then the file name
// (what follows the last separator). The answer is the first of these that fits:
//   the whole path;
//   the root, "...", the separator that ended the last dropped folder and the folders left, as
//   whole folders are dropped from the left one at a time ("C:\...\Sprites\hero.gbo",
//   "C:\...\hero.gbo");
//   "...", the separator before the file name, and the file name (".../hero.gbo");
//   the file name alone, which is the answer even when it is wider than MaxLen.
std::string MinimizeName(const std::string& FileName, const TCanvas& Canvas, int32_t MaxLen);

} // namespace platform
