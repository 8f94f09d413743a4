/*
 * Works out the user's own folder and the system search folders from environment variables, with
 * built-in defaults behind them. The public functions pass a variable name and its default to
 * shared helpers, then join the two results with the user's folder first. Nothing is cached, so
 * each call reads the environment again.
 */
#include <platform/base/XdgDirs.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

std::string HomeFolder(const char* variable, const char* underHome)
{
    const char* value = std::getenv(variable);
    if (IsAbsolute(value))
        return value;
    const std::string home = UserHome();
    // With no home, adding underHome would name a folder at the file system root, such as
    // "/.config".
    return home.empty() ? "" : home + underHome;
}

std::vector<std::string> SearchFolders(const char* variable, std::vector<std::string> fallback)
{
    const char* value = std::getenv(variable);
    // Only an unset or empty variable brings the fallback; one holding just relative entries gives
    // an empty list.
    if (!value || !*value)
        return fallback;
    std::vector<std::string> folders;
    const std::string list = value;
    // "/a:b:/c" is cut at 0, 3 and 5, keeping "/a" and "/c"; empty entries fail the absolute test.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string folder = list.substr(start, end - start);
        if (IsAbsolute(folder.c_str()))
            folders.push_back(folder);
        start = end + 1;
    }
    return folders;
}

std::vector<std::string> HomeThenSearchFolders(std::string home, std::vector<std::string> search)
{
    if (!home.empty())
        search.insert(search.begin(), std::move(home));
    return search;
}

} // namespace

std::string UserHome()
{
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home))
        return home;
    // The lookup gives null when the user has no password entry.
    const passwd* user = ::getpwuid(::getuid());
    return user && IsAbsolute(user->pw_dir) ? user->pw_dir : "";
}

std::string XdgConfigHome() { return HomeFolder("XDG_CONFIG_HOME", "/.config"); }

std::string XdgDataHome() { return HomeFolder("XDG_DATA_HOME", "/.local/share"); }

std::vector<std::string> XdgConfigDirs() { return SearchFolders("XDG_CONFIG_DIRS", {"/etc/xdg"}); }

std::vector<std::string> XdgDataDirs() { return SearchFolders("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"}); }

std::vector<std::string> XdgConfigFolders() { return HomeThenSearchFolders(XdgConfigHome(), XdgConfigDirs()); }

std::vector<std::string> XdgDataFolders() { return HomeThenSearchFolders(XdgDataHome(), XdgDataDirs()); }

} // namespace platform
