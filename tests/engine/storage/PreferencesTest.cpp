/*
 * Checks that preferences survive the trip through their XML file exactly, and that faults cost
 * neither the old file nor the values in memory. A test usually sets values, calls Flush and opens
 * a second Preferences on the same path, so that what it reads has to come from disk. Flush writes
 * only after a change, and a failed one leaves the change pending for the next. Opening a store is
 * also when an unreadable file is set aside and leftovers of an interrupted write are removed.
 */
#include "engine/storage/Preferences.h"

#include "engine/storage/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <bit>
#include <cmath>
#include <csignal>
#include <limits>

namespace nk {
namespace {

namespace fs = std::filesystem;
using testing::FolderNames;
using testing::LogCapture;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

TEST(Preferences, HostileTextsRoundTrip) {
    // Values sit in XML attributes, where a parser turns raw tabs and line feeds into spaces, and
    // most control characters are not allowed in XML 1.0 at all. They come back unchanged only if
    // the store escapes them in a way of its own or of XML.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "value"},
        {"empty", ""},
        {"", "empty key"},
        {"spaces", "  leading and trailing  "},
        {"only whitespace", " \t\n "},
        {"line feeds", "one\ntwo\r\nthree\rfour\n"},
        {"quotes", "\"double\" and 'single'"},
        {"markup", "<entry key=\"x\"/> & &amp; ]]> <!-- -->"},
        {"key with \"quotes\" <and> & newline\n", "v"},
        {"non-ascii", "Ника — café ☕ 映画"},
        {"control", "\x01\x02\x1f\x7f"},
        {"tab\tkey", "tab\tvalue"},
    };
    TempFolder temp;
    const fs::path file = temp / Preferences::kFileName;
    {
        Preferences prefs(file);
        for (const auto& [key, value] : cases) {
            prefs.SetText(key, value);
        }
        ASSERT_TRUE(prefs.Flush());
    }
    // Opened after the first store is gone, so the values can only come from the file.
    Preferences reloaded(file);
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(reloaded.HasKey(key)) << key;
        EXPECT_EQ(reloaded.GetText(key, "missing"), value) << key;
    }
}

TEST(Preferences, NumbersRoundTripExactly) {
    const int ints[] = {0, -1, 42, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Values where printing too few digits or losing a sign would show. 16777217 is 2^24 + 1,
    // which a float can't hold, so the literal is already rounded to 16777216.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            16777217.0f};
    TempFolder temp;
    const fs::path file = temp / Preferences::kFileName;
    {
        Preferences prefs(file);
        for (size_t i = 0; i < std::size(ints); ++i) {
            prefs.SetInt(fmt::format("int{}", i), ints[i]);
        }
        for (size_t i = 0; i < std::size(floats); ++i) {
            prefs.SetFloat(fmt::format("float{}", i), floats[i]);
        }
        // Kept out of the list because NaN is not promised to keep its bits. It is checked with
        // isnan instead.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Flush());
    }
    Preferences reloaded(file);
    for (size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(reloaded.GetInt(fmt::format("int{}", i)), ints[i]);
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Compares the bits, since -0.0f == 0.0f holds and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(reloaded.GetFloat(fmt::format("float{}", i))),
                  std::bit_cast<uint32_t>(floats[i]))
            << floats[i];
    }
    EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan")));
}

TEST(Preferences, MissingKeysAndOtherKindsReadAsTheFallback) {
    TempFolder temp;
    Preferences prefs(temp / Preferences::kFileName);
    prefs.SetText("name", "Ada");
    prefs.SetInt("level", 3);
    prefs.SetFloat("volume", 0.5f);

    EXPECT_EQ(prefs.GetText("missing"), "");
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetInt("missing", 7), 7);
    // The key exists but holds text, so it reads like a missing one and gives the fallback.
    EXPECT_EQ(prefs.GetInt("name", 7), 7);
    EXPECT_EQ(prefs.GetText("level", "x"), "x");
    // A float is not cut down to an int: 0.5 gives the fallback 7, not 0.
    EXPECT_EQ(prefs.GetInt("volume", 7), 7);
    // The one conversion between kinds seen here: an int can be read as a float.
    EXPECT_EQ(prefs.GetFloat("level"), 3.0f);

    prefs.DeleteKey("name");
    EXPECT_FALSE(prefs.HasKey("name"));
    EXPECT_TRUE(prefs.HasKey("level"));
}

TEST(Preferences, FlushWritesOnlyChanges) {
    TempFolder temp;
    // Neither folder exists yet. The first flush that has something to write creates them.
    const fs::path file = temp / "nested/folder" / Preferences::kFileName;
    Preferences prefs(file);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(file)) << "an unchanged store writes nothing";

    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Flush());
    ASSERT_TRUE(fs::exists(file));
    // With the file gone, its return would reveal a write that should not have happened.
    fs::remove(file);
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(fs::exists(file)) << "setting the same value is no change";

    prefs.DeleteKey("a");
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(Preferences(file).HasKey("a"));
    // Deleting a key counts as a change, so the file is back, and it is alone: no temporary file
    // was left beside it.
    EXPECT_EQ(FolderNames(file.parent_path()), std::vector<std::string>{"preferences.xml"});
}

/// Lowers the file size limit so that writes past it fail with EFBIG (even for root).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Going past the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write returns an error instead. This has to come before the limit is
        // lowered.
        _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit changes. The hard limit stays, so the destructor may raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // The limit goes first, so the default signal handling is not back while the low limit
        // still holds.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedHandler);
    }

private:
    rlimit _saved{};
    void (*_savedHandler)(int);
};

TEST(Preferences, FailedFlushKeepsTheOldFileAndTheValues) {
    enum class Fault { ParentIsAFile, TargetIsAFolder, WriteFails };
    for (Fault fault : {Fault::ParentIsAFile, Fault::TargetIsAFolder, Fault::WriteFails}) {
        SCOPED_TRACE(static_cast<int>(fault));
        TempFolder temp;
        fs::path file = temp / Preferences::kFileName;
        WriteFile(temp / "plain-file", "not a folder");
        if (fault == Fault::ParentIsAFile) {
            // A path below a plain file: the parent folder can't be created.
            file = temp / "plain-file" / Preferences::kFileName;
        }
        if (fault == Fault::WriteFails) {
            // Leaves a valid file behind, which the failing write below must not damage.
            Preferences old(file);
            old.SetText("kept", "old");
            ASSERT_TRUE(old.Flush());
        }
        Preferences prefs(file);
        if (fault == Fault::TargetIsAFolder) {
            // Done after the store is opened, so that loading found no file and only the flush
            // meets the folder in its place.
            WriteFile(file / "inside", "x");
        }
        const std::string before = fs::is_regular_file(file) ? ReadFile(file) : "";
        const auto namesBefore = FolderNames(temp.Path());
        // 64 KiB, far over the limit of 4096 bytes, so the write has to fail partway.
        prefs.SetText("big", std::string(64 * 1024, 'x'));

        LogCapture log;
        {
            // The other two faults need no limit. The block ends it before the checks read files
            // again.
            FileSizeLimit limit(fault == Fault::WriteFails ? 4096 : RLIM_INFINITY);
            EXPECT_FALSE(prefs.Flush());
        }
        EXPECT_EQ(FolderNames(temp.Path()), namesBefore) << "the temporary is removed";
        if (fs::is_regular_file(file)) {
            EXPECT_EQ(ReadFile(file), before);
        }
        EXPECT_TRUE(log.Has({"preferences not saved", temp.Path().string()}))
            << fmt::format("{}", fmt::join(log.lines, " | "));
        // The failure must not count as saved, or the next flush would see no change and write
        // nothing.
        EXPECT_TRUE(prefs.IsChanged());
        EXPECT_EQ(prefs.GetText("big").size(), 64u * 1024);
        if (fault == Fault::WriteFails) {
            EXPECT_TRUE(log.Has({"File too large"}));
            ASSERT_TRUE(prefs.Flush()) << "the kept values are written once the fault is gone";
            // The old value was loaded from the first file and is written again along with the new
            // one.
            EXPECT_EQ(Preferences(file).GetText("kept"), "old");
            EXPECT_EQ(Preferences(file).GetText("big").size(), 64u * 1024);
        }
    }
}

TEST(Preferences, AFaultThatStaysIsReportedOnceAndItsEndToo) {
    TempFolder temp;
    Preferences prefs(temp / Preferences::kFileName);
    prefs.SetText("big", std::string(64 * 1024, 'x'));
    LogCapture log;
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_FALSE(prefs.Flush());
        EXPECT_FALSE(prefs.Flush());
    }
    // Three failed flushes, one line: the repeated fault is reported the first time only.
    EXPECT_EQ(log.lines.size(), 1u) << fmt::format("{}", fmt::join(log.lines, " | "));
    EXPECT_TRUE(log.Has({"preferences not saved", temp.Path().string(), "File too large"}));
    std::vector<std::string> infos;
    // Collects just the Info lines, so that the message about recovery can be compared as a whole.
    int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Info)
            infos.emplace_back(line);
    });
    EXPECT_TRUE(prefs.Flush());
    // The sink writes into infos through a reference, so it has to go before that vector does.
    Log::RemoveSink(sink);
    EXPECT_EQ(infos, std::vector<std::string>{"preferences saved to '" +
                                              (temp / Preferences::kFileName).string() + "' again"});
}

TEST(Preferences, UnreadableFilesAreSetAsideNeverOverwritten) {
    const std::pair<std::string, int> cases[] = {
        {"<preferences>\n  <text key=\"a\" value=\"1\"/>\n  <text key=\"b\" "
         "value=\"unclosed/>\n</preferences>",
         3},
        {"<settings/>", 1},
        {"<preferences>\n<int key=\"n\" value=\"12abc\"/>\n</preferences>", 2},
        {"<preferences>\n\n<float key=\"f\" value=\"1,5\"/>\n</preferences>", 3},
        {"<preferences><text key=\"no value\"/></preferences>", 1},
        {"\x89PNG\r\n\x1a\n", 3},
    };
    for (const auto& [content, line] : cases) {
        SCOPED_TRACE(content);
        TempFolder temp;
        const fs::path file = temp / Preferences::kFileName;
        WriteFile(file, content);
        // The first number is taken, so the file has to move on to broken-2 and leave this one
        // alone.
        WriteFile(temp / "preferences.xml.broken-1", "an earlier broken file");

        LogCapture log;
        Preferences prefs(file);
        // In the first text, key a stands on a valid line before the fault. It is dropped too: a
        // file is loaded whole or not at all.
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_TRUE(log.Has({file.string(), fmt::format("line {}", line), "preferences.xml.broken-2"}))
            << fmt::format("{}", fmt::join(log.lines, " | "));

        prefs.SetInt("fresh", 1);
        // The original name is free after the move, so the new values get a file of their own and
        // broken-2 keeps the old bytes.
        ASSERT_TRUE(prefs.Flush());
        EXPECT_EQ(ReadFile(temp / "preferences.xml.broken-1"), "an earlier broken file");
        EXPECT_EQ(ReadFile(temp / "preferences.xml.broken-2"), content);
        EXPECT_EQ(Preferences(file).GetInt("fresh"), 1);
    }
}

TEST(Preferences, MissingFileIsAnEmptyStore) {
    TempFolder temp;
    LogCapture log;
    Preferences prefs(temp / Preferences::kFileName);
    EXPECT_FALSE(prefs.HasKey(""));
    // A missing file is a normal start: no warning, no pending change, and nothing is created by
    // opening the store.
    EXPECT_FALSE(prefs.IsChanged());
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(FolderNames(temp.Path()).empty());
}

TEST(Preferences, LeftoversOfAKilledFlushAreCleared) {
    TempFolder temp;
    fs::path file = temp / Preferences::kFileName;
    {
        Preferences prefs(file);
        prefs.SetText("kept", "yes");
        ASSERT_TRUE(prefs.Flush());
    }
    // Named like the store's own file plus a .tmp- ending, as a flush cut off midway would leave
    // it.
    WriteFile(temp / "preferences.xml.tmp-a1b2c3", "<half");
    WriteFile(temp / "other.xml.tmp-a1b2c3", "not ours");
    // Opening the store is enough to clear the leftover, without a flush. The file
    // other.xml.tmp-a1b2c3 has a different base name and stays.
    Preferences prefs(file);
    EXPECT_EQ(prefs.GetText("kept"), "yes");
    EXPECT_EQ(FolderNames(temp.Path()),
              (std::vector<std::string>{"other.xml.tmp-a1b2c3", "preferences.xml"}));
}

}  // namespace
}  // namespace nk
