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

#include <map>
#include <optional>
#include <random>
#include <span>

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

Step RandomStep(std::span<const Key> keys, uint64_t seed, uint64_t index)
{
    std::mt19937_64 rng(seed * 1000003 + index);
    Step s{keys[rng() % keys.size()], {}};
    if (rng() % 5 != 0) {
        s.data.resize(1 + rng() % 300);
        for (uint8_t& b : s.data)
            b = static_cast<uint8_t>(rng());
    }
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

// Whether the file's record for key matches `expected` (nullopt: no such record).
template <class V>
bool Holds(typename V::File& f, Key key, const std::optional<Bytes>& expected)
{
    if (!expected)
        return !V::Locate(f, key);
    Bytes got(expected->size());
    return V::LoadFrom(f, key, got) && got == *expected && f.GetCurSize() >= static_cast<int32_t>(got.size());
}

std::optional<Bytes> Find(const Model& m, Key k)
{
    auto it = m.find(k);
    return it == m.end() ? std::nullopt : std::optional<Bytes>(it->second);
}

// Opens the file after an interrupted call (inFlight; none when nullptr): every record holds
// what it held before the call, except that the record the call was about may also hold what
// the call meant to write.
template <class V>
void ExpectIntact(const std::string& name, const Model& before, const Step* inFlight = nullptr)
{
    typename V::File f(name, false);
    Model after = before;
    if (inFlight)
        Apply(after, *inFlight);
    for (Key k : V::Keys) {
        const bool ok =
            Holds<V>(f, k, Find(before, k)) || (inFlight && k == inFlight->key && Holds<V>(f, k, Find(after, k)));
        EXPECT_TRUE(ok) << "record " << k.ID << "," << k.ObjectID << "," << k.ThirdID;
    }
}

template <class V>
class GBOSafety : public ScratchTest {
protected:
    using File = typename V::File;
    std::string Name() const { return PathOf("doc.gbo"); }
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
    } cases[] = {
        {"negative size first", Join({V::Header(a, -1), dataA, V::Header(b, 2), {9, 9}}), 1, std::nullopt, false},
        {"negative size last", Join({recordA, V::Header(b, -100)}), 2, Bytes(8, 0), false},
        {"data cut short", Join({recordA, V::Header(b, 100), {7, 7}}), 2, Bytes{7, 7, 0, 0, 0, 0, 0, 0}, true},
        {"huge size", Join({recordA, V::Header(b, 0x7FFFFFFF), {6}}), 2, Bytes{6, 0, 0, 0, 0, 0, 0, 0}, true},
        {"header cut short", Join({recordA, shortHeader}), 2, Bytes(8, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(this->Name(), Join({sig, c.file}));
        {
            typename V::File f(this->Name(), false);
            int records = 1;
            for (f.First(); !f.Eof(); f.Next())
                ++records;
            EXPECT_EQ(records, c.records);
            Bytes buf(8, 0xEE);
            EXPECT_EQ(V::LoadFrom(f, b, buf), c.b.has_value());
            EXPECT_EQ(buf, c.b.value_or(Bytes(8, 0)));
            if (c.b && c.extensible) {
                EXPECT_NO_THROW(V::SaveTo(f, b, Bytes(2, 0x55))) << "a save within the record stays in place";
            } else if (c.b) {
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
        typename V::File f(this->Name(), false);
        Bytes buf(4);
        EXPECT_TRUE(V::LoadFrom(f, fresh, buf));
        EXPECT_EQ(buf, Bytes(4, 0x44));
        buf.assign(3, 0);
        if (c.name != std::string("negative size first")) {
            EXPECT_TRUE(V::LoadFrom(f, a, buf));
            EXPECT_EQ(buf, dataA);
        }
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
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = before.size() + V::HeaderSize + 4; // the header fits, the data does not
        const rlimit lim{limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
        int code = 0;
        try {
            typename V::File f(this->Name(), false);
            if (!V::Locate(f, k))
                _exit(13);
            try {
                V::SaveTo(f, k, Bytes(40, 0x33));
                code = 10;
            } catch (const platform::EWriteError&) {
                Bytes buf(10);
                code = f.GetCurSize() == 10 && V::LoadFrom(f, k, buf) && buf == Bytes(10, 0x11) ? 0 : 11;
                V::SaveTo(f, k, Bytes(3, 0x44)); // in place: no growth, no limit
            }
        } catch (...) {
            code = 12;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the growth did not fail, 11: the old record changed, "
                                         "12: another error, 13: the record was not found";
    Bytes expected = before;
    std::fill_n(expected.begin() + 4 + V::HeaderSize, 3, 0x44);
    EXPECT_EQ(ReadBytes(this->Name()), expected);

    typename V::File f(this->Name(), false);
    V::SaveTo(f, k, Bytes(40, 0x33));
    Bytes buf(40);
    EXPECT_TRUE(V::LoadFrom(f, k, buf));
    EXPECT_EQ(buf, Bytes(40, 0x33));
    EXPECT_EQ(ReadBytes(this->Name()).size(), before.size() + V::HeaderSize + 40);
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
    {
        typename V::File f(this->Name(), true);
    }
    Model model;
    uint64_t next = 0;
    for (int run = 0; run < 25; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run << ", from step " << next);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeFds[0]);
            try {
                typename V::File f(this->Name(), false);
                for (uint64_t i = next;; ++i) {
                    Run<V>(f, RandomStep(V::Keys, seed, i));
                    if (write(pipeFds[1], &i, sizeof i) != sizeof i)
                        _exit(2);
                }
            } catch (...) {
                _exit(1);
            }
        }
        close(pipeFds[1]);
        const int wanted = 1 + static_cast<int>(killAfter() % 40);
        uint64_t last = 0;
        int finished = 0;
        for (uint64_t i; finished < wanted && read(pipeFds[0], &i, sizeof i) == sizeof i; ++finished)
            last = i;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        for (uint64_t i; read(pipeFds[0], &i, sizeof i) == sizeof i; ++finished)
            last = i;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        const uint64_t inFlight = finished > 0 ? last + 1 : next;
        for (uint64_t i = next; i < inFlight; ++i)
            Apply(model, RandomStep(V::Keys, seed, i));
        const Step step = RandomStep(V::Keys, seed, inFlight);
        ExpectIntact<V>(this->Name(), model, &step);
        if (this->HasFailure())
            return;
        // The call in flight took effect or not; go on from what the file holds.
        typename V::File f(this->Name(), false);
        if (V::Locate(f, step.key)) {
            Bytes data(static_cast<size_t>(f.GetCurSize()));
            V::LoadFrom(f, step.key, data);
            model[step.key] = data;
        } else {
            model.erase(step.key);
        }
        next = inFlight + 1;
    }
}

} // namespace
