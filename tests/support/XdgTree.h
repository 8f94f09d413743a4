// A scratch folder standing in for every XDG folder, the user's and the system's, so that
// lookups in them see only what a test puts there. The variables come back afterwards.
#pragma once

#include <TestFiles.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testfiles {

// The folders: home/ (HOME), user-data/ and user-config/ (XDG_DATA_HOME, XDG_CONFIG_HOME),
// sys-data-1/ and sys-data-2/ (XDG_DATA_DIRS, in that order) and sys-config/ (XDG_CONFIG_DIRS).
// XDG_CURRENT_DESKTOP is unset.
class XdgTreeTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        const std::string root = Dir.string();
        const std::string dataDirs = root + "/sys-data-1:" + root + "/sys-data-2";
        Set("HOME", root + "/home");
        Set("XDG_DATA_HOME", root + "/user-data");
        Set("XDG_CONFIG_HOME", root + "/user-config");
        Set("XDG_DATA_DIRS", dataDirs);
        Set("XDG_CONFIG_DIRS", root + "/sys-config");
        Variables.push_back(std::make_unique<TEnvironment>("XDG_CURRENT_DESKTOP", nullptr));
    }
    void TearDown() override
    {
        while (!Variables.empty()) // the last set first, so each variable gets its first value back
            Variables.pop_back();
        ScratchTest::TearDown();
    }

    // Writes text into the file at relative (from the root of the tree), making its folders.
    void Put(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = Dir / relative;
        std::filesystem::create_directories(path.parent_path());
        WriteBytes(path, Text(text));
    }
    // Sets the variable (name: a literal) until the test ends.
    void Set(const char* name, const std::string& value)
    {
        Variables.push_back(std::make_unique<TEnvironment>(name, value.c_str()));
    }

private:
    std::vector<std::unique_ptr<TEnvironment>> Variables;
};

} // namespace testfiles
