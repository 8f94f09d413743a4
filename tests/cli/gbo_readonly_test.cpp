// gbtool's readers (gbo list, gbo cat) on a file they may not write, while another process reads
// it under a shared lock: they answer as the matching case folders expect. The tool runs without
// the power to override file modes (root's CAP_DAC_OVERRIDE is dropped for it), so the file's
// mode 0444 is what it meets; a probe first shows that this child cannot open the file for writing.
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

using namespace testfiles;
namespace fs = std::filesystem;

namespace {

std::string Replace(std::string text, const std::string& key, const std::string& value)
{
    for (size_t pos = 0; (pos = text.find(key, pos)) != std::string::npos; pos += value.size())
        text.replace(pos, key.size(), value);
    return text;
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

struct ChildRun {
    int Status = -1; // exit status, or 128 + signal
    std::string Out;
};

// Runs argv in a child that cannot override file modes, standard output into a file of dir.
ChildRun RunWithoutModeOverride(const std::vector<std::string>& argv, const fs::path& dir)
{
    const fs::path out = dir / "stdout";
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0)
            _exit(120);
        if (geteuid() == 0 && prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0)
            _exit(121);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(122);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ChildRun r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.Out = AsText(ReadBytes(out));
    return r;
}

class GboReadOnly : public ScratchTest {};

TEST_F(GboReadOnly, ListAndCatAnswerOnAReadOnlyFileThatAnotherReaderHolds)
{
    const struct Case {
        const char* folder; // a case of tests/cli/cases: its input and expected-stdout
        std::vector<std::string> args; // after the file name
        const char* command;
    } cases[] = {
        {"gbo-list-version0", {}, "list"},
        {"gbo-list-version1", {}, "list"},
        {"gbo-cat-version0", {"1", "2"}, "cat"},
        {"gbo-cat-version1-third-id", {"1", "2", "4"}, "cat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const fs::path caseDir = fs::path(CLI_CASES_DIR) / c.folder;
        const std::string file = PathOf(std::string(c.folder) + ".gbo");
        WriteBytes(file, ReadBytes(caseDir / "input"));
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);

        const ChildRun probe = RunWithoutModeOverride({FILE_HOLDER_PATH, file, "rw", "0"}, Dir);
        ASSERT_EQ(probe.Status, 3) << "the tool's environment can still open the file for writing";

        FileHolder otherReader(file, "r");
        ASSERT_TRUE(otherReader.Held);
        std::vector<std::string> argv{GBTOOL_PATH, "gbo", c.command, file};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ChildRun run = RunWithoutModeOverride(argv, Dir);
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Out, Replace(AsText(ReadBytes(caseDir / "expected-stdout")), "{name}", file));
    }
}

} // namespace
