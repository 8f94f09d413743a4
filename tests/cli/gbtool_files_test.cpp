// gbtool as a separate process on the paths a person may hand it: devices, FIFOs, symbolic
// links, existing files with their modes, new files under a umask, the input itself as the
// output, endless and oversized inputs, names at the length limit, and signals while it works.
#include <pixlark/GBPack.h>
#include <platform/graphics/Png.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;

// 16 << 20 is 16777216, the number the expected error messages spell out; the two must change
// together.
constexpr size_t InputLimit = 16 << 20; // what gbtool --help promises

// A path that cannot be opened gives an empty vector, not an exception, so comparing a missing
// output with Packed fails as an ordinary mismatch.
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates an existing file in place, so its mode and any links to it survive; the symbolic link
// test relies on that when it resets its target.
void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadText(const fs::path& path)
{
    const Bytes b = ReadBytes(path);
    return std::string(b.begin(), b.end());
}

// Uses lstat, so a symbolic link would report itself and not its target. The result carries the
// file type as well: callers mask with 07777 to compare permissions, or pass it to S_ISCHR and
// S_ISFIFO. A failed lstat is recorded as a test failure but does not stop the test.
mode_t ModeOf(const fs::path& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// How to start gbtool: its arguments, what its standard input is, the umask and TMPDIR.
struct Launch {
    explicit Launch(std::vector<std::string> args) : Args(std::move(args)) {}
    std::vector<std::string> Args;
    std::string Stdin = "/dev/null"; // a path; ignored when StdinFd >= 0
    int StdinFd = -1;
    // Wait still reads the usual capture file, so Result.Out does not show what went here.
    std::string AppendStdoutTo; // standard output appended to this file instead of captured
    mode_t Umask = 022;
    bool IgnoreHangup = false; // started as under nohup
};

struct Result {
    int Status = -1; // the exit status, or 128 + the signal that ended it
    std::string Out, Err;
};

class GbtoolFiles : public ::testing::Test {
public:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        Dir = fs::temp_directory_path() / ("gbtool-files-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(Dir);
        fs::create_directories(Dir / "work");
        fs::create_directories(Dir / "tmp");
        Input = Bytes(16 * 40);
        // Every third block of 16 bytes is zero and the others change from byte to byte, so the
        // packer meets runs as well as unlike bytes: bytes 0 to 15 are 0, byte 16 is 208, byte 20
        // is 260 - 256 = 4.
        for (size_t i = 0; i < Input.size(); ++i)
            Input[i] = static_cast<uint8_t>(i % 48 < 16 ? 0 : i * 13);
        WriteBytes(Work("in.2bpp"), Input);
        Packed = pixlark::GBPack(Input);
    }
    void TearDown() override { fs::remove_all(Dir); }

    fs::path Work(const std::string& name) const { return Dir / "work" / name; }

    // Starts gbtool in the work folder with TMPDIR at tmp/; standard output and error go to
    // files outside the work folder.
    pid_t Start(const Launch& l) const
    {
        // This is the whole environment of the child, so nothing else set for the test run reaches
        // gbtool. With TMPDIR beside the work folder, a leftover temporary shows up in a listing
        // of tmp and a stray output in one of work.
        std::vector<std::string> env{"TMPDIR=" + (Dir / "tmp").string(), "PATH=/usr/bin:/bin"};
        // The pointers borrow from l.Args and env, which must stay unchanged until execve; both
        // arrays end with a null pointer because execve finds their length that way.
        std::vector<char*> argv{const_cast<char*>(GBTOOL_PATH)}, envp;
        for (const std::string& a : l.Args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        // The strings are built before fork, so the child goes on with system calls and needs no
        // heap, whose lock another thread could have held at the fork.
        const std::string work = (Dir / "work").string(), out = (Dir / "stdout").string(),
                          err = (Dir / "stderr").string();
        const std::string stdoutPath = l.AppendStdoutTo.empty() ? out : l.AppendStdoutTo;
        // Appending matters when the target is gbtool's own input: O_TRUNC would empty it before
        // gbtool could refuse.
        const int stdoutFlags = O_WRONLY | O_CREAT | (l.AppendStdoutTo.empty() ? O_TRUNC : O_APPEND);
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        // A blocked signal mask and ignored signals survive execve, so both are reset here;
        // otherwise a test run started under nohup would change what the signal tests see.
        // IgnoreHangup is applied after the reset, or the reset would undo it.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP})
            ::signal(s, SIG_DFL);
        if (l.IgnoreHangup)
            ::signal(SIGHUP, SIG_IGN);
        ::umask(l.Umask);
        const int in = l.StdinFd >= 0 ? l.StdinFd : ::open(l.Stdin.c_str(), O_RDONLY);
        const int o = ::open(stdoutPath.c_str(), stdoutFlags, 0644),
                  e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The folder changes last, after the paths are opened. _exit leaves without running the
        // test process's exit handlers or flushing its buffered output a second time.
        if (in < 0 || o < 0 || e < 0 || ::dup2(in, 0) < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0 ||
            ::chdir(work.c_str()) != 0)
            ::_exit(126);
        ::execve(GBTOOL_PATH, argv.data(), envp.data());
        ::_exit(127);
    }

    // Blocks until the child ends, then reads the capture files, which are complete by then. Runs
    // share these files, so collect one run before starting the next.
    Result Wait(pid_t pid) const
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        Result r;
        // SIGTERM is 15, so a gbtool ended by it gives 143. 126 and 127 come from Start's child
        // when its setup or execve fails.
        r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.Out = ReadText(Dir / "stdout");
        r.Err = ReadText(Dir / "stderr");
        return r;
    }

    Result Run(const Launch& l) const { return Wait(Start(l)); }
    Result Run(std::vector<std::string> args) const { return Run(Launch{std::move(args)}); }

    // The names in a folder, sorted.
    static std::vector<std::string> Names(const fs::path& dir)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path Dir;
    Bytes Input, Packed;
};

// A device to write to: as root a node of our own in the scratch folder (so that a gbtool that
// replaced devices could only replace that one), otherwise the system's device itself, which
// only root could replace.
std::string DeviceNode(const fs::path& dir, const std::string& name, unsigned minor)
{
    if (::geteuid() != 0)
        return "/dev/" + name;
    const fs::path node = dir / name;
    // mknod can be refused even to root, for example in a container; the empty string tells the
    // caller to skip. It also fails on an existing node, so a name can be made once per scratch
    // folder.
    return ::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, minor)) == 0 ? node.string() : "";
}

TEST_F(GbtoolFiles, ADeviceIsWrittenToAndStaysADevice)
{
    struct Case {
        const char* name;
        unsigned minor;
        int status;
        const char* error; // after "gbtool pack: DEVICE: "
    };
    const Case cases[] = {
        {"null", 3, 0, ""},
        {"full", 7, 1, "cannot write: No space left on device"},
    };
    for (const Case& c : cases) {
        const std::string device = DeviceNode(Dir, c.name, c.minor);
        if (device.empty())
            GTEST_SKIP() << "cannot make a device node here, and /dev is not ours to risk";
        const Result r = Run({"pack", "in.2bpp", device});
        EXPECT_EQ(r.Status, c.status) << device << ": " << r.Err;
        EXPECT_EQ(r.Err, *c.error ? "gbtool pack: " + device + ": " + c.error + "\n" : "") << device;
        EXPECT_TRUE(S_ISCHR(ModeOf(device))) << device << " is no longer a device";
        EXPECT_EQ(Names(Dir / "work"), std::vector<std::string>{"in.2bpp"}) << device;
    }
}

TEST_F(GbtoolFiles, AFifoWithAReaderGetsTheOutputAndStaysAFifo)
{
    const fs::path fifo = Work("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The reader is there before gbtool starts; the output fits the pipe's buffer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const Result r = Run({"pack", "in.2bpp", "pipe"});
    // gbtool has ended by now, but the pipe keeps its bytes while the reader is open, so one read
    // fetches them all.
    Bytes received(65536);
    const ssize_t n = ::read(reader, received.data(), received.size());
    ::close(reader);
    // A failed read returns -1; clamping it to 0 leaves an empty vector and an ordinary mismatch
    // instead of a huge resize.
    received.resize(static_cast<size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(received, Packed);
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(Names(Dir / "work"), (std::vector<std::string>{"in.2bpp", "pipe"}));
}

TEST_F(GbtoolFiles, ASymbolicLinkStaysAndItsTargetIsReplaced)
{
    fs::create_directories(Work("sub"));
    WriteBytes(Work("sub/target.bin"), {1, 2, 3});
    ::chmod(Work("sub/target.bin").c_str(), 0640);
    fs::create_symlink("sub/target.bin", Work("first"));
    fs::create_symlink("first", Work("second")); // a chain: second -> first -> sub/target.bin
    fs::create_symlink("sub/absent.bin", Work("dangling"));
    for (const char* link : {"first", "second"}) {
        const Result r = Run({"pack", "in.2bpp", link});
        EXPECT_EQ(r.Status, 0) << link << ": " << r.Err;
        EXPECT_TRUE(fs::is_symlink(Work(link))) << link;
        EXPECT_EQ(ReadBytes(Work("sub/target.bin")), Packed) << link;
        // A file newly made under the default umask 022 would have 0644, so 0640 shows that the
        // old target's mode was carried over.
        EXPECT_EQ(ModeOf(Work("sub/target.bin")) & 07777, 0640u) << link;
        // Puts back other content so that the next link cannot pass on what this run wrote.
        WriteBytes(Work("sub/target.bin"), {1, 2, 3});
    }
    const Result r = Run({"pack", "in.2bpp", "dangling"});
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(fs::is_symlink(Work("dangling")));
    EXPECT_EQ(ReadBytes(Work("sub/absent.bin")), Packed);
    EXPECT_EQ(Names(Work("sub")), (std::vector<std::string>{"absent.bin", "target.bin"}));
}

TEST_F(GbtoolFiles, AnExistingFileKeepsItsModeWhateverTheUmask)
{
    // 0444 has no write bit even for the owner, and packing over it must still succeed and leave
    // it 0444. The umask 077 set below would turn 0644 into 0600 if it had a say.
    for (mode_t mode : {0600, 0640, 0644, 0666, 0755, 0444}) {
        WriteBytes(Work("out.bin"), {9});
        ASSERT_EQ(::chmod(Work("out.bin").c_str(), mode), 0);
        Launch l({"pack", "in.2bpp", "out.bin"});
        l.Umask = 077;
        const Result r = Run(l);
        EXPECT_EQ(r.Status, 0) << std::oct << mode << ": " << r.Err;
        EXPECT_EQ(ReadBytes(Work("out.bin")), Packed) << std::oct << mode;
        EXPECT_EQ(ModeOf(Work("out.bin")) & 07777, mode) << std::oct << mode;
        fs::permissions(Work("out.bin"), fs::perms::owner_write, fs::perm_options::add);
        fs::remove(Work("out.bin"));
    }
}

TEST_F(GbtoolFiles, ANewFileGetsTheModeTheUmaskLeaves)
{
    for (mode_t mask : {0, 02, 022, 027, 077}) {
        Launch l({"pack", "in.2bpp", "new.bin"});
        l.Umask = mask;
        const Result r = Run(l);
        EXPECT_EQ(r.Status, 0) << std::oct << mask << ": " << r.Err;
        // Under umask 027, for example, 0666 & ~027 leaves 0640.
        EXPECT_EQ(ModeOf(Work("new.bin")) & 07777, 0666 & ~mask) << "umask " << std::oct << mask;
        // The next pass must create the file again; an existing one would keep its mode.
        fs::remove(Work("new.bin"));
    }
}

TEST_F(GbtoolFiles, TheInputAsTheOutputIsRefusedBeforeAnythingIsWritten)
{
    // Both are other names for the input's file, so comparing path text would not find the
    // conflict; gbtool has to recognise the file itself.
    fs::create_symlink("in.2bpp", Work("link"));
    fs::create_hard_link(Work("in.2bpp"), Work("hard"));
    struct Case {
        std::vector<std::string> args;
        // names holds the input and output as the message must spell them: paths as typed, and the
        // bracketed stream names for standard input and output.
        std::string stdinFile, appendStdout, names;
    };
    const std::string in = Work("in.2bpp").string();
    const Case cases[] = {
        {{"pack", "in.2bpp", "in.2bpp"}, "", "", "in.2bpp and in.2bpp"},
        {{"unpack", "in.2bpp", "./in.2bpp"}, "", "", "in.2bpp and ./in.2bpp"},
        {{"pack", "link", "in.2bpp"}, "", "", "link and in.2bpp"},
        {{"pack", "in.2bpp", "link"}, "", "", "in.2bpp and link"},
        {{"pack", "hard", "in.2bpp"}, "", "", "hard and in.2bpp"},
        {{"pack", "-", "in.2bpp"}, in, "", "<stdin> and in.2bpp"},
        {{"pack", "in.2bpp", "-"}, "", in, "in.2bpp and <stdout>"},
        {{"show", "in.2bpp"}, "", in, "in.2bpp and <stdout>"},
        {{"gbo", "list", "-"}, in, in, "<stdin> and <stdout>"},
    };
    for (const Case& c : cases) {
        Launch l(c.args);
        if (!c.stdinFile.empty())
            l.Stdin = c.stdinFile;
        // An empty string keeps the normal capture file; otherwise standard output is the input
        // file itself, opened for appending.
        l.AppendStdoutTo = c.appendStdout;
        const Result r = Run(l);
        const std::string command = c.args[0] == "gbo" ? "gbo list" : c.args[0];
        EXPECT_EQ(r.Status, 1) << c.names;
        EXPECT_EQ(r.Err, "gbtool " + command + ": " + c.names + " are the same file; the output must go elsewhere\n");
        EXPECT_EQ(ReadBytes(Work("in.2bpp")), Input) << c.names;
        EXPECT_TRUE(fs::is_symlink(Work("link")));
    }
    EXPECT_EQ(Names(Dir / "tmp"), std::vector<std::string>{});
}

// Only a regular output can destroy the input: one device as both is no conflict.
TEST_F(GbtoolFiles, OneDeviceAsInputAndOutputIsNoConflict)
{
    const std::string device = DeviceNode(Dir, "null", 3);
    if (device.empty())
        GTEST_SKIP() << "cannot make a device node here, and /dev is not ours to risk";
    Launch l({"pack", "-", device});
    l.Stdin = device;
    const Result r = Run(l);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_TRUE(S_ISCHR(ModeOf(device)));
}

TEST_F(GbtoolFiles, AnEndlessInputIsRefusedAtTheLimitNamingIt)
{
    struct Case {
        std::vector<std::string> args;
        std::string stdinPath, error;
    };
    const std::string tooLarge = ": larger than 16777216 bytes, the most gbtool reads\n";
    const Case cases[] = {
        {{"show", "-"}, "/dev/zero", "gbtool show: <stdin>" + tooLarge},
        {{"pack", "-", "out.bin"}, "/dev/zero", "gbtool pack: <stdin>" + tooLarge},
        {{"pack", "/dev/zero", "out.bin"}, "/dev/null", "gbtool pack: /dev/zero" + tooLarge},
        {{"unpack", "-", "-"}, "/dev/zero", "gbtool unpack: <stdin>" + tooLarge},
        {{"gbo", "list", "-"}, "/dev/zero", "gbtool gbo list: <stdin>" + tooLarge},
        {{"gbo", "cat", "/dev/zero", "1", "2"}, "/dev/null", "gbtool gbo cat: /dev/zero" + tooLarge},
    };
    for (const Case& c : cases) {
        Launch l(c.args);
        // A device reports no useful size up front, so gbtool has to count while it reads; without
        // a limit /dev/zero would never end and Wait would hang.
        l.Stdin = c.stdinPath;
        const Result r = Run(l);
        EXPECT_EQ(r.Status, 1) << c.error;
        EXPECT_EQ(r.Err, c.error);
        EXPECT_EQ(r.Out, "") << c.error;
        EXPECT_FALSE(fs::exists(Work("out.bin"))) << c.error;
        EXPECT_EQ(Names(Dir / "tmp"), std::vector<std::string>{}) << c.error;
    }
}

TEST_F(GbtoolFiles, TheLimitItselfIsReadAndOneByteMoreIsNot)
{
    for (size_t size : {InputLimit, InputLimit + 1}) {
        {
            std::ofstream file(Work("zeros.bin"), std::ios::binary | std::ios::trunc);
        }
        // Growing the empty file fills it with zeros without writing 16 MiB; the stream above is
        // closed first by its own scope.
        fs::resize_file(Work("zeros.bin"), size);
        for (const char* input : {"zeros.bin", "-"}) {
            Launch l({"pack", input, "out.bin"});
            l.Stdin = Work("zeros.bin").string();
            const Result r = Run(l);
            const std::string name = input[0] == '-' ? "<stdin>" : input;
            if (size == InputLimit) {
                EXPECT_EQ(r.Status, 0) << name << ": " << r.Err;
                EXPECT_EQ(pixlark::GBUnpack(ReadBytes(Work("out.bin"))).size(), InputLimit) << name;
            } else {
                EXPECT_EQ(r.Status, 1) << name;
                EXPECT_EQ(r.Err, "gbtool pack: " + name + ": larger than 16777216 bytes, the most gbtool reads\n");
                EXPECT_FALSE(fs::exists(Work("out.bin"))) << name;
            }
            // After a refusal there is nothing to remove, which fs::remove reports as false and
            // not as an error.
            fs::remove(Work("out.bin"));
        }
    }
}

TEST_F(GbtoolFiles, NamesUpToTheLengthLimitWork)
{
    const long nameMax = ::pathconf(Work("").c_str(), _PC_NAME_MAX);
    // pathconf gives -1 for no limit or a failure; stopping here keeps that from being cast to a
    // huge length.
    ASSERT_GT(nameMax, 20);
    const std::string longest(static_cast<size_t>(nameMax), 'n');
    for (int round = 0; round < 2; ++round) { // new, then replacing the existing file
        // Adding a suffix to this name to form a temporary in the same folder would exceed the
        // limit, so gbtool cannot name one that way.
        const Result r = Run({"pack", "in.2bpp", longest});
        EXPECT_EQ(r.Status, 0) << "round " << round << ": " << r.Err;
        EXPECT_EQ(ReadBytes(Work(longest)), Packed) << "round " << round;
    }
    const std::string tooLong = longest + "n";
    const Result r = Run({"pack", "in.2bpp", tooLong});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "gbtool pack: " + tooLong + ": cannot create: File name too long\n");
    EXPECT_EQ(Names(Dir / "work"), (std::vector<std::string>{"in.2bpp", longest}));
}

TEST_F(GbtoolFiles, ADirectoryAsTheOutputIsRefusedNamingIt)
{
    fs::create_directories(Work("folder"));
    const Result r = Run({"pack", "in.2bpp", "folder"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "gbtool pack: folder: cannot open: Is a directory\n");
    EXPECT_TRUE(fs::is_empty(Work("folder")));
}

// A sheet of one 8 x 8 tile in one grey of the default palette.
Bytes SheetPng(uint32_t grey)
{
    platform::TSurface sheet;
    sheet.Resize(8, 8, grey);
    return platform::EncodeSurfaceToPng(sheet);
}

// A document that another process holds is reported and left as it is: a reader's hold keeps
// gbtool from replacing it, a writer's hold keeps gbtool from reading it too.
TEST_F(GbtoolFiles, ADocumentAnotherProgramHoldsIsReportedNotOverwritten)
{
    // Two different sheets, so that a wrongly accepted second import would change set.tiles and
    // the comparison with saved would notice.
    WriteBytes(Work("white.png"), SheetPng(0xFFFFFF));
    WriteBytes(Work("black.png"), SheetPng(0x000000));
    ASSERT_EQ(Run({"import", "png", "white.png", "set.tiles"}).Status, 0);
    const Bytes saved = ReadBytes(Work("set.tiles"));
    {
        // The hold lasts as long as this object, hence the blocks: the reader is gone before the
        // writer asks for the file.
        testfiles::FileHolder reader(Work("set.tiles").string(), "r");
        ASSERT_TRUE(reader.Held);
        const Result r = Run({"import", "png", "black.png", "set.tiles"});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Err, "gbtool import png: set.tiles is open in another program\n");
        EXPECT_EQ(Run({"render", "tiles", "set.tiles", "sheet.png"}).Status, 0) << "readers share";
    }
    {
        testfiles::FileHolder writer(Work("set.tiles").string(), "rw");
        ASSERT_TRUE(writer.Held);
        const Result r = Run({"export", "tiles", "set.tiles", "tiles.2bpp"});
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Err, "gbtool export tiles: set.tiles is open in another program\n");
    }
    EXPECT_EQ(ReadBytes(Work("set.tiles")), saved);
    // sheet.png comes from the permitted render; the refused export left no tiles.2bpp.
    EXPECT_EQ(Names(Dir / "work"),
              (std::vector<std::string>{"black.png", "in.2bpp", "set.tiles", "sheet.png", "white.png"}));
    EXPECT_EQ(Names(Dir / "tmp"), std::vector<std::string>{});
    ASSERT_EQ(Run({"import", "png", "black.png", "set.tiles"}).Status, 0) << "once nobody holds it";
    EXPECT_NE(ReadBytes(Work("set.tiles")), saved);
}

// gbtool gbo list - on a pipe the test keeps open: gbtool copies what arrives into a
// temporary file and waits for more, as on an endless input.
class Endless {
public:
    // Starts gbtool and sends it eight bytes, leaving the pipe open. The object neither ends nor
    // reaps the process: the test must signal Pid and call Wait. Closing Feed does not end the
    // input, since gbtool inherits the writing end too.
    Endless(const GbtoolFiles& test, const fs::path& tmp, Launch l) : Tmp(tmp)
    {
        int feed[2];
        if (::pipe(feed) != 0)
            throw std::runtime_error("pipe failed");
        l.StdinFd = feed[0];
        Pid = test.Start(l);
        ::close(feed[0]);
        Feed = feed[1];
        const Bytes start{'G', 'B', 'O', '0', 0, 0, 0, 0};
        Sent = ::write(Feed, start.data(), start.size()) == static_cast<ssize_t>(start.size());
    }
    ~Endless() { ::close(Feed); }
    Endless(const Endless&) = delete;
    Endless& operator=(const Endless&) = delete;

    // Waits (up to ten seconds) until the temporary copy exists.
    bool Copying() const
    {
        for (int i = 0; i < 1000; ++i) {
            // Any entry counts, so the temporary folder must be empty before the run starts.
            if (!fs::is_empty(Tmp))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    fs::path Tmp;
    pid_t Pid = -1;
    int Feed = -1;
    bool Sent = false;
};

TEST_F(GbtoolFiles, ASignalWhileReadingAnEndlessInputLeavesNoTemporaryCopy)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Endless run(*this, Dir / "tmp", Launch({"gbo", "list", "-"}));
        ASSERT_TRUE(run.Sent);
        // EXPECT and not ASSERT: the test goes on to signal and collect the process even when no
        // copy appeared.
        EXPECT_TRUE(run.Copying()) << "no temporary copy while reading, signal " << signal;
        ::kill(run.Pid, signal);
        const Result r = Wait(run.Pid);
        // SIGTERM gives 143, SIGINT 130 and SIGHUP 129; cleaning up and then exiting with 0 or 1
        // would fail here.
        EXPECT_EQ(r.Status, 128 + signal) << "ended by the signal";
        EXPECT_EQ(Names(Dir / "tmp"), std::vector<std::string>{}) << "signal " << signal;
    }
}

TEST_F(GbtoolFiles, AHangupIgnoredByTheCallerStaysIgnored)
{
    Launch l({"gbo", "list", "-"});
    // An ignored signal stays ignored across execve, so gbtool finds SIGHUP ignored at its start
    // and must not put its own handling in place.
    l.IgnoreHangup = true;
    Endless run(*this, Dir / "tmp", l);
    ASSERT_TRUE(run.Sent);
    ASSERT_TRUE(run.Copying());
    // Had the hangup counted, it would end gbtool before the termination that follows it.
    ::kill(run.Pid, SIGHUP);
    ::kill(run.Pid, SIGTERM);
    EXPECT_EQ(Wait(run.Pid).Status, 128 + SIGTERM) << "ended by the hangup";
    EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
}

} // namespace
