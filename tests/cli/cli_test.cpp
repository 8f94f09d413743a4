// Runs gbtool on every folder under cases/. A case folder holds:
//   args             one argument per line; {input} is the input, {output} a fresh output path
//   input            optional; with it the case runs twice, once as the file "input" and once
//                    as "-" with the file on standard input
//   expected-stdout  optional (default: empty); {name} is "input" or "<stdin>", {version} the
//                    project's version
//   expected-stderr  optional (default: empty); {name} as above
//   expected-status  optional (default: 0)
//   expected-output  optional: the bytes {output} must hold; on a non-zero status the output
//                    file must not exist at all
// gbtool runs with the case folder as its working directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

extern char** environ;

namespace {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    for (size_t pos = 0; (pos = text.find(key, pos)) != std::string::npos; pos += value.size())
        text.replace(pos, key.size(), value);
    return text;
}

struct RunResult {
    int status = -1;
    std::string out, err;
};

RunResult RunTool(const fs::path& dir, const std::vector<std::string>& args, const fs::path& stdinFile,
                  const fs::path& scratch)
{
    fs::path outPath = scratch / "stdout", errPath = scratch / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, stdinFile.empty() ? "/dev/null" : stdinFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

    std::vector<char*> argv{const_cast<char*>(GBTOOL_PATH)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    int rc = posix_spawn(&pid, GBTOOL_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return result;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(CLI_CASES_DIR))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class CommandLine : public ::testing::TestWithParam<std::string> {};

void RunCase(const fs::path& dir, bool fromStdin)
{
    const bool hasInput = fs::exists(dir / "input");
    const std::string input = fromStdin ? "-" : "input";
    const std::string name = fromStdin ? "<stdin>" : "input";

    fs::path scratch = fs::temp_directory_path() / ("gbtool-cli-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path output = scratch / "output";

    std::vector<std::string> args;
    std::istringstream lines(ReadFile(dir / "args"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            args.push_back(Replace(Replace(line, "{input}", input), "{output}", output.string()));

    RunResult r = RunTool(dir, args, fromStdin && hasInput ? dir / "input" : fs::path(), scratch);

    auto expected = [&](const char* file, const std::string& fallback) {
        return fs::exists(dir / file)
                   ? Replace(Replace(ReadFile(dir / file), "{name}", name), "{version}", PIXLARK_VERSION)
                   : fallback;
    };
    const std::string how = fromStdin ? " (input on stdin)" : " (input as a file)";
    EXPECT_EQ(r.status, std::stoi(expected("expected-status", "0"))) << how << "\nstderr: " << r.err;
    EXPECT_EQ(r.out, expected("expected-stdout", "")) << how;
    EXPECT_EQ(r.err, expected("expected-stderr", "")) << how;
    if (fs::exists(dir / "expected-output")) {
        if (r.status == 0)
            EXPECT_EQ(ReadFile(output), ReadFile(dir / "expected-output")) << how;
        else
            EXPECT_FALSE(fs::exists(output)) << "a failed run leaves no output file" << how;
    }
    for (const auto& entry : fs::directory_iterator(scratch))
        EXPECT_TRUE(entry.path().filename() == "stdout" || entry.path().filename() == "stderr" ||
                    entry.path() == output)
            << "stray file " << entry.path() << how;
    fs::remove_all(scratch);
}

TEST_P(CommandLine, Case)
{
    const fs::path dir = fs::path(CLI_CASES_DIR) / GetParam();
    RunCase(dir, false);
    if (fs::exists(dir / "input"))
        RunCase(dir, true);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(CaseNames()), [](const auto& info) {
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

} // namespace
