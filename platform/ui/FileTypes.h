// The desktop's file types, after the freedesktop.org rules: the MIME type of an extension from
// the shared MIME database, a type's default application from the mimeapps.list files, and that
// application's desktop entry. Every file is outside data: each is read up to MaxFileTypeFileSize
// bytes, only when it is a regular file, and what cannot be understood in it is skipped. Nothing
// here raises for missing or damaged files, and nothing is run.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// The most of one file that is read; a file cut there loses its last, incomplete line.
inline constexpr size_t MaxFileTypeFileSize = 4 << 20;

// The MIME type of files named "*" + Extension (".txt", with its dot; "" for anything else), from
// the globs2 files of $XDG_DATA_HOME/mime and then of each $XDG_DATA_DIRS folder's mime folder.
// Lines read "weight:type:glob" with an optional ":flags" ("cs": case-sensitive). Only globs
// of the form "*.ext" without further wildcards name an extension. A glob that matches in the
// extension's own letter case wins over one that matches ignoring case; then the higher weight;
// then the folder searched first, and the line first in its file. A "type:__NOGLOBS__" line
// drops that type's globs from the folders searched after its own. "" when no glob matches.
std::string MimeTypeOfExtension(const std::string& Extension);

// The desktop id ("org.example.Viewer.desktop") of MimeType's default application: the first
// installed id that a "[Default Applications]" group lists for the type (compared ignoring
// case), searching the files in this order, in each folder every "DESKTOP-mimeapps.list" (for
// the entries of $XDG_CURRENT_DESKTOP, lower-cased) before "mimeapps.list": $XDG_CONFIG_HOME,
// each $XDG_CONFIG_DIRS folder, $XDG_DATA_HOME/applications, each $XDG_DATA_DIRS/applications.
// Applications that only say they can open the type (Added Associations, the MimeType lines of
// the entries) are no default. "" when none is listed and installed.
std::string DefaultApplicationOf(const std::string& MimeType);

// The Exec line of the installed desktop entry DesktopId, with the desktop entry escapes
// (\s \n \t \r \\) decoded and the field codes (%f, %U, ...) and the Exec quoting left as they
// stand; "" when the entry has none. An id is a file name ending in ".desktop" that has no '/'
// and does not start with '.'; it is looked for in $XDG_DATA_HOME/applications, then each
// $XDG_DATA_DIRS/applications, also in sub-folders that the id names with '-' ("kde-viewer.desktop"
// as kde/viewer.desktop). The first one found is the entry, and one marked Hidden=true is
// not installed (a user's copy hides the system's).
std::string DesktopEntryExec(const std::string& DesktopId);

} // namespace platform
