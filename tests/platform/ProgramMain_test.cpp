/*
 * Tests the parser for command-line words and RunProgram, which runs a program's body and turns
 * exceptions into an exit status and text on standard error. The parser tests share two fixed
 * option lists, and a refusal is compared by its message. The RunProgram tests swap the buffer of
 * std::cerr during the run; the last one also redirects the standard output descriptor, where the
 * order of flushing, redirecting and restoring matters.
 */
#include <platform/base/ProgramMain.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <stdexcept>

using namespace platform;

namespace {

// These options take a value, either the next word or the text after "="; those in FlagOptions
// take none.
constexpr std::string_view ValueOptions[] = {"as", "name"};
constexpr std::string_view FlagOptions[] = {"quiet"};

TProgramArgs Parse(std::vector<std::string> args) { return ParseProgramArgs(args, ValueOptions, FlagOptions); }

// Gives the message of the refusal, or "(accepted)" if nothing was thrown, so one comparison
// covers both outcomes. Another type of exception is not caught and fails the test.
std::string UsageMessage(std::vector<std::string> args)
{
    try {
        Parse(std::move(args));
    } catch (const EProgramError& e) {
        EXPECT_EQ(e.Status, ExitUsage);
        return e.what();
    }
    return "(accepted)";
}

TEST(ParseProgramArgs, SplitsOptionsFromOperands)
{
    const TProgramArgs a = Parse({"in", "--as", "8x16", "--name=tiles", "--quiet", "-", "out"});
    EXPECT_EQ(a.Positional, (std::vector<std::string>{"in", "-", "out"}));
    ASSERT_NE(a.Find("as"), nullptr);
    EXPECT_EQ(*a.Find("as"), "8x16");
    EXPECT_EQ(*a.Find("name"), "tiles");
    // A flag that was given has an empty value and one that was not gives null, so presence is
    // told by the pointer, not by the text.
    EXPECT_EQ(*a.Find("quiet"), "");
    EXPECT_EQ(a.Find("missing"), nullptr);
}

TEST(ParseProgramArgs, TheLastOccurrenceCountsAndAnEmptyValueIsAValue)
{
    const TProgramArgs a = Parse({"--as", "8x8", "--as=32x32", "--name="});
    EXPECT_EQ(*a.Find("as"), "32x32");
    // Both --as entries stay in the list, which with --name makes three; Find picks the last.
    EXPECT_EQ(a.Options.size(), 3u);
    EXPECT_EQ(*a.Find("name"), "");
}

TEST(ParseProgramArgs, DoubleDashEndsTheOptions)
{
    const TProgramArgs a = Parse({"--quiet", "--", "--as", "--unknown", "-"});
    EXPECT_EQ(a.Positional, (std::vector<std::string>{"--as", "--unknown", "-"}));
    // Only --quiet counts: the "--" itself is neither an option nor an operand.
    EXPECT_EQ(a.Options.size(), 1u);
}

TEST(ParseProgramArgs, AValueOptionTakesTheNextWordEvenWhenItLooksLikeAnOption)
{
    EXPECT_EQ(*Parse({"--name", "--quiet"}).Find("name"), "--quiet");
}

TEST(ParseProgramArgs, RefusesWhatItDoesNotKnowAsUsageErrors)
{
    EXPECT_EQ(UsageMessage({"--size", "8"}), "unknown option --size");
    // A flag takes no value, so the whole word is reported as unknown.
    EXPECT_EQ(UsageMessage({"--quiet=yes"}), "unknown option --quiet=yes");
    EXPECT_EQ(UsageMessage({"in", "--as"}), "option --as needs a value");
    EXPECT_EQ(UsageMessage({"-x"}), "(accepted)"); // a single dash is an operand's business
}

// Runs RunProgram with standard error captured.
struct TRun {
    int Status;
    std::string Err;
};
TRun Capture(const std::function<int()>& body, std::string_view usage = {})
{
    std::ostringstream err;
    std::streambuf* saved = std::cerr.rdbuf(err.rdbuf());
    const int status = RunProgram("prog", body, usage);
    // Put back before err goes out of scope, since std::cerr would otherwise write to a destroyed
    // buffer.
    std::cerr.rdbuf(saved);
    return {status, err.str()};
}

TEST(RunProgram, ReportsEachKindOfFailureOnOneLineWithItsStatus)
{
    struct Case {
        const char* what;
        std::function<int()> body;
        TRun expected;
    };
    const Case cases[] = {
        {"success", [] { return 0; }, {0, ""}},
        {"own status", [] { return 7; }, {7, ""}},
        {"usage",
         []() -> int { throw EProgramError(ExitUsage, "bad option"); },
         {2, "prog: bad option\nusage: prog [--x] FILE\n"}},
        {"failure",
         []() -> int { throw EProgramError(ExitFailure, "f.2bpp: cannot open"); },
         {1, "prog: f.2bpp: cannot open\n"}},
        {"library",
         []() -> int { throw EStreamError("Cannot open file \"x\""); },
         {1, "prog: Cannot open file \"x\"\n"}},
        {"standard", []() -> int { throw std::runtime_error("odd"); }, {1, "prog: odd\n"}},
        {"allocation", []() -> int { throw std::bad_alloc(); }, {1, "prog: out of memory\n"}},
        {"platform allocation", []() -> int { throw EOutOfMemory(); }, {1, "prog: out of memory\n"}},
    };
    for (const Case& c : cases) {
        // Every case gets the usage text, but only the one with ExitUsage may print it.
        const TRun r = Capture(c.body, "prog [--x] FILE");
        EXPECT_EQ(r.Status, c.expected.Status) << c.what;
        EXPECT_EQ(r.Err, c.expected.Err) << c.what;
    }
}

TEST(RunProgram, AUsageErrorWithoutAUsageTextIsOneLine)
{
    const TRun r = Capture([]() -> int { throw EProgramError(ExitUsage, "no files"); });
    EXPECT_EQ(r.Status, ExitUsage);
    EXPECT_EQ(r.Err, "prog: no files\n");
}

// Standard output on /dev/full for the body's run: what it prints cannot be written.
TEST(RunProgram, OutputThatCannotBeWrittenIsAFailureNotASuccess)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Empties the buffer while descriptor 1 is still the real output; text already waiting there
    // would otherwise go to /dev/full and be lost.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ::dup2(full, STDOUT_FILENO);
    const TRun r = Capture([] {
        // The text may only reach the buffer here, so the body returns 0 without noticing; the
        // error shows when RunProgram has the output written.
        std::printf("lost\n");
        return 0;
    });
    // The error mark on stdout stays until cleared and would spoil later checks of the stream in
    // this process.
    std::clearerr(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    ::close(full);
    EXPECT_EQ(r.Status, ExitFailure);
    EXPECT_EQ(r.Err, "prog: cannot write standard output\n");
}

} // namespace
