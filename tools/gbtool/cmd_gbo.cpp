// gbtool gbo list / gbo cat: look into GBO object files of either version (chosen by the
// signature's version digit) without changing them.
#include <tools/gbtool/commands.h>
#include <tools/gbtool/source.h>

#include <pixlark/ProGboFile.h>
#include <pixlark/gbofile.h>
#include <platform/base/StrUtils.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>

namespace gbtool {

namespace {

// The fourth byte of the file, or 0 if there is none.
char VersionDigit(const std::string& path)
{
    std::vector<uint8_t> head(4, 0);
    platform::TFileStream(path, platform::fmOpenRead).Read(head.data(), 4);
    return static_cast<char>(head[3]);
}

// Runs body with the file opened read-only in the format of its version (a reader needs no write
// access, waits for nobody and shares the file with other readers); failures name the file.
int WithGBOFile(const std::string& path,
                const std::function<int(pixlark::TGBORecordFile&, const FileSource&, bool version1)>& body)
{
    RefuseSameFile(path, "-");
    FileSource source(path);
    try {
        const bool version1 = VersionDigit(source.Path) == '1';
        pixlark::TGBORecordFile f(source.Path, pixlark::gbomReadOnly,
                                  version1 ? pixlark::ProGboFile::RecordFormat : pixlark::gbofile::RecordFormat);
        return body(f, source, version1);
    } catch (const platform::EProgramError&) {
        throw; // worded already
    } catch (const platform::EStreamError& e) {
        Fail(e.what()); // names the file already
    } catch (const platform::Exception& e) {
        Fail(source.Display + ": " + e.what());
    }
}

uint16_t ParseID(const std::string& text, const char* what)
{
    std::optional<int32_t> v = platform::TryStrToInt(text);
    if (!v || *v < 0 || *v > 65535)
        UsageError(std::string(what) + " must be a number from 0 to 65535, not '" + text + "'");
    return static_cast<uint16_t>(*v);
}

// What is wrong with a record, or "" when nothing is.
std::string Damage(int32_t size) { return size < 0 ? "negative size, ends the walk" : ""; }

std::string ListRecords(pixlark::TGBORecordFile& f, const FileSource& source, bool version1)
{
    std::ostringstream out;
    out << source.Display << ": GBO" << (version1 ? '1' : '0') << " file\n";
    out << (version1 ? "  offset     id object  third       size\n" : "  offset     id object       size\n");
    const int64_t fileSize = f.GetFileSize();
    const uint16_t deletedId = version1 ? pixlark::ProGboFile::DeletedID : pixlark::gbofile::DeletedID;
    char line[96];
    // Where the records end; what follows up to the end of the file is an incomplete record
    // (bytes after a negative size are past the walk, and its line says so).
    int64_t end = 4;
    if (!f.FileIsEmpty()) {
        for (f.First();; f.Next()) {
            const int n = std::snprintf(line, sizeof line, "%8lld %6u %6u", static_cast<long long>(f.GetHeaderStart()),
                                        f.GetCurID(), f.GetCurObjectID());
            if (version1)
                std::snprintf(line + n, sizeof line - n, " %6u", f.GetCurThirdID());
            out << line;
            std::snprintf(line, sizeof line, " %10d", f.GetCurSize());
            out << line << (f.GetCurID() == deletedId ? "  deleted" : "");
            const std::string damage = Damage(f.GetCurSize());
            out << (damage.empty() ? "" : "  " + damage) << "\n";
            if (f.Eof()) {
                end = f.GetCurSize() < 0 ? fileSize : f.GetDataStart() + f.GetCurSize();
                break;
            }
        }
    }
    if (end < fileSize) {
        std::snprintf(line, sizeof line, "%8lld", static_cast<long long>(end));
        out << line << "  incomplete record, ignored: " << fileSize - end << " bytes to the end of the file\n";
    }
    return out.str();
}

} // namespace

int RunGboList(Args args)
{
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, {});
    if (parsed.Positional.size() != 1)
        UsageError("expected one GBO file (or - for standard input)");
    return WithGBOFile(parsed.Positional[0], [](pixlark::TGBORecordFile& f, const FileSource& source, bool version1) {
        WriteOutput("-", ListRecords(f, source, version1));
        return ExitOk;
    });
}

int RunGboCat(Args args)
{
    const platform::TProgramArgs parsed = platform::ParseProgramArgs(args, {});
    const auto& p = parsed.Positional;
    if (p.size() != 3 && p.size() != 4)
        UsageError("expected a GBO file, an ID, an object ID and, for version 1, a third ID");
    const uint16_t id = ParseID(p[1], "ID"), objectId = ParseID(p[2], "OBJECTID");
    const bool hasThirdId = p.size() == 4;
    const uint16_t thirdId = hasThirdId ? ParseID(p[3], "THIRDID") : 0;
    return WithGBOFile(p[0], [&](pixlark::TGBORecordFile& f, const FileSource& source, bool version1) {
        if (version1 != hasThirdId)
            UsageError(version1 ? "a GBO1 file names its records by three IDs: give THIRDID"
                                : "a GBO0 file names its records by two IDs: drop THIRDID");
        const bool found = f.Locate({id, objectId, thirdId});
        std::string key = std::to_string(id) + ", object ID " + std::to_string(objectId);
        if (hasThirdId)
            key += ", third ID " + std::to_string(thirdId);
        if (!found)
            Fail(source.Display + ": no record with ID " + key);
        const int32_t size = f.GetCurSize();
        if (const std::string damage = Damage(size); !damage.empty())
            Fail(source.Display + ": the record at offset " + std::to_string(f.GetHeaderStart()) +
                 " is damaged: " + damage);
        std::vector<uint8_t> data(static_cast<size_t>(size));
        f.LoadData(data.data(), size);
        WriteOutput("-", data);
        return ExitOk;
    });
}

} // namespace gbtool
