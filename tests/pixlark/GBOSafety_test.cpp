// What both object-file versions promise beyond their formats: the signature check, exclusive
// opening across processes, damaged files, and records that survive failed writes and kills.
#include <pixlark/ProGboFile.h>
#include <pixlark/gbofile.h>

#include <TestFiles.h>
#include <platform/testing/Testing.h>
#include <platform/ui/Messages.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <thread>

using namespace testfiles;

namespace {

struct Key {
    uint16_t ID, ObjectID, ThirdID;
    auto operator<=>(const Key&) const = default;
};

void Put(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The calls the tests make, through the record operations both versions share; each
// version's own forms of them are tested beside its format.
struct Calls {
    static pixlark::TGBOKey Of(Key k) { return {k.ID, k.ObjectID, k.ThirdID}; }
    static bool Locate(pixlark::TGBORecordFile& f, Key k) { return f.Locate(Of(k)); }
    static bool LoadFrom(pixlark::TGBORecordFile& f, Key k, Bytes& buf)
    {
        return f.LoadFrom(Of(k), static_cast<int32_t>(buf.size()), buf.data());
    }
    static void SaveTo(pixlark::TGBORecordFile& f, Key k, const Bytes& data)
    {
        f.SaveTo(Of(k), static_cast<int32_t>(data.size()), data.data());
    }
};

struct Version0 : Calls {
    using File = pixlark::gbofile::TGBOFile;
    using Error = pixlark::gbofile::EGBOError;
    static inline const pixlark::TGBOFormat& Format = pixlark::gbofile::RecordFormat;
    static constexpr char Digit = '0', OtherDigit = '1';
    static constexpr int HeaderSize = 8;
    static inline const Key Keys[] = {{1, 1, 0}, {1, 2, 0}, {2, 1, 0}, {3, 7, 0}, {4, 4, 0}, {5, 5, 0}};

    static Bytes Header(Key k, int32_t size)
    {
        Bytes h;
        Put(h, k.ID, 2);
        Put(h, k.ObjectID, 2);
        Put(h, static_cast<uint32_t>(size), 4);
        return h;
    }
};

struct Version1 : Calls {
    using File = pixlark::ProGboFile::TProGBOFile;
    using Error = pixlark::ProGboFile::EGBOError;
    static inline const pixlark::TGBOFormat& Format = pixlark::ProGboFile::RecordFormat;
    static constexpr char Digit = '1', OtherDigit = '0';
    static constexpr int HeaderSize = 20;
    static inline const Key Keys[] = {{1, 1, 0}, {1, 1, 1}, {1, 2, 0}, {2, 1, 5}, {3, 7, 1}, {3, 7, 2}};

    static Bytes Header(Key k, int32_t size)
    {
        Bytes h = Text("ZKWRTL");
        Put(h, k.ID, 2);
        Put(h, k.ObjectID, 2);
        Put(h, k.ThirdID, 2);
        Put(h, 0, 4);
        Put(h, static_cast<uint32_t>(size), 4);
        return h;
    }
};

// The records a file must hold: key -> data (a record's data may be longer than the last save).
using Model = std::map<Key, Bytes>;

// One call of an edit script: a save of data, or a delete (data empty).
struct Step {
    Key key;
    Bytes data;
};

// n seeded bytes (eight per draw, so that records of several MiB stay cheap to make).
Bytes Pattern(size_t n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    Bytes b(n);
    for (size_t i = 0; i < n; i += 8) {
        const uint64_t v = rng();
        for (size_t j = i; j < std::min(n, i + 8); ++j)
            b[j] = static_cast<uint8_t>(v >> (8 * (j - i)));
    }
    return b;
}

// How large the saves of a random script are: 1 to 300 bytes, or spread evenly over the
// powers of two from 1 byte to 4 MiB.
enum class Sizes { Small, UpTo4MiB };

// One in five steps deletes.
Step RandomStep(std::span<const Key> keys, uint64_t seed, uint64_t index, Sizes sizes = Sizes::Small)
{
    std::mt19937_64 rng(seed * 1000003 + index);
    Step s{keys[rng() % keys.size()], {}};
    if (rng() % 5 == 0)
        return s;
    if (sizes == Sizes::UpTo4MiB) {
        const size_t range = size_t{1} << (rng() % 23);
        s.data = Pattern(1 + rng() % range, rng());
        return s;
    }
    s.data.resize(1 + rng() % 300);
    for (uint8_t& b : s.data)
        b = static_cast<uint8_t>(rng());
    return s;
}

void Apply(Model& model, const Step& s)
{
    if (s.data.empty()) {
        model.erase(s.key);
        return;
    }
    auto it = model.find(s.key);
    if (it == model.end() || it->second.size() < s.data.size())
        model[s.key] = s.data;
    else
        std::copy(s.data.begin(), s.data.end(), it->second.begin());
}

template <class V>
void Run(typename V::File& f, const Step& s)
{
    if (!s.data.empty())
        V::SaveTo(f, s.key, s.data);
    else if (V::Locate(f, s.key))
        f.DeleteObject();
}

// What the kernel does to a child that writes at its file-size limit: kill it with SIGXFSZ (the
// default action, as for any writer that does not expect the limit) or fail the write.
enum class AtLimit { Killed, WriteFails };

// Runs body in a child process whose writes may not reach sizeLimit bytes into any file (no
// limit when 0) and returns waitpid's status; the child exits with body's result, or 12 when
// body raises. No core file is written. whileRunning, if given, runs in this process before it
// waits for the child.
template <class Body>
int InChild(rlim_t sizeLimit, AtLimit atLimit, Body body, const std::function<void(pid_t)>& whileRunning = {})
{
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, atLimit == AtLimit::Killed ? SIG_DFL : SIG_IGN);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        if (sizeLimit > 0) {
            const rlimit lim{sizeLimit, sizeLimit};
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        int code = 12;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    if (whileRunning)
        whileRunning(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

bool KilledBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

std::optional<Bytes> Find(const Model& m, Key k)
{
    auto it = m.find(k);
    return it == m.end() ? std::nullopt : std::optional<Bytes>(it->second);
}

// Every record of the script's keys that the file holds, with all of its data.
template <class V>
Model Contents(pixlark::TGBORecordFile& f)
{
    Model m;
    for (Key k : V::Keys)
        if (V::Locate(f, k)) {
            Bytes data(static_cast<size_t>(std::max(f.GetCurSize(), 0)));
            f.LoadData(data.data(), static_cast<int32_t>(data.size()));
            m[k] = std::move(data);
        }
    return m;
}

// Whether a record's data (nullopt: no record) is what `expected` says: no record, or data
// that starts with expected.
bool Holds(const std::optional<Bytes>& got, const std::optional<Bytes>& expected)
{
    if (!got || !expected)
        return !got && !expected;
    return got->size() >= expected->size() && std::equal(expected->begin(), expected->end(), got->begin());
}

// Opens the file after an interrupted call (inFlight; none when nullptr): every record holds
// what it held before the call, except that the record the call was about may also hold what
// the call meant to write. A reader opens it first, sees the same and leaves it unchanged (a
// reader finding a killed writer's journal reads through it; the writer then rolls it back).
template <class V>
void ExpectIntact(const std::string& name, const Model& before, const Step* inFlight = nullptr)
{
    const std::string journal = name + ".journal";
    const std::pair<Bytes, Bytes> untouched{ReadBytes(name), ReadBytes(journal)};
    Model seen;
    {
        pixlark::TGBORecordFile reader(name, pixlark::gbomReadOnly, V::Format);
        seen = Contents<V>(reader);
    }
    EXPECT_TRUE(std::make_pair(ReadBytes(name), ReadBytes(journal)) == untouched) << "the reader changed the files";
    typename V::File writer(name, false);
    const Model held = Contents<V>(writer);
    EXPECT_TRUE(seen == held) << "the reader and the writer see different records";
    Model after = before;
    if (inFlight)
        Apply(after, *inFlight);
    for (Key k : V::Keys) {
        const bool ok = Holds(Find(held, k), Find(before, k)) ||
                        (inFlight && k == inFlight->key && Holds(Find(held, k), Find(after, k)));
        EXPECT_TRUE(ok) << "record " << k.ID << "," << k.ObjectID << "," << k.ThirdID;
    }
}

// How a script running in a child process is stopped (see RunScript).
struct Stop {
    int KillAfter = -1; // SIGKILL from this process once this many calls returned (-1: never)
    std::chrono::microseconds Pause{0}; // how long after them
    rlim_t SizeLimit = 0; // the child's file-size limit, where SIGXFSZ kills it (0: none)
};

struct ScriptRun {
    int Status = 0; // waitpid's
    uint64_t InFlight = 0; // the first step that had not returned when the child stopped
};

// Runs the seeded script from step `from` on (1000 steps at most) in a child process on the
// file, and stops the child as stop says. The child reports every call that has returned.
template <class V>
ScriptRun RunScript(const std::string& name, uint64_t seed, Sizes sizes, uint64_t from, const Stop& stop)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    ScriptRun r{0, from};
    const auto collect = [&](int reports) {
        for (uint64_t i; reports-- != 0 && read(pipeFds[0], &i, sizeof i) == sizeof i;)
            r.InFlight = i + 1;
    };
    const auto script = [&] {
        close(pipeFds[0]);
        typename V::File f(name, false);
        for (uint64_t i = from; i < from + 1000; ++i) {
            Run<V>(f, RandomStep(V::Keys, seed, i, sizes));
            if (write(pipeFds[1], &i, sizeof i) != sizeof i)
                return 2;
        }
        return 0;
    };
    r.Status = InChild(stop.SizeLimit, AtLimit::Killed, script, [&](pid_t pid) {
        close(pipeFds[1]);
        if (stop.KillAfter >= 0) {
            collect(stop.KillAfter);
            std::this_thread::sleep_for(stop.Pause);
            kill(pid, SIGKILL);
        }
    });
    collect(-1); // what the child reported after that, up to its end
    close(pipeFds[0]);
    return r;
}

// Checks the file after a run of the script from step `from`: the model takes the calls that
// returned and the file must hold them. When the child was stopped in a call, the file may
// also hold what that call meant to write; the model then takes what the file holds for its
// record.
template <class V>
void CheckAfterRun(Model& model, const std::string& name, uint64_t seed, Sizes sizes, uint64_t from, const ScriptRun& r,
                   bool stopped)
{
    for (uint64_t i = from; i < r.InFlight; ++i)
        Apply(model, RandomStep(V::Keys, seed, i, sizes));
    if (!stopped) {
        ExpectIntact<V>(name, model);
        return;
    }
    const Step step = RandomStep(V::Keys, seed, r.InFlight, sizes);
    ExpectIntact<V>(name, model, &step);
    typename V::File f(name, false);
    if (const std::optional<Bytes> held = Find(Contents<V>(f), step.key))
        model[step.key] = *held;
    else
        model.erase(step.key);
}

template <class V>
class GBOSafety : public ScratchTest {
protected:
    using File = typename V::File;
    std::string Name() const { return PathOf("doc.gbo"); }
    void CreateEmpty() const { File f(Name(), true); }
};

using Versions = ::testing::Types<Version0, Version1>;
TYPED_TEST_SUITE(GBOSafety, Versions);

TYPED_TEST(GBOSafety, TheSignatureIsChecked)
{
    using V = TypeParam;
    const std::string notGBO = "This is not a GBO-file", version = "This GBO-file version is not supported";
    const std::pair<std::string, std::string> cases[] = {
        {"", notGBO},
        {"GB", notGBO},
        {"gbo" + std::string(1, V::Digit), notGBO},
        {"GBX" + std::string(1, V::Digit), notGBO},
        {"GBO", version},
        {"GBO" + std::string(1, V::OtherDigit), version},
        {"GBO" + std::string(1, V::OtherDigit) + "1234567890123456789012", version},
    };
    for (const auto& [content, message] : cases) {
        WriteBytes(this->Name(), Text(content));
        try {
            typename V::File f(this->Name(), false);
            ADD_FAILURE() << "opened '" << content << "'";
        } catch (const typename V::Error& e) {
            EXPECT_EQ(e.what(), message) << "'" << content << "'";
        }
        EXPECT_NO_THROW(platform::TFileStream(this->Name(), platform::fmOpenReadWrite))
            << "a refused file is not left open";
    }
}

TYPED_TEST(GBOSafety, TheFileIsExclusiveForTheObjectsWholeLife)
{
    using V = TypeParam;
    {
        typename V::File f(this->Name(), true);
        EXPECT_THROW(typename V::File(this->Name(), false), platform::EFOpenError);
        EXPECT_THROW(typename V::File(this->Name(), true), platform::EFCreateError);
        FileHolder other(this->Name(), "r");
        EXPECT_FALSE(other.Held);
        EXPECT_EQ(other.Release(), 3) << "another process is refused too";
    }
    FileHolder other(this->Name(), "rw");
    ASSERT_TRUE(other.Held);
    EXPECT_THROW(typename V::File(this->Name(), false), platform::EFOpenError);
    other.Release();
    EXPECT_NO_THROW(typename V::File(this->Name(), false));
}

// Version 0 keeps trying while another tool holds the file for a moment; version 1 does not.
TYPED_TEST(GBOSafety, ABriefHoldByAnotherProcessIsBridgedByVersion0Only)
{
    using V = TypeParam;
    {
        typename V::File f(this->Name(), true);
    }
    // Version 1 meets a holder that keeps the file until released, so the refusal cannot
    // depend on how fast this process gets there.
    FileHolder other(this->Name(), "rw", std::is_same_v<V, Version0> ? 150 : -1);
    ASSERT_TRUE(other.Held);
    if constexpr (std::is_same_v<V, Version0>)
        EXPECT_NO_THROW(typename V::File(this->Name(), false));
    else
        EXPECT_THROW(typename V::File(this->Name(), false), platform::EFOpenError);
}

// A reader opens the file read-only: beside other readers (here one in another process, and a
// second object in this one), on a file whose mode grants no write access, and without
// excluding anyone but writers. Nothing it is asked to change reaches the file.
TYPED_TEST(GBOSafety, AReadOnlyOpenSharesTheFileWithReadersAndChangesNothing)
{
    using V = TypeParam;
    const Key k = V::Keys[0];
    {
        typename V::File f(this->Name(), true);
        V::SaveTo(f, k, Bytes{1, 2, 3});
        V::SaveTo(f, V::Keys[1], Bytes{4});
    }
    ASSERT_EQ(chmod(this->Name().c_str(), 0444), 0);
    const Bytes before = ReadBytes(this->Name());
    FileHolder otherReader(this->Name(), "r");
    ASSERT_TRUE(otherReader.Held);

    pixlark::TGBORecordFile f(this->Name(), pixlark::gbomReadOnly, V::Format);
    pixlark::TGBORecordFile second(this->Name(), pixlark::gbomReadOnly, V::Format);
    Bytes buf(3);
    EXPECT_TRUE(V::LoadFrom(f, k, buf));
    EXPECT_EQ(buf, (Bytes{1, 2, 3}));
    EXPECT_TRUE(V::Locate(second, V::Keys[1]));
    FileHolder writer(this->Name(), "rw");
    EXPECT_FALSE(writer.Held);
    EXPECT_EQ(writer.Release(), 3) << "a writer is refused while readers hold the file";

    const uint8_t data[4] = {9, 9, 9, 9};
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"SaveData", [&] { f.SaveData(data, 4); }},
        {"SaveTo in place", [&] { f.SaveTo(Calls::Of(k), 1, data); }},
        {"SaveTo new", [&] { f.SaveTo(Calls::Of(V::Keys[2]), 4, data); }},
        {"CreateNewObject", [&] { f.CreateNewObject(Calls::Of(V::Keys[2]), 4); }},
        {"DeleteObject", [&] { f.DeleteObject(); }},
        {"AssureSpace growing", [&] { f.AssureSpace(100); }},
        {"AssureSpace within", [&] { f.AssureSpace(0); }},
    };
    const std::string refusal = "Cannot change \"" + this->Name() + "\": the GBO-file is open read-only";
    for (const auto& [name, change] : changes) {
        try {
            change();
            ADD_FAILURE() << name << " did not raise";
        } catch (const typename V::Error& e) {
            EXPECT_EQ(e.what(), refusal) << name;
        }
    }
    EXPECT_EQ(ReadBytes(this->Name()), before);
    EXPECT_TRUE(V::LoadFrom(f, k, buf));
    EXPECT_EQ(buf, (Bytes{1, 2, 3})) << "the reader goes on after a refused change";
}

// While a writer holds the file, a reader is refused at once: one attempt, and the
// application's messages are left for its own loop (a command-line reader has none to serve).
TYPED_TEST(GBOSafety, AReadOnlyOpenOfAFileAWriterHoldsFailsAtOnceWithoutServingMessages)
{
    using V = TypeParam;
    {
        typename V::File f(this->Name(), true);
    }
    FileHolder writer(this->Name(), "rw");
    ASSERT_TRUE(writer.Held);
    std::unique_ptr<platform::TForm> form = platform::testing::CreateForm();
    constexpr uint32_t Probe = platform::WM_USER + 9;
    bool served = false;
    auto inherited = form->WindowProc;
    form->WindowProc = [&](platform::TMessage& m) {
        served = served || m.Msg == Probe;
        inherited(m);
    };
    ASSERT_TRUE(platform::PostMessage(form->GetHandle(), Probe, 0, 0));
    EXPECT_THROW(pixlark::TGBORecordFile(this->Name(), pixlark::gbomReadOnly, V::Format), platform::EFOpenError);
    EXPECT_FALSE(served) << "the open served the message loop";
    platform::testing::PumpUntilIdle();
    EXPECT_TRUE(served) << "the probe message was never delivered";
    form->WindowProc = inherited;
}

// Damaged files: each fixture is walked, searched, read and then saved into; all of it ends,
// reads nothing outside the file, and a record saved afterwards is found again on reopening.
TYPED_TEST(GBOSafety, DamagedFilesAreWalkedReadAndExtendedSafely)
{
    using V = TypeParam;
    const Key a = V::Keys[0], b = V::Keys[1], fresh = V::Keys[2];
    const Bytes dataA{1, 2, 3};
    const Bytes sig = Text(std::string("GBO") + V::Digit);
    const Bytes recordA = [&] {
        Bytes r = V::Header(a, 3);
        r.insert(r.end(), dataA.begin(), dataA.end());
        return r;
    }();
    Bytes shortHeader = V::Header(b, 5);
    shortHeader.resize(V::HeaderSize - 3);
    struct Case {
        const char* name;
        Bytes file;
        int records; // records a walk visits
        std::optional<Bytes> b; // what LoadFrom(b, 8) gives, if found
        bool extensible; // whether a new record can be appended
        Bytes kept; // when it can: what stays before the new record
    } cases[] = {
        {"negative size first", Join({V::Header(a, -1), dataA, V::Header(b, 2), {9, 9}}), 1, std::nullopt, false, {}},
        {"negative size last", Join({recordA, V::Header(b, -100)}), 2, Bytes(8, 0), false, {}},
        // An incomplete last record is no record, and the next append takes its place.
        {"data cut short", Join({recordA, V::Header(b, 100), {7, 7}}), 1, std::nullopt, true, recordA},
        {"huge size", Join({recordA, V::Header(b, 0x7FFFFFFF), {6}}), 1, std::nullopt, true, recordA},
        {"header cut short", Join({recordA, shortHeader}), 1, std::nullopt, true, recordA},
        {"an incomplete record alone", V::Header(b, 9), 0, std::nullopt, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(this->Name(), Join({sig, c.file}));
        {
            typename V::File f(this->Name(), false);
            int records = 0;
            if (!f.FileIsEmpty())
                for (f.First(), records = 1; !f.Eof(); f.Next())
                    ++records;
            EXPECT_EQ(records, c.records);
            Bytes buf(8, 0xEE);
            EXPECT_EQ(V::LoadFrom(f, b, buf), c.b.has_value());
            EXPECT_EQ(buf, c.b.value_or(Bytes(8, 0)));
            if (c.b) {
                EXPECT_THROW(V::SaveTo(f, b, Bytes(2, 0x55)), typename V::Error) << "a negative size cannot grow";
            }
            if (!c.extensible) {
                const Bytes before = ReadBytes(this->Name());
                try {
                    V::SaveTo(f, fresh, Bytes(4, 0x44));
                    ADD_FAILURE() << "appended where no walk can reach";
                } catch (const typename V::Error& e) {
                    EXPECT_NE(std::string(e.what()).find("This GBO-file is damaged: the record at offset"),
                              std::string::npos)
                        << e.what();
                }
                EXPECT_EQ(ReadBytes(this->Name()), before);
                continue;
            }
            V::SaveTo(f, fresh, Bytes(4, 0x44));
        }
        EXPECT_EQ(ReadBytes(this->Name()), Join({sig, c.kept, V::Header(fresh, 4), Bytes(4, 0x44)}));
        typename V::File f(this->Name(), false);
        Bytes buf(4);
        EXPECT_TRUE(V::LoadFrom(f, fresh, buf));
        EXPECT_EQ(buf, Bytes(4, 0x44));
        buf.assign(3, 0);
        EXPECT_EQ(V::LoadFrom(f, a, buf), !c.kept.empty());
        EXPECT_EQ(buf, c.kept.empty() ? Bytes(3, 0) : dataA);
    }
}

// A growth that the file system refuses (a file-size limit, in a child process): the old
// record stays current and intact, the file keeps its exact bytes, and the object goes on.
TYPED_TEST(GBOSafety, AGrowthTheFileSystemRefusesKeepsTheOldRecord)
{
    using V = TypeParam;
    const Key k = V::Keys[0], other = V::Keys[1];
    {
        typename V::File f(this->Name(), true);
        V::SaveTo(f, k, Bytes(10, 0x11));
        V::SaveTo(f, other, Bytes(5, 0x22));
    }
    const Bytes before = ReadBytes(this->Name());
    // The grown record's header fits under the limit and its data does not; the limit leaves
    // room for the journal of a small save in place.
    const rlim_t limit = before.size() + V::HeaderSize + 200;
    const int status = InChild(limit, AtLimit::WriteFails, [&] {
        typename V::File f(this->Name(), false);
        if (!V::Locate(f, k))
            return 13;
        try {
            V::SaveTo(f, k, Bytes(400, 0x33));
            return 10;
        } catch (const platform::EWriteError&) {
            Bytes buf(10);
            const int code = f.GetCurSize() == 10 && V::LoadFrom(f, k, buf) && buf == Bytes(10, 0x11) ? 0 : 11;
            V::SaveTo(f, k, Bytes(3, 0x44)); // in place: no growth, no limit
            return code;
        }
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the growth did not fail, 11: the old record changed, "
                                         "12: another error, 13: the record was not found";
    Bytes expected = before;
    std::fill_n(expected.begin() + 4 + V::HeaderSize, 3, 0x44);
    EXPECT_EQ(ReadBytes(this->Name()), expected);

    typename V::File f(this->Name(), false);
    V::SaveTo(f, k, Bytes(400, 0x33));
    Bytes buf(400);
    EXPECT_TRUE(V::LoadFrom(f, k, buf));
    EXPECT_EQ(buf, Bytes(400, 0x33));
    EXPECT_EQ(ReadBytes(this->Name()).size(), before.size() + V::HeaderSize + 400);
}

// A writer killed at its file-size limit in the middle of appending a large record leaves it
// cut short. Such a record is absent: it is not found, the next save of its key appends the
// record anew in its place, and no later append can cut that save off again.
TYPED_TEST(GBOSafety, AnAppendKilledHalfWayIsAbsentAndEveryLaterSaveStays)
{
    using V = TypeParam;
    const Key first = V::Keys[0], cut = V::Keys[1], later = V::Keys[2];
    {
        typename V::File f(this->Name(), true);
        V::SaveTo(f, first, Bytes(10, 0x11));
    }
    const Bytes before = ReadBytes(this->Name());
    const int status = InChild(50 * 1024, AtLimit::Killed, [&] {
        typename V::File f(this->Name(), false);
        V::SaveTo(f, cut, Pattern(100000, 1));
        return 0;
    });
    ASSERT_TRUE(KilledBy(status, SIGXFSZ)) << "wait status " << status;
    {
        typename V::File f(this->Name(), false);
        Bytes buf(100000);
        EXPECT_FALSE(V::LoadFrom(f, cut, buf)) << "the cut-short record is live";
        V::SaveTo(f, cut, Bytes(1000, 0x33));
        V::SaveTo(f, later, Bytes(10, 0x44));
    }
    ExpectIntact<V>(this->Name(), {{first, Bytes(10, 0x11)}, {cut, Bytes(1000, 0x33)}, {later, Bytes(10, 0x44)}});
    EXPECT_EQ(ReadBytes(this->Name()),
              Join({before, V::Header(cut, 1000), Bytes(1000, 0x33), V::Header(later, 10), Bytes(10, 0x44)}));
}

// A writer killed half-way through a change, where its file-size limit cuts a write short: at
// a page boundary in the data of a large record it overwrites or copies to grow it, or between
// the two bytes of a deleted mark. A reader still sees the record as it was, and the next
// writer puts the file back byte for byte.
TYPED_TEST(GBOSafety, AChangeKilledHalfWayLeavesTheFileAsItWas)
{
    using V = TypeParam;
    const Key big = V::Keys[0], target{0x0102, 2, 3}; // both bytes of its ID change when deleted
    const Bytes bigData = Pattern(3 << 20, 1), old = Pattern(1 << 20, 2), fresh = Pattern(2 << 20, 3);
    const int64_t targetHeader = 4 + V::HeaderSize + static_cast<int64_t>(bigData.size());
    const int64_t fileSize = targetHeader + V::HeaderSize + static_cast<int64_t>(old.size());
    const struct Case {
        const char* name;
        int64_t limit;
        std::function<void(typename V::File&)> change;
    } cases[] = {
        {"overwrite in place", ((targetHeader + V::HeaderSize) / 4096 + 16) * 4096,
         [&](typename V::File& f) { V::SaveTo(f, target, Bytes(fresh.begin(), fresh.begin() + old.size())); }},
        {"delete", targetHeader + V::Format.IDOffset + 1,
         [&](typename V::File& f) {
             if (V::Locate(f, target))
                 f.DeleteObject();
         }},
        {"growth", (fileSize + V::HeaderSize) / 4096 * 4096 + (1 << 20),
         [&](typename V::File& f) { V::SaveTo(f, target, fresh); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            typename V::File f(this->Name(), true);
            V::SaveTo(f, big, bigData);
            V::SaveTo(f, target, old);
        }
        const Bytes before = ReadBytes(this->Name());
        const int status = InChild(static_cast<rlim_t>(c.limit), AtLimit::Killed, [&] {
            typename V::File f(this->Name(), false);
            c.change(f);
            return 0;
        });
        ASSERT_TRUE(KilledBy(status, SIGXFSZ)) << "wait status " << status;
        {
            pixlark::TGBORecordFile reader(this->Name(), pixlark::gbomReadOnly, V::Format);
            Bytes buf(old.size());
            EXPECT_TRUE(V::LoadFrom(reader, target, buf) && buf == old) << "the reader misses the old record";
        }
        {
            typename V::File writer(this->Name(), false);
        }
        EXPECT_TRUE(ReadBytes(this->Name()) == before) << "the file is not what it was";
    }
}

// A writer killed in the middle of an overwrite leaves its journal; what the next writer finds
// under the journal's name decides what it does. It rolls back only a whole journal of this
// very file (a copy of it beside another file, one cut short or changed, or one whose file was
// rewritten in place since, is stale and goes), and refuses to open beside anything it may not
// trust, leaving that and the file alone.
TYPED_TEST(GBOSafety, OnlyAWholeTrustedJournalOfTheSameFileIsRolledBack)
{
    using V = TypeParam;
    const std::string journalName = this->Name() + ".journal";
    const Key first = V::Keys[0], target = V::Keys[1];
    {
        typename V::File f(this->Name(), true);
        V::SaveTo(f, first, Pattern(100000, 1));
        V::SaveTo(f, target, Pattern(65536, 2));
    }
    const Bytes original = ReadBytes(this->Name());
    const rlim_t limit = (original.size() - 65536 / 2) / 4096 * 4096;
    const int status = InChild(limit, AtLimit::Killed, [&] {
        typename V::File f(this->Name(), false);
        V::SaveTo(f, target, Pattern(65536, 3));
        return 0;
    });
    ASSERT_TRUE(KilledBy(status, SIGXFSZ)) << "wait status " << status;
    const Bytes torn = ReadBytes(this->Name()), journal = ReadBytes(journalName);
    ASSERT_NE(torn, original);
    ASSERT_FALSE(journal.empty());

    const std::string other = this->PathOf("other.gbo");
    const auto writeJournal = [](const std::string& name, const Bytes& bytes) {
        WriteBytes(name, bytes);
        chmod(name.c_str(), 0600);
    };
    enum Outcome { RolledBack, Stale, Refused };
    struct Case {
        const char* name;
        std::function<void()> plant; // makes the situation, from the torn file and its journal
        std::string file; // the file then opened
        Outcome outcome;
        const char* refusal; // how the error describes the journal
    };
    std::vector<Case> cases = {
        {"its own whole journal", [&] { writeJournal(journalName, journal); }, this->Name(), RolledBack, ""},
        {"cut short", [&] { writeJournal(journalName, Bytes(journal.begin(), journal.end() - 1)); }, this->Name(),
         Stale, ""},
        {"one byte changed",
         [&] {
             Bytes changed = journal;
             changed[changed.size() / 2] ^= 1;
             writeJournal(journalName, changed);
         },
         this->Name(), Stale, ""},
        {"beside a copy of its file",
         [&] {
             WriteBytes(other, torn);
             writeJournal(other + ".journal", journal);
         },
         other, Stale, ""},
        {"its file rewritten in place",
         [&] {
             writeJournal(journalName, journal);
             std::fstream in(this->Name(), std::ios::in | std::ios::out | std::ios::binary);
             const size_t at = 4 + V::HeaderSize + 10; // in the first record, which the change left alone
             in.seekp(static_cast<std::streamoff>(at));
             in.put(static_cast<char>(torn[at] ^ 1));
         },
         this->Name(), Stale, ""},
        {"a symbolic link", [&] { std::filesystem::create_symlink(other, journalName); }, this->Name(), Refused,
         "is a symbolic link"},
        {"a FIFO", [&] { mkfifo(journalName.c_str(), 0600); }, this->Name(), Refused, "is not a regular file"},
        {"open to others",
         [&] {
             writeJournal(journalName, journal);
             chmod(journalName.c_str(), 0644);
         },
         this->Name(), Refused, "has mode 0644, open to other users"},
    };
    if (geteuid() == 0) // only root can give a file away
        cases.push_back({"another user's",
                         [&] {
                             writeJournal(journalName, journal);
                             EXPECT_EQ(chown(journalName.c_str(), 65534, 65534), 0);
                         },
                         this->Name(), Refused, "belongs to uid 65534, not to uid 0"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(this->Name(), torn);
        std::filesystem::remove(journalName);
        std::filesystem::remove(other);
        std::filesystem::remove(other + ".journal");
        WriteBytes(other, Text("not touched"));
        c.plant();
        const Bytes planted = ReadBytes(c.file);
        const std::string planted_journal = c.file + ".journal";
        if (c.outcome == Refused) {
            try {
                typename V::File f(c.file, false);
                ADD_FAILURE() << "opened";
            } catch (const platform::EFOpenError& e) {
                EXPECT_EQ(e.what(),
                          "Cannot open file \"" + c.file + "\": its journal \"" + planted_journal + "\" " + c.refusal);
            }
            EXPECT_TRUE(std::filesystem::symlink_status(planted_journal).type() !=
                        std::filesystem::file_type::not_found)
                << "the journal's name is left as it was";
            EXPECT_EQ(ReadBytes(other), Text("not touched"));
            EXPECT_EQ(ReadBytes(c.file), planted);
            continue;
        }
        {
            typename V::File f(c.file, false);
        }
        EXPECT_FALSE(std::filesystem::exists(planted_journal)) << "the journal is left behind";
        EXPECT_EQ(ReadBytes(c.file), c.outcome == RolledBack ? original : planted);
    }
}

// For every N, the Nth write, seek or resize of an edit script fails; reopened, the file holds
// every record that was live before the failing call, with its data.
TYPED_TEST(GBOSafety, AFailureAtAnyWriteSeekOrResizeLeavesEarlierRecordsIntact)
{
    using V = TypeParam;
    const Key* k = V::Keys;
    const std::vector<Step> script = {
        {k[0], Bytes(20, 0xA0)},
        {k[1], Bytes(8, 0xB0)},
        {k[2], Bytes(30, 0xC0)}, // create
        {k[0], Bytes(10, 0xA1)}, // overwrite in place
        {k[1], Bytes(50, 0xB1)}, // grow
        {k[2], {}}, // delete
        {k[0], Bytes(64, 0xA2)},
        {k[2], Bytes(5, 0xC1)},
        {k[1], Bytes(80, 0xB2)}, // grow, re-create, grow
        {k[0], {}}, // delete
    };
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "failing operation " << n);
        std::filesystem::remove(this->Name());
        Model model;
        int step = -1; // the call that failed: -1 is the create, script.size() none
        bool fired = false;
        {
            platform::TFileFaultInjection faults(n);
            try {
                typename V::File f(this->Name(), true);
                for (step = 0; step < static_cast<int>(script.size()); ++step) {
                    Run<V>(f, script[step]);
                    Apply(model, script[step]);
                }
            } catch (const platform::EStreamError&) {
            }
            fired = faults.Fired();
        }
        if (!fired) {
            ASSERT_EQ(step, static_cast<int>(script.size()));
            ExpectIntact<V>(this->Name(), model);
            break;
        }
        ASSERT_LT(step, static_cast<int>(script.size())) << "the failure was reported";
        if (step < 0)
            continue; // the create itself failed; there was nothing to keep
        ExpectIntact<V>(this->Name(), model, &script[step]);
    }
}

// Runs a long seeded edit script in a child process and kills it with SIGKILL after a seeded
// number of finished calls, many times over one file. The child reports every call that has
// returned; after each kill the file must hold all of them (the call in flight may or may
// not have happened), and the next run goes on from there.
TYPED_TEST(GBOSafety, KilledAtRandomMomentsTheFileKeepsEveryReturnedSave)
{
    using V = TypeParam;
    constexpr uint64_t seed = 0x5EED6B0;
    std::mt19937 killAfter(seed);
    this->CreateEmpty();
    Model model;
    uint64_t next = 0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run << ", from step " << next);
        const ScriptRun r =
            RunScript<V>(this->Name(), seed, Sizes::Small, next, {1 + static_cast<int>(killAfter() % 40)});
        ASSERT_TRUE(WIFSIGNALED(r.Status)) << "the child stopped on its own: " << r.Status;
        CheckAfterRun<V>(model, this->Name(), seed, Sizes::Small, next, r, true);
        if (this->HasFailure())
            return;
        next = r.InFlight + 1; // the call in flight took effect or not; go on from what the file holds
    }
}

// Records of a few bytes to 4 MiB, and writers killed at seeded moments in the middle of them:
// by SIGKILL from this process after a seeded number of returned calls and a seeded pause, or
// by the kernel's SIGXFSZ at a seeded file-size limit (which also cuts writes of the journal).
// After each kill the invariant of KilledAtRandomMomentsTheFileKeepsEveryReturnedSave holds.
// (The kills meet appends, growths, overwrites in place and deletions, in the middle of the
// file's writes and of the journal's; AChangeKilledHalfWayLeavesTheFileAsItWas makes each
// kind of kill happen for certain.)
TYPED_TEST(GBOSafety, KilledInTheMiddleOfLargeRecordsTheFileKeepsEveryReturnedSave)
{
    using V = TypeParam;
    constexpr uint64_t seed = 0x1A26E5;
    std::mt19937_64 plan(seed);
    this->CreateEmpty();
    Model model;
    uint64_t next = 0;
    for (int run = 0; run < 20; ++run) {
        const bool bySizeLimit = run % 2 == 1;
        Stop stop;
        if (bySizeLimit) {
            // Half the limits lie inside the file (cutting saves in place and deleted marks),
            // half in the 8 MiB after it (cutting appends).
            const uint64_t size = std::filesystem::file_size(this->Name());
            stop.SizeLimit = run % 4 == 1 ? 4 + plan() % size : size + plan() % (8 << 20);
        } else {
            stop.KillAfter = static_cast<int>(plan() % 3);
            stop.Pause = std::chrono::microseconds(plan() % 3000);
        }
        SCOPED_TRACE(testing::Message() << "run " << run << ", from step " << next << ", limit " << stop.SizeLimit);
        const ScriptRun r = RunScript<V>(this->Name(), seed, Sizes::UpTo4MiB, next, stop);
        const bool ranOut = WIFEXITED(r.Status) && WEXITSTATUS(r.Status) == 0;
        ASSERT_TRUE(KilledBy(r.Status, bySizeLimit ? SIGXFSZ : SIGKILL) || ranOut) << "wait status " << r.Status;
        CheckAfterRun<V>(model, this->Name(), seed, Sizes::UpTo4MiB, next, r, !ranOut);
        if (this->HasFailure())
            return;
        next = r.InFlight + (ranOut ? 0 : 1);
    }
}

} // namespace
