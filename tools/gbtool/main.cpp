// gbtool: the command line of Pixlark, for builds and for looking into Game Boy data.
//   gbtool COMMAND [ARGS...]; gbtool --help lists the commands.
#include <tools/gbtool/commands.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

namespace gbtool {

namespace {

// Each row holds a name, the usage after that name, a summary and the function to run. A name is
// one or two words with a single space between them: NameWords splits at each space, and
// RefuseUnknownCommand recognises a group only by its two-word names. Help prints the rows in this
// order.
constexpr std::array CommandTable{
    Command{"show", "[--as SIZE] FILE",
            "print a 2bpp tile set as text art, re-cut from 8x8 to SIZE (8x8, 8x16, 16x16, 32x32)", RunShow},
    Command{"pack", "[--format bin|c|asm] [--name NAME] IN OUT",
            "compress IN for the console's decompressor; --format c or asm writes the stream as a C array or "
            "db lines named NAME",
            RunPack},
    Command{"unpack", "IN OUT", "decode a stream written by pack (the raw bytes)", RunUnpack},
    Command{"gbo list", "FILE",
            "list the records of a GBO object file (version 0 or 1): offset, IDs, data size, deleted", RunGboList},
    Command{"gbo cat", "FILE ID OBJECTID [THIRDID]",
            "write the data of one record of a GBO object file to standard output (THIRDID for version 1)", RunGboCat},
    Command{"rom info", "FILE",
            "print a cartridge image's header: title, colour flag, type, ROM and RAM size, checksum verdicts",
            RunRomInfo},
    Command{"rom tiles", "FILE [--offset N] --count K OUT.png",
            "write K tiles from byte N (default 0) of a cartridge image as a PNG in four greys, 16 a row", RunRomTiles},
    Command{"render tiles", "[--mode MODE] [--columns N] DOC OUT.png",
            "draw a tile-set document as a PNG sheet N tiles wide (default 16) in its colours; MODE (pocket, "
            "gameboy, gbc, sgb, gbc-filtered) replaces its colour mode",
            RunRenderTiles},
    Command{"render map", "[--mode MODE] MAP OUT.png",
            "draw a map document as the console shows it (palette overrides; mirroring in the GBC modes), with the "
            "tiles and colours of the tile-set document it refers to",
            RunRenderMap},
    Command{"export tiles", "[--format bin|c|asm] [--name NAME] [--pack] [--target TARGET] DOC OUT",
            "write a tile-set document's tile data (2bpp, 16 bytes per 8x8 block) for TARGET (dmg: 384 tiles, "
            "gbc: 768 in two banks; default dmg), packed with --pack, raw or as a C array or db lines named NAME",
            RunExportTiles},
    Command{"export map", "[--format bin|c|asm] [--name NAME] [--pack] [--target TARGET] [--attributes] MAP OUT",
            "write a map document's tile numbers, or with --attributes its GBC attribute bytes, one per 8x8 block; "
            "TARGET dmg, gbc, or dmg-background or gbc-background for the 32x32 background",
            RunExportMap},
    Command{"import png", "[--palette C0,C1,C2,C3] SHEET.png OUT",
            "read a PNG tile sheet (8x8 blocks, left to right, top to bottom) into a new tile-set document; pixel "
            "value v is colour Cv (RRGGBB; default FFFFFF,C0C0C0,808080,000000), matched exactly",
            RunImportPng},
    Command{"components", "[--package FILE]...",
            "list the component pages, their classes and each class's published properties (kind, default, stored "
            "rule), for the packages gbtool is built with, or those loaded from each --package FILE in the order "
            "given (a package after those it requires). Loading a package runs its code: name only libraries you "
            "trust",
            RunComponents},
};

} // namespace

// Defined outside the unnamed namespace so that it has external linkage. The span views a table
// with static storage, so pointers to its rows, such as the one FindCommand returns, stay valid
// for the whole run.
std::span<const Command> Commands() { return CommandTable; }

namespace {

// The caller picks the stream: standard output when help was asked for, standard error when gbtool
// was started without a command.
void PrintHelp(std::ostream& out)
{
    out << "usage: gbtool COMMAND [ARGS...]\n"
           "gbtool " GBTOOL_VERSION ": Game Boy graphics tools of Pixlark.\n"
           "FILE, IN and OUT may be - for standard input or output. An input may hold up to 16 MiB\n"
           "(16777216 bytes); a larger one is refused.\n\ncommands:\n";
    for (const Command& c : Commands())
        out << "  " << c.Name << " " << c.Usage << "\n      " << c.Summary << "\n";
}

// The words of a command's name ("gbo list" is "gbo", "list").
std::vector<std::string> NameWords(std::string_view name)
{
    std::vector<std::string> parts;
    // For "gbo list", 8 characters long, the first pass finds the space at 3, stores "gbo" and
    // moves pos to 4. The second finds no space, takes 8 as the end, stores "list" and sets pos to
    // 9, which ends the loop.
    for (size_t pos = 0; pos <= name.size();) {
        size_t space = name.find(' ', pos);
        if (space == std::string_view::npos)
            space = name.size();
        parts.emplace_back(name.substr(pos, space - pos));
        pos = space + 1;
    }
    return parts;
}

// Finds the longest command name that the arguments start with ("gbo list" before "gbo").
const Command* FindCommand(const std::vector<std::string>& words, size_t& used)
{
    // While best is null, used holds nothing meaningful; the test below reads it only once a match
    // has set both.
    const Command* best = nullptr;
    for (const Command& c : Commands()) {
        const std::vector<std::string> parts = NameWords(c.Name);
        // The length check has to come before std::equal, which reads as many elements of words as
        // the name has parts. Requiring more parts than the best match so far makes the result
        // independent of table order, except that of two equal names the earlier row wins.
        if (parts.size() > words.size() || (best && parts.size() <= used))
            continue;
        if (std::equal(parts.begin(), parts.end(), words.begin())) {
            best = &c;
            used = parts.size();
        }
    }
    return best;
}

// A usage error for words that name no command: which subcommands there are when the first
// word begins a group of them ("gbo"), else that there is no such command.
[[noreturn]] void RefuseUnknownCommand(const std::vector<std::string>& words)
{
    // The words must not be empty, since words[0] is read at once; Dispatch has already answered
    // an empty command line. For "rom" the loop collects "rom info, rom tiles", while a first word
    // that begins no group leaves the string empty.
    std::string subcommands;
    for (const Command& c : Commands())
        if (const std::vector<std::string> parts = NameWords(c.Name); parts.size() == 2 && parts[0] == words[0])
            subcommands += (subcommands.empty() ? "" : ", ") + std::string(c.Name);
    if (subcommands.empty())
        UsageError("unknown command '" + words[0] + "' (gbtool --help lists them)");
    if (words.size() == 1)
        UsageError(words[0] + " needs a subcommand: " + subcommands + " (gbtool --help describes them)");
    // At least two words are present here, so words[1] exists: "gbo frob" is reported as an
    // unknown command, followed by the gbo subcommands that there are.
    UsageError("unknown command '" + words[0] + " " + words[1] + "'; there are " + subcommands +
               " (gbtool --help describes them)");
}

// Runs the command the words name; help, the version and unknown commands are answered here.
int Dispatch(const std::vector<std::string>& words)
{
    // A bare gbtool counts as a usage error and so returns ExitUsage, unlike the help requests
    // below. This test also protects the reads of words[0] that follow.
    if (words.empty()) {
        PrintHelp(std::cerr);
        return ExitUsage;
    }
    // These spellings count only as the first word and are tested before the table, so a command
    // of the same name could not be reached.
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        PrintHelp(std::cout);
        return ExitOk;
    }
    if (words[0] == "--version") {
        std::cout << "gbtool " GBTOOL_VERSION "\n";
        return ExitOk;
    }
    size_t used = 0;
    const Command* command = FindCommand(words, used);
    if (!command)
        RefuseUnknownCommand(words);
    // A view into words without the command's name: for "gbo list a.gbo" used is 2 and the command
    // sees just "a.gbo". It copies nothing, so words must outlive the command's run; main holds
    // them until Dispatch has returned.
    const Args args(words.data() + used, words.size() - used);
    const std::string program = "gbtool " + std::string(command->Name);
    const std::string usage = program + " " + std::string(command->Usage);
    // Looks at all arguments after the name, so --help in any position prints the command's usage
    // and the command itself does not run.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        std::cout << "usage: " << usage << "\n  " << command->Summary << "\n";
        return ExitOk;
    }
    // The command gets a RunProgram of its own, with its full name and usage line. The outer one
    // in main knows only "gbtool" and covers what happens before this point, such as an unknown
    // command.
    return platform::RunProgram(
        program, [&] { return command->Run(args); }, usage);
}

} // namespace

} // namespace gbtool

int main(int argc, char** argv)
{
    // Skips the program's own name, so words[0] is the command. The lambda below captures the
    // vector by reference, which works because it is called before main returns.
    const std::vector<std::string> words(argv + 1, argv + argc);
    return platform::RunProgram("gbtool", [&] { return gbtool::Dispatch(words); });
}
