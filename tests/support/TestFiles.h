// Support for tests that work on real files: a fresh scratch folder per test, whole-file reads
// and writes, environment variables set for one test, and a second process that holds a file
// open (the file_holder helper).
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace testfiles {

using Bytes = std::vector<uint8_t>;

// The whole file in one read (files of many MiB stay quick in a sanitizer build); empty when
// there is no such file.
inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    Bytes bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Sets an environment variable for the test's duration (nullptr: unsets it).
class TEnvironment {
public:
    TEnvironment(const char* AName, const char* Value) : Name(AName)
    {
        if (const char* old = std::getenv(Name))
            Old = old;
        Set(Value);
    }
    ~TEnvironment() { Set(Old ? Old->c_str() : nullptr); }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    void Set(const char* Value) { Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name); }
    const char* Name;
    std::optional<std::string> Old;
};

// A fixture with an empty scratch folder, removed after the test.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Typed and parameterised suites are named "Suite/0": one folder, not one inside another.
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        Dir = std::filesystem::temp_directory_path() / ("pixlark-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string PathOf(const std::string& name) const { return (Dir / name).string(); }
    // The names in the scratch folder, sorted: what a test left there.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path Dir;
};

// Runs file_holder on a file and returns once it holds it (or has failed to). Release() or
// destruction lets go and reaps the process.
class FileHolder {
public:
    // mode "rw" or "r"; with holdMs >= 0 the holder lets go on its own after that long.
    FileHolder(const std::string& file, const char* mode, int holdMs = -1)
    {
        int toChild[2], fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        std::string ms = std::to_string(holdMs);
        std::vector<char*> argv{const_cast<char*>(FILE_HOLDER_PATH), const_cast<char*>(file.c_str()),
                                const_cast<char*>(mode)};
        if (holdMs >= 0)
            argv.push_back(ms.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&Pid, FILE_HOLDER_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        Input = toChild[1];
        if (rc != 0)
            throw std::runtime_error("cannot start file_holder");
        char word[5] = {};
        Held = read(fromChild[0], word, 4) == 4 && std::string(word) == "held";
        close(fromChild[0]);
    }
    ~FileHolder() { Release(); }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

    // Lets go of the file and returns the helper's exit status (3: it could not open the file).
    int Release()
    {
        if (Input >= 0) {
            close(Input);
            Input = -1;
            int status = 0;
            waitpid(Pid, &status, 0);
            Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return Status;
    }

    bool Held = false; // the helper reported that it holds the file

private:
    pid_t Pid = -1;
    int Input = -1;
    int Status = -1;
};

} // namespace testfiles
