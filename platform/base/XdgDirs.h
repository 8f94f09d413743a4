// The XDG base directories: where the user's settings and data live and which system folders are
// searched after them. Values of the variables that are not absolute paths are ignored, as the
// base-directory rules ask.
#pragma once

#include <string>
#include <vector>

namespace platform {

// $HOME when it is absolute, else the home folder of the user's password entry; "" for none.
std::string UserHome();

// $XDG_CONFIG_HOME, else UserHome() + "/.config"; "" when neither gives an absolute path.
std::string XdgConfigHome();
// $XDG_DATA_HOME, else UserHome() + "/.local/share"; "" when neither gives an absolute path.
std::string XdgDataHome();

// The absolute entries of the colon-separated $XDG_CONFIG_DIRS in order; {"/etc/xdg"} when it
// is unset or empty.
std::vector<std::string> XdgConfigDirs();
// The absolute entries of $XDG_DATA_DIRS in order; {"/usr/local/share", "/usr/share"} when it is
// unset or empty.
std::vector<std::string> XdgDataDirs();

// Every folder of settings (XdgConfigHome() when there is one, then XdgConfigDirs()) or of data
// (XdgDataHome(), then XdgDataDirs()), the most important first.
std::vector<std::string> XdgConfigFolders();
std::vector<std::string> XdgDataFolders();

} // namespace platform
