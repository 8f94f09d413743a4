/*
 * Tests writing component trees to a binary stream and reading them back, and above all how both
 * sides refuse what they cannot handle. Write and Read wrap a memory stream, and ReadError turns a
 * refusal into its message, which names the offset of the fault. Valid input comes from the writer
 * itself, while TCraft puts together bytes that the writer would not produce. The sample classes
 * keep a count of living samples and a log of Loaded calls, so the tests can also see leaks and
 * the order of loading.
 */
#include <platform/base/ComponentStream.h>
#include <platform/base/Exception.h>
#include <platform/base/Stream.h>

#include <ComponentSamples.h>
#include <ComponentStreamCraft.h>
#include <TestFiles.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using namespace samples;
using testfiles::Bytes;
using testfiles::TCraft;

namespace {

// Registered at namespace scope, so the reader can find the classes by name before the first test
// runs.
const TClassRegistration SampleRegistration(TSample::ClassInfo);
const TClassRegistration ComponentRegistration(TComponent::ClassInfo);
// Registered, but a plain persistent has no virtual constructor.
const TClassRegistration TitleRegistration(TSampleTitle::ClassInfo);

// Returns the complete stream, header included.
Bytes Write(TComponent& c)
{
    TMemoryStream s;
    s.WriteComponent(c);
    return s.GetBytes();
}

// Reads bytes into Instance, or into a new component (returned, owned by the caller).
TComponent* Read(const Bytes& bytes, TComponent* Instance = nullptr)
{
    TMemoryStream s;
    s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, so it must go back before reading.
    s.SetPosition(0);
    return s.ReadComponent(Instance);
}

// The caller owns the result through the pointer; As checks that the root really is a TSample.
std::unique_ptr<TSample> ReadSample(const Bytes& bytes) { return std::unique_ptr<TSample>(As<TSample>(Read(bytes))); }

// The message of the EComponentStreamError that reading bytes raises; "" when it reads.
std::string ReadError(const Bytes& bytes, TComponent* Instance = nullptr)
{
    try {
        TComponent* c = Read(bytes, Instance);
        // With an instance given, Read returns that same object, which belongs to the caller. Only
        // a component made by the reader is freed here.
        if (c != Instance)
            delete c;
        return "";
    } catch (const EComponentStreamError& e) {
        // Exceptions of other classes are not caught, so a fault reported in the wrong way fails
        // the test.
        return e.what();
    }
}

// Builds the full text the reader is expected to raise for a fault at Offset.
std::string At(int64_t Offset, const std::string& What)
{
    return "Component stream: offset " + std::to_string(Offset) + ": " + What;
}

class ComponentStreamTest : public ::testing::Test {
protected:
    // The log is shared by all samples, so entries from an earlier test have to go first.
    void SetUp() override { LoadedLog.clear(); }
    // Runs after the test body's locals are destroyed, so a sample still counted here has leaked.
    void TearDown() override { EXPECT_EQ(LiveSamples, 0) << "samples left behind"; }
};

TEST_F(ComponentStreamTest, ATreeReadsBackWithEveryPropertyKindItsNestingAndItsReferences)
{
    std::unique_ptr<TSample> original(FullSample());
    const Bytes bytes = Write(*original);
    std::unique_ptr<TSample> copy = ReadSample(bytes);
    EXPECT_EQ(copy->GetName(), "Root");
    EXPECT_EQ(copy->Count, -7);
    EXPECT_EQ(copy->GetWidth(), 120);
    EXPECT_TRUE(copy->Active);
    EXPECT_EQ(copy->Shape, ssTriangle);
    EXPECT_EQ(copy->Flags, sfBold | sfLocked);
    EXPECT_EQ(copy->Caption, "Tiles \"and\" maps");
    EXPECT_EQ(copy->Color, clHighlight); // a system colour stays one
    EXPECT_EQ(copy->Font.GetName(), "Arial");
    EXPECT_EQ(copy->Font.GetHeight(), -13);
    EXPECT_EQ(copy->Font.GetPitch(), fpFixed);
    EXPECT_EQ(copy->Font.GetStyle(), fsBold | fsUnderline);
    EXPECT_EQ(copy->Font.GetColor(), 0x00123456u);
    // Two lines, the second of them empty, which must not be lost.
    EXPECT_EQ(copy->Lines.GetText(), "first\n\n");
    EXPECT_EQ(copy->Title.Text, "Title");
    // The root owns both samples, although Inner sits inside Outer: nesting is kept in
    // ParentSample, ownership is not nested.
    ASSERT_EQ(copy->GetComponentCount(), 2);
    auto* outer = As<TSample>(copy->FindComponent("Outer"));
    auto* inner = As<TSample>(copy->FindComponent("Inner"));
    ASSERT_TRUE(outer && inner);
    EXPECT_EQ(outer->ParentSample, copy.get());
    EXPECT_EQ(inner->ParentSample, outer);
    EXPECT_EQ(copy->Buddy, inner); // a reference forward, resolved after the whole tree
    EXPECT_EQ(inner->Buddy, copy.get()); // and one back to the root
    ASSERT_EQ(copy->Items.GetCount(), 2);
    auto* first = static_cast<TSampleItem*>(copy->Items.GetItem(0));
    EXPECT_EQ(first->Caption, "one");
    EXPECT_EQ(first->Link, outer);
    EXPECT_EQ(static_cast<TSampleItem*>(copy->Items.GetItem(1))->Weight, 3);
    // Writing the copy again catches differences that the checks above do not look for.
    EXPECT_EQ(Write(*copy), bytes);
}

// The example of docs/component-streams.md, byte for byte.
TEST_F(ComponentStreamTest, TheDocumentedExampleIsWhatTheWriterWrites)
{
    TComponent menu(nullptr);
    menu.SetName("Menu");
    menu.Tag = 5;
    const Bytes expected = {0x50, 0x4C, 0x43, 0x53, 0x01, 0x00, 0x00, 0x00, 0x24, 0x00, 0x00, 0x00,
                            0x0A, 0x00, 0x00, 0x00, 'T',  'C',  'o',  'm',  'p',  'o',  'n',  'e',
                            'n',  't',  0x04, 0x00, 0x00, 0x00, 'M',  'e',  'n',  'u',  0x01, 0x03,
                            0x00, 0x00, 0x00, 'T',  'a',  'g',  0x05, 0x00, 0x00, 0x00, 0x00, 0x00};
    // A failure here means that the format itself changed; the document's example and these bytes
    // have to agree.
    EXPECT_EQ(Write(menu), expected);
}

TEST_F(ComponentStreamTest, EachKindSurvivesARoundTripOnItsOwn)
{
    struct Case {
        const char* Name;
        // Sets a single property on a fresh sample; Holds then looks for that value in the copy.
        std::function<void(TSample&)> Set;
        std::function<bool(const TSample&)> Holds;
    };
    const Case cases[] = {
        {"integer", [](TSample& s) { s.Count = INT32_MIN; }, [](const TSample& s) { return s.Count == INT32_MIN; }},
        {"boolean", [](TSample& s) { s.Active = true; }, [](const TSample& s) { return s.Active; }},
        {"enumeration", [](TSample& s) { s.Shape = ssSquare; }, [](const TSample& s) { return s.Shape == ssSquare; }},
        {"set", [](TSample& s) { s.Flags = sfBold | sfWide | sfLocked; },
         [](const TSample& s) { return s.Flags == 7; }},
        {"string with NUL and bytes over 127", [](TSample& s) { s.Caption = std::string("a\0b\xff", 4); },
         [](const TSample& s) { return s.Caption == std::string("a\0b\xff", 4); }},
        {"plain colour", [](TSample& s) { s.Color = 0x00FF8000; },
         [](const TSample& s) { return s.Color == 0x00FF8000; }},
        {"marker colour", [](TSample& s) { s.Color = clNone; }, [](const TSample& s) { return s.Color == clNone; }},
        {"font", [](TSample& s) { s.Font.SetSize(12); }, [](const TSample& s) { return s.Font.GetSize() == 12; }},
        {"string list", [](TSample& s) { s.Lines.SetText("a\nb\n"); },
         [](const TSample& s) { return s.Lines.GetText() == "a\nb\n"; }},
        {"collection", [](TSample& s) { static_cast<TSampleItem*>(s.Items.Add())->Color = clRed; },
         [](const TSample& s) {
             return s.Items.GetCount() == 1 && static_cast<TSampleItem*>(s.Items.GetItem(0))->Color == clRed;
         }},
        {"object", [](TSample& s) { s.Title.Size = 30; }, [](const TSample& s) { return s.Title.Size == 30; }},
        {"reference to the root", [](TSample& s) { s.Buddy = &s; }, [](const TSample& s) { return s.Buddy == &s; }},
    };
    for (const Case& c : cases) {
        TSample original(nullptr);
        // The name is needed by the last case: references are stored by name, and the writer
        // refuses one to an unnamed root.
        original.SetName("S");
        c.Set(original);
        std::unique_ptr<TSample> copy = ReadSample(Write(original));
        EXPECT_TRUE(c.Holds(*copy)) << c.Name;
    }
}

TEST_F(ComponentStreamTest, OnlyStoredValuesAreWrittenSoUnstoredOnesKeepWhatTheInstanceHas)
{
    TSample defaults(nullptr);
    // Written from an untouched sample, so the stream holds only what is stored regardless of
    // defaults.
    const Bytes bytes = Write(defaults);
    TSample target(nullptr);
    target.Count = 5; // has a default: not in the stream, so it stays
    target.SetWidth(9); // no default: always written, so it becomes 0
    target.Lines.Add("kept"); // stored only when it has lines
    target.Items.Add(); // a collection is always written: emptied
    target.Title.Text = "kept"; // the object is written, its default Text is not
    target.Font.SetName("Courier New"); // a font is written whole
    // Reading into an instance returns the instance itself and makes no new root.
    EXPECT_EQ(Read(bytes, &target), &target);
    EXPECT_EQ(target.Count, 5);
    EXPECT_EQ(target.GetWidth(), 0);
    EXPECT_EQ(target.Lines.GetText(), "kept\n");
    EXPECT_EQ(target.Items.GetCount(), 0);
    EXPECT_EQ(target.Title.Text, "kept");
    // A font has no property left out, so the default name overwrites the one set above.
    EXPECT_EQ(target.Font.GetName(), "MS Sans Serif");
}

TEST_F(ComponentStreamTest, LoadedRunsOnceForEachComponentInReadingOrderAfterTheWholeTree)
{
    std::unique_ptr<TSample> original(FullSample());
    std::unique_ptr<TSample> copy = ReadSample(Write(*original));
    // A parent comes before its children. The test reads the log only after ReadComponent has
    // returned.
    EXPECT_EQ(LoadedLog, (std::vector<std::string>{"Root", "Outer", "Inner"}));
    for (TComponent* c : {static_cast<TComponent*>(copy.get()), copy->GetComponent(0), copy->GetComponent(1)})
        EXPECT_FALSE(c->GetComponentState() & csLoading) << c->GetName();
}

TEST_F(ComponentStreamTest, AnInstanceReusesTheComponentsItOwnsByNameAndReadsTwiceWithoutDoubling)
{
    std::unique_ptr<TSample> original(FullSample());
    const Bytes bytes = Write(*original);
    TSample root(nullptr);
    auto* outer = new TSample(&root);
    // The existing sample is taken for the stream's "Outer" and is not made a second time.
    outer->SetName("outer"); // names compare ignoring case
    // In the first round Inner has to be made; in the second both children exist and must be found
    // again, so the count stays at 2.
    for (int round = 0; round < 2; ++round) {
        LoadedLog.clear();
        EXPECT_EQ(Read(bytes, &root), &root);
        EXPECT_EQ(root.GetComponentCount(), 2);
        EXPECT_EQ(root.FindComponent("Outer"), outer);
        EXPECT_EQ(outer->ParentSample, &root);
        EXPECT_EQ(root.Buddy, root.FindComponent("Inner"));
        // The sample keeps its own spelling, "outer": reading into a component found by name does
        // not rename it.
        EXPECT_EQ(LoadedLog, (std::vector<std::string>{"Root", "outer", "Inner"}));
    }
}

TEST_F(ComponentStreamTest, TheReaderStopsAtTheBodysEndAndNamesOffsetsFromTheStreamsStart)
{
    TSample a(nullptr), b(nullptr);
    b.Count = 3;
    const Bytes first = Write(a), second = Write(b);
    TMemoryStream s;
    s.Write(first.data(), static_cast<int32_t>(first.size()));
    s.Write(second.data(), static_cast<int32_t>(second.size()));
    // Four bytes are fewer than a header needs, so the third read has to fail.
    s.Write("junk", 4);
    s.SetPosition(0);
    std::unique_ptr<TComponent> x(s.ReadComponent(nullptr));
    // The position stops exactly behind the first component, which is what lets several follow
    // each other in one stream.
    EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(first.size()));
    std::unique_ptr<TComponent> y(s.ReadComponent(nullptr));
    EXPECT_EQ(As<TSample>(y.get())->Count, 3);
    EXPECT_EQ(s.GetPosition(), static_cast<int64_t>(first.size() + second.size()));
    try {
        s.ReadComponent(nullptr);
        FAIL() << "read junk";
    } catch (const EComponentStreamError& e) {
        // The offset is where the bytes ran out, counted over both components before it and not
        // from the start of the third.
        EXPECT_EQ(std::string(e.what()), At(static_cast<int64_t>(first.size() + second.size() + 4),
                                            "the header ends after 4 of its 12 bytes"));
    }
}

// Damage the writer never makes, each with the exact error it must raise.
TEST_F(ComponentStreamTest, DamagedInputIsRefusedNamingTheOffsetAndTheFault)
{
    struct Case {
        const char* Name;
        // Builds the damaged bytes together with the message they must raise, since most offsets
        // are only known while building.
        std::function<std::pair<Bytes, std::string>()> Make;
    };
    // Starts a root sample whose properties are still open. The first End after it closes the
    // properties and the second the list of children; the cases rely on this order. Each call
    // returns a builder of its own, so the cases do not share bytes.
    auto root = [] { return std::move(TCraft().Component("TSample")); };
    const Case cases[] = {
        {"empty",
         [] {
             return std::pair{Bytes{}, At(0, "the header ends after 0 of its 12 bytes")};
         }},
        {"signature",
         [&] {
             Bytes b = root().End().End().Stream();
             b[1] = 'X';
             return std::pair{b, At(0, "no component stream signature")};
         }},
        {"version",
         [&] {
             Bytes b = root().End().End().Stream();
             b[4] = 2;
             return std::pair{b, At(4, "version 2 is not the version this reader knows (1)")};
         }},
        {"reserved",
         [&] {
             Bytes b = root().End().End().Stream();
             // The reserved field begins at 6 and has its high byte at 7, so a 1 there reads as
             // 256 and the error names offset 6.
             b[7] = 1;
             return std::pair{b, At(6, "the reserved field holds 256, not 0")};
         }},
        {"body past the end",
         [&] {
             // The header claims 99 bytes. There are really 17: 4 and 7 for the class name, 4 for
             // the length of the empty name and two End bytes.
             return std::pair{root().End().End().Stream(99),
                              At(8, "a body of 99 bytes is more than the 17 bytes left")};
         }},
        {"body over the bound",
         [&] {
             // No such body follows, so two things are wrong here; the bound is the one reported,
             // and hence is checked before the bytes left.
             return std::pair{root().Stream(MaxComponentStreamBody + 1),
                              At(8, "a body of 16777217 bytes is over the bound of 16777216 bytes")};
         }},
        {"class not registered",
         [] {
             // Offset 12 is the first byte after the header, where the root's class name begins.
             return std::pair{TCraft().Component("TNope").End().End().Stream(),
                              At(12, "class TNope is not registered")};
         }},
        {"class without a virtual constructor",
         [] {
             // The class is registered at the top of the file, so it is found, and fails only when
             // an object is to be made.
             return std::pair{TCraft().Component("TSampleTitle").End().End().Stream(),
                              At(12, "class TSampleTitle cannot be made by name")};
         }},
        {"unknown property",
         [&] {
             TCraft c = root();
             c.Byte(pkInteger);
             // Taken after the kind byte: for an unknown property the error points at the name.
             const int64_t at = c.Here();
             c.Str("Nope").Word(1).End().End();
             return std::pair{c.Stream(), At(at, "TSample has no published property \"Nope\"")};
         }},
        {"unknown kind",
         [&] {
             TCraft c = root();
             const int64_t at = c.Here();
             c.Byte(11);
             return std::pair{c.Stream(), At(at, "unknown property kind 11")};
         }},
        {"kind mismatch",
         [&] {
             TCraft c = root();
             // Taken before the kind byte, as a wrong kind is reported where the kind stands and
             // not at the name.
             const int64_t at = c.Here();
             c.Prop(pkString, "Count").Str("7").End().End();
             return std::pair{c.Stream(),
                              At(at, "TSample.Count is a property of kind integer, the stream holds kind string")};
         }},
        {"boolean neither 0 nor 1",
         [&] {
             TCraft c = root().Prop(pkBoolean, "Active");
             // Taken after kind and name, so the offset is that of the value itself.
             const int64_t at = c.Here();
             c.Byte(2).End().End();
             return std::pair{c.Stream(), At(at, "boolean 2 is neither 0 nor 1")};
         }},
        {"unknown enumeration value",
         [&] {
             TCraft c = root().Prop(pkEnumeration, "Shape");
             const int64_t at = c.Here();
             c.Str("ssHexagon").End().End();
             return std::pair{c.Stream(), At(at, "\"ssHexagon\" is not a value of TSample.Shape")};
         }},
        {"set of too many names",
         [&] {
             TCraft c = root().Prop(pkSet, "Flags");
             const int64_t at = c.Here();
             // One over the bound. The names are all valid and present, so only the count can be
             // at fault.
             c.Word(33);
             for (int i = 0; i < 33; ++i)
                 c.Str("sfBold");
             c.End().End();
             return std::pair{c.Stream(), At(at, "a set of 33 is more than the bound of 32")};
         }},
        {"string past the end",
         [&] {
             TCraft c = root().Prop(pkString, "Caption");
             const int64_t at = c.Here();
             // Announces 1000 bytes and supplies one; the error points at the length.
             c.Word(1000).Byte('x');
             return std::pair{c.Stream(), At(at, "a string of 1000 bytes runs past the end of the body")};
         }},
        {"huge string list",
         [&] {
             TCraft c = root().Prop(pkStrings, "Lines");
             const int64_t at = c.Here();
             // The count is compared with the bytes left, so such a number is refused without
             // trying to read that many lines.
             c.Word(0xFFFFFFFF).End().End();
             return std::pair{c.Stream(), At(at, "a string list of 4294967295 is more than the bytes left can hold")};
         }},
        {"huge collection",
         [&] {
             TCraft c = root().Prop(pkCollection, "Items");
             const int64_t at = c.Here();
             c.Word(0x7FFFFFFF).End().End();
             return std::pair{c.Stream(), At(at, "a collection of 2147483647 is more than the bytes left can hold")};
         }},
        {"property twice",
         [&] {
             TCraft c = root().Prop(pkInteger, "Count").Word(1).Byte(pkInteger);
             const int64_t at = c.Here();
             // Property names compare without regard to case, so "count" is a second Count.
             c.Str("count").Word(2).End().End();
             return std::pair{c.Stream(), At(at, "TSample.Count is given twice")};
         }},
        {"setter refuses",
         [&] {
             TCraft c = root().Prop(pkInteger, "Width");
             const int64_t at = c.Here();
             // Stored as an unsigned word and read back as -5. The setter's own message is then
             // given with the property and the offset in front.
             c.Word(static_cast<uint32_t>(-5)).End().End();
             return std::pair{c.Stream(), At(at, "setting TSample.Width: negative width -5")};
         }},
        {"bytes after the root",
         [&] {
             TCraft c = root().End().End();
             const int64_t at = c.Here();
             c.Byte(0).Byte(0);
             return std::pair{c.Stream(), At(at, "2 bytes follow the root component's end")};
         }},
        {"bad child marker",
         [&] {
             TCraft c = root().End();
             const int64_t at = c.Here();
             c.Byte(7);
             return std::pair{c.Stream(), At(at, "byte 7 where a child of TSample or the end of its children belongs")};
         }},
        {"child twice",
         [&] {
             // The name "A" is in use when "a" arrives, and component names ignore case as well.
             TCraft c = root().End().Byte(1).Component("TSample", "A").End().End().Byte(1);
             const int64_t at = c.Here();
             c.Component("TSample", "a").End().End().End();
             return std::pair{c.Stream(), At(at, "component \"a\" appears twice")};
         }},
        {"child whose parent cannot hold it",
         [&] {
             TCraft c = root().End().Byte(1).Component("TComponent", "P").End().Byte(1);
             const int64_t at = c.Here();
             // Four ends are needed: the sample's properties, its children, the children of "P"
             // and those of the root.
             c.Component("TSample", "S").End().End().End().End();
             return std::pair{c.Stream(), At(at, "putting the TSample \"S\" into the TComponent: Invalid class "
                                                 "typecast: a TComponent is not a TSample")};
         }},
        {"reference to nobody",
         [&] {
             TCraft c = root().Prop(pkComponent, "Buddy");
             const int64_t at = c.Here();
             // The name can only be judged after the whole tree, yet the error still gives the
             // place where the reference was read.
             c.Str("Ghost").End().End();
             return std::pair{c.Stream(),
                              At(at, "TSample.Buddy refers to \"Ghost\", which is not a component of this stream")};
         }},
        {"reference to a component of another class",
         [&] {
             TCraft c = root().Prop(pkComponent, "Buddy");
             const int64_t at = c.Here();
             // "Plain" comes after the reference and does exist; it fails for its class, as Buddy
             // needs a sample.
             c.Str("Plain").End().Byte(1).Component("TComponent", "Plain").End().End().End();
             return std::pair{c.Stream(), At(at, "TSample.Buddy cannot refer to \"Plain\", a TComponent")};
         }},
        {"nested deeper than the bound",
         [&] {
             TCraft c = root().End();
             int64_t at = 0;
             // With a bound of 32 this makes 33 levels, and the offset kept is the child marker of
             // the last one. The ends are left out because the reader stops before it would need
             // them.
             for (int depth = 1; depth <= MaxComponentStreamDepth + 1; ++depth) {
                 at = c.Here();
                 c.Byte(1).Component("TSample", "N" + std::to_string(depth)).End();
             }
             return std::pair{c.Stream(), At(at, "components nested more than 32 levels deep")};
         }},
        {"too many components",
         [&] {
             TCraft c = root().End();
             int64_t at = 0;
             // The root counts too, so 4096 children make 4097 components and the last child is
             // the one refused. This offset is taken after the child marker.
             for (int n = 1; n <= MaxComponentStreamComponents; ++n) {
                 c.Byte(1);
                 at = c.Here();
                 c.Component("TComponent").End().End();
             }
             return std::pair{c.Stream(), At(at, "more than 4096 components")};
         }},
        {"too many items",
         [&] {
             // Announces 65537 items, each a single End byte, so the bytes left suffice and the
             // count alone does not stop the reader. It fails at the last item, 65536 bytes after
             // the first.
             TCraft c = root().Prop(pkCollection, "Items").Word(MaxComponentStreamItems + 1);
             const int64_t at = c.Here() + MaxComponentStreamItems;
             for (int n = 0; n <= MaxComponentStreamItems; ++n)
                 c.End();
             c.End().End();
             return std::pair{c.Stream(), At(at, "more than 65536 collection items")};
         }},
    };
    for (const Case& c : cases) {
        auto [bytes, expected] = c.Make();
        EXPECT_EQ(ReadError(bytes), expected) << c.Name;
        // The parts made before the fault was met must have been freed.
        EXPECT_EQ(LiveSamples, 0) << c.Name;
    }
}

TEST_F(ComponentStreamTest, EveryPrefixOfTheBodyIsRefusedWithAnOffsetAndLeavesNothingBehind)
{
    std::unique_ptr<TSample> original(FullSample());
    const Bytes bytes = Write(*original);
    // The body without its header, so that each prefix can be given a header of its own.
    const TCraft whole{Bytes(bytes.begin() + ComponentStreamHeaderSize, bytes.end())};
    const int live = LiveSamples;
    for (size_t length = 0; length < whole.Body.size(); ++length) {
        TCraft prefix{Bytes(whole.Body.begin(), whole.Body.begin() + static_cast<std::ptrdiff_t>(length))};
        // The header states the prefix's true length, so the fault has to be found while the body
        // is read. The cut stream below keeps the original header, or a part of it, and fails on
        // the header or the stated length.
        const std::string consistent = ReadError(prefix.Stream());
        EXPECT_EQ(consistent.rfind("Component stream: offset ", 0), 0u) << length << ": " << consistent;
        const std::string cut = ReadError(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)));
        EXPECT_EQ(cut.rfind("Component stream: offset ", 0), 0u) << length << ": " << cut;
        {
            // The instance keeps what was read into it (its items); the samples made for it go.
            TSample instance(nullptr);
            ReadError(prefix.Stream(), &instance);
            EXPECT_FALSE(instance.GetComponentState() & csLoading);
            EXPECT_EQ(instance.GetComponentCount(), 0) << length;
        }
        // Compared with the count taken while the original was alive. The assertion ends the test
        // at the first leak, as later lengths would all fail too.
        ASSERT_EQ(LiveSamples, live) << length;
    }
}

TEST_F(ComponentStreamTest, EveryFlippedByteIsEitherReadOrRefusedNeverLeaked)
{
    std::unique_ptr<TSample> original(FullSample());
    const Bytes bytes = Write(*original);
    const int live = LiveSamples;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Flips the lowest bit, the highest bit and all bits of the byte.
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes damaged = bytes;
            damaged[at] ^= mask;
            const std::string error = ReadError(damaged);
            // Both outcomes are fine: a changed letter in a caption still reads, a changed length
            // mostly does not. What may not happen is an error without an offset.
            EXPECT_TRUE(error.empty() || error.rfind("Component stream: offset ", 0) == 0) << at << ": " << error;
            ASSERT_EQ(LiveSamples, live) << "byte " << at;
        }
    }
}

TEST_F(ComponentStreamTest, TheWriterRefusesWhatCouldNotBeReadBack)
{
    struct Case {
        const char* Name;
        // In the case of a set, the message names the element by its bit: 1 << 5 is reported as
        // value 5.
        std::function<void(TSample&, TSample&)> Spoil; // the root and a sample outside it
        const char* Message;
    };
    const Case cases[] = {
        {"reference outside the tree", [](TSample& r, TSample& outside) { r.Buddy = &outside; },
         "Component stream: cannot write TSample.Buddy: it refers to a TSample \"Outside\", which cannot be found "
         "by name in this stream"},
        {"reference to an unnamed root", [](TSample& r, TSample&) { r.Buddy = &r; },
         "Component stream: cannot write TSample.Buddy: it refers to a TSample \"\", which cannot be found by name "
         "in this stream"},
        {"enumeration value without a name", [](TSample& r, TSample&) { r.Shape = static_cast<TSampleShape>(3); },
         "Component stream: cannot write TSample.Shape: value 3 has no name"},
        {"set element without a name", [](TSample& r, TSample&) { r.Flags = 1 << 5; },
         "Component stream: cannot write TSample.Flags: value 5 has no name"},
    };
    for (const Case& c : cases) {
        TSample root(nullptr), outside(nullptr);
        outside.SetName("Outside");
        c.Spoil(root, outside);
        // Fresh for each case, so that its size shows whether anything was written.
        TMemoryStream s;
        try {
            s.WriteComponent(root);
            ADD_FAILURE() << "wrote " << c.Name;
        } catch (const EComponentStreamError& e) {
            EXPECT_STREQ(e.what(), c.Message) << c.Name;
        }
        // A refused component leaves the stream empty, with no header or half a body in it.
        EXPECT_EQ(s.GetSize(), 0) << c.Name;
    }
}

TEST_F(ComponentStreamTest, TheWriterRefusesNestingDeeperThanTheReaderAccepts)
{
    TSample root(nullptr);
    TSample* parent = &root;
    for (int depth = 1; depth <= MaxComponentStreamDepth + 1; ++depth) {
        // The root owns every sample, while ParentSample chains them to a depth of 33, one more
        // than the bound.
        auto* child = new TSample(&root);
        child->SetName("N" + std::to_string(depth));
        child->ParentSample = parent;
        parent = child;
    }
    TMemoryStream s;
    EXPECT_THROW(s.WriteComponent(root), EComponentStreamError);
    // Clearing the last link takes the deepest sample out of the tree and leaves 32 levels.
    parent->ParentSample = nullptr; // one level less: the deepest the reader takes
    s.WriteComponent(root);
    s.SetPosition(0);
    std::unique_ptr<TComponent> copy(s.ReadComponent(nullptr));
    // The root still owns 33 samples, but the one without a parent is not written, so the copy has
    // 32.
    EXPECT_EQ(copy->GetComponentCount(), MaxComponentStreamDepth);
}

TEST_F(ComponentStreamTest, AnInstanceOfAnotherClassOrAComponentInTheWayIsRefused)
{
    TSample sample(nullptr);
    TComponent plain(nullptr);
    // The class is checked at the root's class name, right behind the 12 bytes of the header.
    EXPECT_EQ(ReadError(Write(sample), &plain), At(12, "the stream holds a TSample, not a TComponent"));
    std::unique_ptr<TSample> original(FullSample());
    TSample root(nullptr);
    auto* blocker = new TComponent(&root);
    // Has the name of a sample in the stream, but is no sample and so cannot be reused for it.
    blocker->SetName("Outer");
    const std::string error = ReadError(Write(*original), &root);
    EXPECT_NE(error.find("the stream holds a TSample \"Outer\", but the TComponent of that name is in the way"),
              std::string::npos)
        << error;
    // Only the blocker is left; the refusal leaves no component of the stream in the root.
    EXPECT_EQ(root.GetComponentCount(), 1);
    EXPECT_FALSE(root.GetComponentState() & csLoading);
}

// The seed corpus of the fuzz target is what the writer writes; the files are also the format's
// golden vectors. PIXLARK_UPDATE_CORPUS=1 rewrites them after a deliberate change.
TEST_F(ComponentStreamTest, TheSeedCorpusIsWhatTheWriterWrites)
{
    struct Seed {
        const char* Name;
        std::function<TSample*()> Make;
    };
    const Seed seeds[] = {
        {"default", [] { return new TSample(nullptr); }},
        {"full", [] { return FullSample(); }},
    };
    const std::filesystem::path dir = std::filesystem::path(PIXLARK_SOURCE_DIR) / "fuzz/corpus/componentstream";
    for (const Seed& seed : seeds) {
        std::unique_ptr<TSample> sample(seed.Make());
        const Bytes bytes = Write(*sample);
        // When the variable is set, the files are replaced before the comparison, so such a run
        // passes and proves nothing about the format.
        if (std::getenv("PIXLARK_UPDATE_CORPUS")) {
            std::filesystem::create_directories(dir);
            testfiles::WriteBytes(dir / seed.Name, bytes);
        }
        EXPECT_EQ(testfiles::ReadBytes(dir / seed.Name), bytes) << seed.Name;
    }
}

} // namespace
