// Runs gbtool on every folder under cases/. A case folder holds:
//   args             one argument per line; {input} is the input, {output} a fresh output path
//   input            optional; with it the case runs twice, once as the file "input" and once
//                    as "-" with the file on standard input
//   image            optional, instead of input: a cartridge image the test makes (CartImage.h)
//                    and uses as the input, one directive a line: "title TEXT", "cgb N",
//                    "type N", "rom N", "ram N", "size N" for the header and the image size;
//                    "at OFFSET BYTE..." puts hex bytes there before the checksums are made,
//                    "poke OFFSET BYTE..." after; "cut N" keeps the first N bytes. Numbers are
//                    decimal or $hex. {name} is then the made file's path (or "<stdin>").
//   expected-stdout  optional (default: empty); {name} is "input" or "<stdin>", {version} the
//                    project's version
//   expected-stderr  optional (default: empty); {name} as above
//   expected-status  optional (default: 0)
//   expected-output  optional: the bytes {output} must hold; on a non-zero status the output
//                    file must not exist at all
//   expected-picture optional: {output} must be a PNG of these rows, one character a pixel:
//                    '.', ':', 'o', '#' for white, light grey, dark grey, black ('?' for any
//                    other colour); as with expected-output, a failed run leaves no file
// gbtool runs with the case folder as its working directory.
#include <CartImage.h>
#include <platform/graphics/Png.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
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

// A directive's number: decimal, or hex after '$'.
size_t Number(const std::string& text)
{
    const bool hex = !text.empty() && text[0] == '$';
    return std::stoul(hex ? text.substr(1) : text, nullptr, hex ? 16 : 10);
}

// The bytes given after an offset on a directive's line, in hex.
void PutBytes(cartimage::Bytes& image, std::istringstream& words)
{
    std::string offset, byte;
    words >> offset;
    for (size_t at = Number(offset); words >> byte; ++at) {
        image.resize(std::max(image.size(), at + 1));
        image[at] = static_cast<uint8_t>(std::stoul(byte, nullptr, 16));
    }
}

// The image an "image" file describes (see the top of this file).
cartimage::Bytes MakeCaseImage(const std::string& description)
{
    cartimage::TCartFields fields;
    std::vector<std::string> before, after;
    std::optional<size_t> cut;
    std::istringstream lines(description);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string key, value;
        words >> key;
        std::getline(words >> std::ws, value);
        if (key == "title")
            fields.Title = value;
        else if (key == "cgb")
            fields.CGBFlag = static_cast<uint8_t>(Number(value));
        else if (key == "type")
            fields.CartType = static_cast<uint8_t>(Number(value));
        else if (key == "rom")
            fields.ROMSizeCode = static_cast<uint8_t>(Number(value));
        else if (key == "ram")
            fields.RAMSizeCode = static_cast<uint8_t>(Number(value));
        else if (key == "size")
            fields.Size = Number(value);
        else if (key == "at")
            before.push_back(value);
        else if (key == "poke")
            after.push_back(value);
        else if (key == "cut")
            cut = Number(value);
        else if (!key.empty())
            ADD_FAILURE() << "unknown image directive '" << key << "'";
    }
    cartimage::Bytes image = cartimage::MakeImage(fields);
    for (const std::string& bytes : before) {
        std::istringstream words(bytes);
        PutBytes(image, words);
    }
    cartimage::FixChecksums(image);
    for (const std::string& bytes : after) {
        std::istringstream words(bytes);
        PutBytes(image, words);
    }
    if (cut)
        image.resize(*cut);
    return image;
}

// A PNG as the rows of characters expected-picture holds.
std::string PictureAsText(const fs::path& png)
{
    platform::TSurface picture;
    platform::LoadSurfaceFromPng(picture, png.string());
    std::string text;
    for (int32_t y = 0; y < picture.Height; ++y) {
        for (int32_t x = 0; x < picture.Width; ++x) {
            const uint32_t p = picture.Row(y)[x];
            text += p == 0xFFFFFF ? '.' : p == 0xC0C0C0 ? ':' : p == 0x808080 ? 'o' : p == 0x000000 ? '#' : '?';
        }
        text += '\n';
    }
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

bool HasInput(const fs::path& dir) { return fs::exists(dir / "input") || fs::exists(dir / "image"); }

void RunCase(const fs::path& dir, bool fromStdin)
{
    fs::path scratch = fs::temp_directory_path() / ("gbtool-cli-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path output = scratch / "output";

    const bool hasInput = HasInput(dir);
    fs::path inputFile = dir / "input";
    if (fs::exists(dir / "image")) {
        inputFile = scratch / "input";
        const cartimage::Bytes image = MakeCaseImage(ReadFile(dir / "image"));
        std::ofstream(inputFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    const std::string fileName = inputFile.parent_path() == dir ? "input" : inputFile.string();
    const std::string input = fromStdin ? "-" : fileName;
    const std::string name = fromStdin ? "<stdin>" : fileName;

    std::vector<std::string> args;
    std::istringstream lines(ReadFile(dir / "args"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            args.push_back(Replace(Replace(line, "{input}", input), "{output}", output.string()));

    RunResult r = RunTool(dir, args, fromStdin && hasInput ? inputFile : fs::path(), scratch);

    auto expected = [&](const char* file, const std::string& fallback) {
        return fs::exists(dir / file)
                   ? Replace(Replace(ReadFile(dir / file), "{name}", name), "{version}", PIXLARK_VERSION)
                   : fallback;
    };
    const std::string how = fromStdin ? " (input on stdin)" : " (input as a file)";
    EXPECT_EQ(r.status, std::stoi(expected("expected-status", "0"))) << how << "\nstderr: " << r.err;
    EXPECT_EQ(r.out, expected("expected-stdout", "")) << how;
    EXPECT_EQ(r.err, expected("expected-stderr", "")) << how;
    const bool picture = fs::exists(dir / "expected-picture");
    if (fs::exists(dir / "expected-output") || picture) {
        if (r.status != 0)
            EXPECT_FALSE(fs::exists(output)) << "a failed run leaves no output file" << how;
        else if (picture)
            EXPECT_EQ(PictureAsText(output), ReadFile(dir / "expected-picture")) << how;
        else
            EXPECT_EQ(ReadFile(output), ReadFile(dir / "expected-output")) << how;
    }
    for (const auto& entry : fs::directory_iterator(scratch))
        EXPECT_TRUE(entry.path().filename() == "stdout" || entry.path().filename() == "stderr" ||
                    entry.path() == output || entry.path() == inputFile)
            << "stray file " << entry.path() << how;
    fs::remove_all(scratch);
}

TEST_P(CommandLine, Case)
{
    const fs::path dir = fs::path(CLI_CASES_DIR) / GetParam();
    RunCase(dir, false);
    if (HasInput(dir))
        RunCase(dir, true);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, ::testing::ValuesIn(CaseNames()), [](const auto& info) {
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '-', '_');
    return n;
});

} // namespace
