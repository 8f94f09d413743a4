/*
 * Splits command-line arguments into options and operands, and runs a program body so that its
 * failures become a message and an exit status. ParseProgramArgs reports bad usage by raising
 * EProgramError, so it should be called inside the body given to RunProgram, which catches it and
 * prints the usage line.
 */
#include <platform/base/ProgramMain.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <new>

namespace platform {

const std::string* TProgramArgs::Find(std::string_view name) const
{
    // Searches backwards so that a repeated option takes its last value: "--size 8 --size 16"
    // gives "16".
    for (auto it = Options.rbegin(); it != Options.rend(); ++it)
        if (it->first == name)
            return &it->second;
    return nullptr;
}

namespace {

bool Contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

[[noreturn]] void RaiseUsage(const std::string& message) { throw EProgramError(ExitUsage, message); }

int Report(std::string_view program, std::string_view message, int status)
{
    std::cerr << program << ": " << message << "\n";
    return status;
}

// Flushes standard output; false when something written to it was lost.
bool FlushOutput()
{
    // std::cout goes first because, while synchronised with stdio, it hands its text to stdout's
    // buffer. ferror also catches a write that failed earlier.
    std::cout.flush();
    return std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good();
}

} // namespace

TProgramArgs ParseProgramArgs(std::span<const std::string> args, std::span<const std::string_view> valueOptions,
                              std::span<const std::string_view> flagOptions)
{
    TProgramArgs parsed;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything not starting with "--" is an operand, so "-x" is one too, and after a "--" so
        // is "--name".
        if (optionsEnded || arg == "-" || arg.rfind("--", 0) != 0) {
            parsed.Positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const size_t eq = arg.find('=');
        // For "--size=8", eq is 6 and the name is the 4 characters from index 2, "size".
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        // A flag given with "=" fails this test and is reported as unknown unless it is also a
        // value option. A value option without "=" takes the next argument as it is, even one
        // starting with "--"; "--name=" gives an empty value.
        if (Contains(flagOptions, name) && eq == std::string::npos)
            parsed.Options.emplace_back(name, "");
        else if (!Contains(valueOptions, name))
            RaiseUsage("unknown option " + arg);
        else if (eq != std::string::npos)
            parsed.Options.emplace_back(name, arg.substr(eq + 1));
        else if (i + 1 < args.size())
            parsed.Options.emplace_back(name, args[++i]);
        else
            RaiseUsage("option --" + name + " needs a value");
    }
    return parsed;
}

int RunProgram(std::string_view program, const std::function<int()>& body, std::string_view usage)
{
    int status = ExitFailure;
    // The first matching handler wins, so the particular exceptions stand before std::exception;
    // otherwise bad_alloc would be reported in the library's own words.
    try {
        status = body();
    } catch (const EProgramError& e) {
        status = Report(program, e.what(), e.Status);
        if (e.Status == ExitUsage && !usage.empty())
            std::cerr << "usage: " << usage << "\n";
    } catch (const std::bad_alloc&) {
        status = Report(program, "out of memory", ExitFailure);
    } catch (const EOutOfMemory&) {
        status = Report(program, "out of memory", ExitFailure);
    } catch (const std::exception& e) {
        status = Report(program, e.what(), ExitFailure);
    }
    // The flush runs whatever the status, but lost output changes the result only after success,
    // so an earlier failure keeps its own status.
    if (!FlushOutput() && status == ExitOk)
        status = Report(program, "cannot write standard output", ExitFailure);
    return status;
}

} // namespace platform
