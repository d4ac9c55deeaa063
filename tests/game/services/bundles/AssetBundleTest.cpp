/*
 * Builds bundles in memory, checks how they are parsed, and then checks how the manager serves
 * them from a data folder. A bundle is the magic, a version, an entry count, the entries and a
 * closing checksum; each entry is a name length, the name, a data length and the data. The builder
 * writes these parts one at a time, so a test can give a false length or count and still seal the
 * bytes with a matching checksum. The manager tests write such bytes to disk and step the world to
 * let a load end.
 */
#include "engine/storage/AssetBundle.h"
#include "services/bundles/AssetBundleManager.h"
#include "services/bundles/RegisterBundles.h"

#include "engine/base/Error.h"
#include "game/core/SheetFixture.h"

#include <zlib.h>

namespace nk {
namespace {

using testing::WriteFile;

/// Writes bundle bytes field by field, so that a test can get any of them wrong.
class BundleBytesBuilder {
public:
    BundleBytesBuilder& Magic(std::string_view magic = AssetBundle::kMagic) {
        _bytes.insert(_bytes.end(), magic.begin(), magic.end());
        return *this;
    }
    // Writes the number with its lowest byte first, whatever the machine's own order. The
    // argument's type sets the width: 40u becomes the four bytes 28 00 00 00 in hex, while a
    // uint64_t takes eight. A literal of the wrong type therefore shifts everything after it.
    template <typename Number>
    BundleBytesBuilder& Put(Number value) {
        for (size_t i = 0; i < sizeof(Number); ++i)
            _bytes.push_back(uint8_t(uint64_t(value) >> (8 * i)));
        return *this;
    }
    BundleBytesBuilder& Text(std::string_view text) {
        _bytes.insert(_bytes.end(), text.begin(), text.end());
        return *this;
    }
    /// A whole entry, its lengths right.
    BundleBytesBuilder& Entry(std::string_view name, std::string_view data) {
        return Put(uint32_t(name.size())).Text(name).Put(uint64_t(data.size())).Text(data);
    }
    /// The bytes so far followed by their checksum.
    std::vector<uint8_t> Sealed() const {
        // Works on a copy, so the builder itself never holds a checksum. The sum covers every byte
        // before it, the magic included.
        std::vector<uint8_t> out = _bytes;
        BundleBytesBuilder tail;
        tail.Put(uint32_t(crc32_z(0, out.data(), out.size())));
        out.insert(out.end(), tail._bytes.begin(), tail._bytes.end());
        return out;
    }

private:
    std::vector<uint8_t> _bytes;
};

// Gives the first 16 bytes: 8 of magic, 4 of version and 4 of count. The count is whatever the
// caller says and is not tied to the entries added later.
BundleBytesBuilder Header(uint32_t count, uint32_t version = AssetBundle::kVersion) {
    BundleBytesBuilder builder;
    builder.Magic().Put(version).Put(count);
    return builder;
}

std::string AsText(std::span<const uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The names come back sorted rather than in the order written. An entry without data is still
// contained, and loads as an empty span; the γ entry checks that lengths count bytes, not
// characters.
TEST(AssetBundleParse, ReadsEveryEntryByName) {
    const std::vector<uint8_t> bytes =
        Header(3).Entry("a.txt", "alpha").Entry("sub/b.bin", "").Entry("c", "γ").Sealed();
    const AssetBundle bundle = AssetBundle::Parse("pack", bytes, "pack.bundle");
    EXPECT_EQ(bundle.Name(), "pack");
    EXPECT_EQ(bundle.AllAssetNames(), (std::vector<std::string>{"a.txt", "c", "sub/b.bin"}));
    EXPECT_EQ(AsText(bundle.Load("a.txt")), "alpha");
    EXPECT_EQ(AsText(bundle.Load("c")), "γ");
    EXPECT_TRUE(bundle.Contains("sub/b.bin"));
    EXPECT_TRUE(bundle.Load("sub/b.bin").empty());
    EXPECT_FALSE(bundle.Contains("missing"));
}

TEST(AssetBundleParse, AMalformedBundleNamesTheFileAndTheByte) {
    // "one" takes bytes 16 to 34, with its data from 31. "two" starts at 35, its data length at 42
    // and its data at 50, and the checksum fills 52 to 55.
    const std::vector<uint8_t> good = Header(2).Entry("one", "1111").Entry("two", "22").Sealed();
    // Leaves 50 bytes, the last 4 of which are taken as the checksum. The entries then end at 46,
    // so the data length at 42 finds 4 of its 8 bytes.
    std::vector<uint8_t> cut(good.begin(), good.end() - 6);
    std::vector<uint8_t> flipped = good;
    flipped[32] ^= 0x40;  // a data byte of "one"
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    // Except for the empty, cut and flipped ones, the cases are sealed with a correct checksum, so
    // the error can only come from the field under test. The offset is where the bad field or
    // entry begins: in "a name twice" the first entry fills bytes 16 to 32, so the second is
    // reported at 33. The huge data length of 2 to the power 62 checks that the comparison with
    // the bytes left does not overflow.
    const Case cases[] = {
        {"empty", {}, "at byte 0: a bundle holds at least 20 bytes"},
        {"another format", BundleBytesBuilder().Magic("PK\3\4xxxx").Put(1u).Put(0u).Sealed(),
         "at byte 0: not a bundle"},
        {"a later version", Header(0, 2).Sealed(), "at byte 8: version 2 is not 1"},
        {"more entries than bytes", Header(4000000000u).Sealed(),
         "at byte 12: 4000000000 entries cannot fit"},
        {"an empty name", Header(1).Put(0u).Put(uint64_t(0)).Text("x").Sealed(),
         "at byte 16: entry 0: a name of 0 bytes"},
        {"a name too long", Header(1).Put(70000u).Text("x").Put(uint64_t(0)).Sealed(),
         "at byte 16: entry 0: a name of 70000"},
        {"a name past the end", Header(1).Put(40u).Text("abcdefghijklm").Sealed(),
         "at byte 20: an entry's name needs 40 bytes, but 13 are left"},
        {"data past the end", Header(1).Put(1u).Text("a").Put(uint64_t(1) << 62).Text("abc").Sealed(),
         "at byte 29: entry 'a' needs 4611686018427387904 bytes, but 3 are left"},
        {"cut short", cut, "at byte 42: an entry's data length needs 8 bytes, but 4 are left"},
        {"bytes after the entries", Header(0).Text("junk").Sealed(),
         "at byte 16: 4 bytes follow the last entry"},
        {"a name twice", Header(2).Entry("same", "1").Entry("same", "2").Sealed(),
         "at byte 33: entry 'same' is in the bundle twice"},
        {"a changed byte", flipped, "at byte 52: the checksum does not match"},
    };
    for (const Case& c : cases) {
        try {
            AssetBundle::Parse("pack", c.bytes, "data/Bundles/Android/pack");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": read without an error";
        } catch (const LoadError& error) {
            // The error carries the path given as the third argument, not the bundle's name.
            EXPECT_EQ(error.File(), "data/Bundles/Android/pack") << c.what;
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.what << ": " << error.what();
        }
    }
}

/// A manager over a data folder of the test's own, without an engine: a load then
/// ends on the frame after it was asked for.
class AssetBundleManagerTest : public testing::DataFolderTest {
protected:
    // Registration comes first, since the tests go on to use the manager's instance without
    // checking it for null.
    AssetBundleManagerTest() { RegisterBundles(); }

    // The string is built from a range, so the zero bytes of the length fields are kept and do not
    // end it early.
    void WriteBundle(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteFile(folder / "Bundles/Android" / name, std::string(bytes.begin(), bytes.end()));
    }
    void Frame() { world.Step(1.0 / 60); }
};

// The first ask starts the load and returns null, and so does a second ask before the frame. After
// one frame the bundle is there, and later asks return the same pointer, even with the file gone.
TEST_F(AssetBundleManagerTest, ABundleArrivesOnTheFrameAfterItIsAskedFor) {
    WriteBundle("music", Header(1).Entry("theme.txt", "la la").Sealed());
    AssetBundleManager& bundles = *AssetBundleManager::Instance();
    EXPECT_EQ(AssetBundleManager::PATH, assets.Root().string() + "/Bundles/Android/");

    EXPECT_EQ(bundles.GetBundle("music"), nullptr);
    EXPECT_EQ(bundles.GetBundle("music"), nullptr) << "a second ask while it loads";
    EXPECT_TRUE(bundles.IsLoading("music"));
    Frame();
    const AssetBundle* bundle = bundles.GetBundle("music");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Name(), "music");
    EXPECT_EQ(AsText(bundle->Load("theme.txt")), "la la");

    // The file's later fate does not matter: the bundle is kept.
    std::filesystem::remove(folder / "Bundles/Android/music");
    Frame();
    EXPECT_EQ(bundles.GetBundle("music"), bundle);
    EXPECT_TRUE(log.lines.empty());
}

// Covers a file that does not parse, one that does not exist and a name that leads out of the
// folder. Each goes through the same steps: null at first, no longer loading after a frame, and
// null again without a new load.
TEST_F(AssetBundleManagerTest, AFailedLoadIsLoggedOnceAndRemembered) {
    WriteBundle("broken", Header(1).Put(90u).Text("abcdefghijklm").Sealed());
    AssetBundleManager& bundles = *AssetBundleManager::Instance();
    struct Case {
        const char* name;
        const char* reason;
    };
    for (auto [name, reason] : {Case{"broken", "at byte 20"}, Case{"absent", "cannot be read"},
                                Case{"../escape", "not a file of the data folder"}}) {
        // Cleared for each name, so the count of one below covers both asks for that name: the
        // second must not log the failure again.
        log.lines.clear();
        EXPECT_EQ(bundles.GetBundle(name), nullptr);
        Frame();
        EXPECT_FALSE(bundles.IsLoading(name));
        EXPECT_EQ(bundles.GetBundle(name), nullptr) << name;
        EXPECT_FALSE(bundles.IsLoading(name)) << name << " is not read again";
        // Stops the test if the count is wrong, because the next lines read the first log line.
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(AssetBundleManager::PATH + name), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(reason), std::string::npos) << log.lines[0];
    }
}

}  // namespace
}  // namespace nk
