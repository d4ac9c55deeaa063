/*
 * Runs the content compiler on small source trees and checks what it plans, builds, skips, removes
 * and reports. The fixture gives each test its own folder with sources in one half and outputs in
 * the other; a test writes sources, calls RunBuild or PlanBuild, then compares the report with the
 * files on disk. State carries over between builds in the same test, so the order of edits and
 * builds matters: a second build is judged by what changed since the first. RunCheck then examines
 * the outputs separately from the build.
 */
#include "nelkac/Builder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/storage/AssetBundle.h"
#include "engine/storage/TableFile.h"
#include "nelkac/Check.h"
#include "nelkac/Plan.h"
#include "nelkac/Recipes.h"

namespace nk::content {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kDotSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><circle cx="4" cy="3" r="2" fill="#c0392b"/></svg>)";
constexpr std::string_view kTickSfx = "peak -6\nsynth 0.02 sine 900-600\nfade 0 0.02 0.01\n";

// A content folder and a data folder of the test's own, removed afterwards.
class BuildFolders : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests apart when they run side by side in several
        // processes.
        _root = fs::temp_directory_path() /
                fmt::format("nelkac-{}-{}-{}", test->name(), ::getpid(), test->line());
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    fs::path Source() const { return _root / "content"; }
    fs::path Data() const { return _root / "data"; }

    void Write(const std::string& relative, std::string_view text) const {
        const fs::path file = Source() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // One source for each of four kinds of output: workbook, picture, sound and scene. Tests rely
    // on exactly these four good outputs, so a file added here changes their expected lists and
    // counts.
    void WriteTinyTree() const {
        Write("tables/Shop/Prices.tsv", "Item\tPrice\ncoffee\t3\n");
        Write("art/Sprites/dot.svg", kDotSvg);
        Write("audio/Sounds/tick.sfx", kTickSfx);
        Write("scenes/Intro.xml", "<scene/>\n");
    }

    BuildReport RunBuild() const { return Build({Source(), Data(), 2, {}}); }

    // Gets the data folder but no source folder, so it judges the outputs as the last build, or a
    // deletion by the test, left them.
    std::vector<Diagnostic> RunCheck() const {
        return RunChecks(MakeCheckContext(Data(), std::nullopt, {}), StandardChecks());
    }

    static std::string Texts(const std::vector<Diagnostic>& problems) {
        std::string text;
        for (const Diagnostic& problem : problems) {
            text += problem.Text() + "\n";
        }
        return text;
    }

private:
    fs::path _root;
};

TEST_F(BuildFolders, RebuildsOnlyWhatChangedAndRemovesWhatIsGone) {
    WriteTinyTree();
    // The order counts, since the lists are compared element by element: it is byte order, in
    // which capitals come before the small s of scenes.
    const std::vector<std::string> all = {"Audio/Sounds/tick.nka", "Sheets/Shop.nkc", "Sprites/dot.png",
                                          "scenes/Intro.xml"};
    BuildReport first = RunBuild();
    ASSERT_TRUE(first.Succeeded()) << Texts(first.errors);
    EXPECT_EQ(first.built, all);
    EXPECT_TRUE(RunCheck().empty()) << Texts(RunCheck());

    const BuildReport again = RunBuild();
    EXPECT_TRUE(again.built.empty());
    EXPECT_EQ(again.upToDate, all.size());

    Write("tables/Shop/Prices.tsv", "Item\tPrice\ncoffee\t4\n");
    const BuildReport changed = RunBuild();
    EXPECT_EQ(changed.built, std::vector<std::string>{"Sheets/Shop.nkc"});
    const std::string bytes = ReadFileText(Data() / "Sheets/Shop.nkc");
    const Workbook workbook =
        ReadWorkbook(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "Shop.nkc");
    ASSERT_NE(workbook.Find("Prices"), nullptr);
    // The rows leave out the header, so row 0 is the coffee line and column 1 its price.
    EXPECT_EQ(workbook.Find("Prices")->rows.at(0).at(1), "4");

    // The source stays untouched, so the next build must notice the lost output itself; comparing
    // sources alone would leave the picture missing.
    fs::remove(Data() / "Sprites/dot.png");
    EXPECT_FALSE(RunCheck().empty()) << "check notices a missing output";
    EXPECT_EQ(RunBuild().built, std::vector<std::string>{"Sprites/dot.png"});

    fs::remove(Source() / "art/Sprites/dot.svg");
    const BuildReport removed = RunBuild();
    EXPECT_EQ(removed.removed, std::vector<std::string>{"Sprites/dot.png"});
    EXPECT_FALSE(fs::exists(Data() / "Sprites")) << "emptied folders go too";
    EXPECT_TRUE(RunCheck().empty());
}

TEST_F(BuildFolders, ReportsEveryFaultWithFileAndLineAndRetriesFailedOutputs) {
    WriteTinyTree();
    Write("tables/Bad/Rows.tsv", "a\tb\n1\t2\n1\t2\t3\n");
    // Two faults on different lines of one file, so that stopping at the first would fail the
    // test.
    Write("art/Bad/shadow.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">\n"
          "<filter id=\"f\"><feDropShadow dx=\"1\"/></filter>\n"
          "<rect width=\"4\" height=\"4\" style=\"fill: var(--paper)\"/>\n</svg>\n");
    Write("art/Bad/broken.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect>\n");
    Write("art/Bad/sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 4\"/>\n");
    Write("audio/Sounds/loud.sfx", "# too loud\npeak 2\nsynth 0.1 sine 440\n");
    Write("audio/Sounds/Bad.abc", "X:1\n");
    Write("audio/Music/Sour.abc", "X:1\nT:t\nM:4/4\nL:1/8\nK:C\nCDEF GABc|\nzz*&^ [[[ |\n");

    const BuildReport report = RunBuild();
    struct Expected {
        std::string file;
        int line;
    };
    const Expected expected[] = {
        {"tables/Bad/Rows.tsv", 3},  {"art/Bad/shadow.svg", 2},   {"art/Bad/shadow.svg", 3},
        {"art/Bad/broken.svg", 0},   {"art/Bad/sizeless.svg", 0}, {"audio/Sounds/loud.sfx", 2},
        {"audio/Sounds/Bad.abc", 0}, {"audio/Music/Sour.abc", 7},
    };
    // A lower bound, because one bad source may bring more than one message; the loop below looks
    // for each expected place.
    EXPECT_GE(report.errors.size(), std::size(expected)) << Texts(report.errors);
    for (const Expected& e : expected) {
        const std::string file = (Source() / e.file).string();
        const bool found = std::any_of(report.errors.begin(), report.errors.end(), [&](const Diagnostic& d) {
            // An expected line of 0 accepts any line, for faults where just the file matters.
            // Diagnostics carry the path below the source folder's full path, hence the joined
            // name above.
            return d.file == file && (e.line == 0 || d.line == e.line);
        });
        EXPECT_TRUE(found) << e.file << ":" << e.line << " not in\n" << Texts(report.errors);
    }
    EXPECT_EQ(report.built.size(), 4u) << "the good outputs are still made";
    EXPECT_FALSE(fs::exists(Data() / "Sheets/Bad.nkc"));

    EXPECT_EQ(RunBuild().errors.size(), report.errors.size()) << "failed outputs are tried again";
    // With this one source mended, the others fail again and so stay out of the built list.
    Write("tables/Bad/Rows.tsv", "a\tb\n1\t2\n");
    EXPECT_EQ(RunBuild().built, std::vector<std::string>{"Sheets/Bad.nkc"});
}

TEST_F(BuildFolders, PlanMapsSourcesToOutputs) {
    // A table's folder becomes the workbook, so Levels/1_1/Settings.tsv ends up in Levels/1_1.nkc.
    // An SVG turns into a PNG unless it lies in a Wallpapers folder or its name already ends in
    // .jpg before .svg; other files keep their name.
    const std::pair<std::string, std::string> mapping[] = {
        {"tables/Shop/Prices.tsv", "Sheets/Shop.nkc"},
        {"tables/Levels/1_1/Settings.tsv", "Sheets/Levels/1_1.nkc"},
        {"art/Sprites/Objects/coffee.svg", "Sprites/Objects/coffee.png"},
        {"art/Backgrounds/Wallpapers/lot.svg", "Backgrounds/Wallpapers/lot.jpg"},
        {"art/Backgrounds/sky.jpg.svg", "Backgrounds/sky.jpg"},
        {"art/Sprites/photo.png", "Sprites/photo.png"},
        {"audio/Music/Menu.abc", "Audio/Music/Menu.nka"},
        {"audio/Sounds/click.sfx", "Audio/Sounds/click.nka"},
        {"scenes/Intro.xml", "scenes/Intro.xml"},
        {"templates/ui/button.xml", "templates/ui/button.xml"},
        {"config.ini", "config.ini"},
    };
    std::vector<std::string> expected;
    for (const auto& [source, output] : mapping) {
        // A single letter is no valid SVG, table or sound, yet the plan has no problems: planning
        // goes by paths and leaves such contents to the build.
        Write(source, "x");
        expected.push_back(output);
    }
    // None of these four adds an output: Stock joins the Shop workbook, and the build file and the
    // two dotted paths are passed over.
    Write("tables/Shop/Stock.tsv", "x");
    Write("CMakeLists.txt", "x");
    Write(".hidden/file.txt", "x");
    Write("art/.draft.svg", "x");
    // A scene stands in for a font, since the plan merely takes its file name; the same file thus
    // yields both scenes/Intro.xml and Fonts/Intro.xml.
    const fs::path font = Source() / "scenes/Intro.xml";

    const Plan plan = PlanBuild(Source(), {font});
    EXPECT_TRUE(plan.problems.empty());
    expected.push_back("Fonts/Intro.xml");
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> outputs;
    for (const Job& job : plan.jobs) {
        outputs.push_back(job.output);
    }
    // The expected list was sorted and the jobs were not, so this also pins that a plan lists its
    // jobs in order of output.
    EXPECT_EQ(outputs, expected);
    const auto shop = std::find_if(plan.jobs.begin(), plan.jobs.end(),
                                   [](const Job& job) { return job.output == "Sheets/Shop.nkc"; });
    ASSERT_NE(shop, plan.jobs.end());
    EXPECT_EQ(shop->inputs.size(), 2u) << "a workbook gathers every table of its folder";
}

TEST_F(BuildFolders, PlanRefusesSourcesWithoutAPlace) {
    Write("tables/Loose.tsv", "a\n");
    Write("tables/Shop/notes.txt", "a\n");
    Write("audio/Music/beep.sfx", "synth 0.1 sine 440\n");
    Write("art/Sprites/a.png", "x");
    Write("Sprites/a.png", "x");
    // Five files make four problems: the two a.png files both lead to Sprites/a.png and clash
    // once, while the other three each lie where their kind is not accepted.
    EXPECT_EQ(PlanBuild(Source(), {}).problems.size(), 4u) << Texts(PlanBuild(Source(), {}).problems);
}

// The width and height in a JPEG's first start-of-frame segment, or 0 x 0.
std::pair<int, int> JpegSize(const std::string& bytes) {
    // Starts after the two bytes of the start-of-image marker. The bound keeps at + 8, the
    // furthest byte read below, inside the data, so empty or cut-off input falls through to 0 x 0.
    for (size_t at = 2; at + 9 < bytes.size();) {
        // Without the cast a plain char may be negative, and 0xFF would then not compare equal.
        const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
        if (byte(at) != 0xFF) {
            break;
        }
        const unsigned marker = byte(at + 1);
        const size_t length = byte(at + 2) * 256u + byte(at + 3);
        // These markers cover baseline, extended and progressive frames. The height is stored
        // before the width, so the pair swaps them.
        if (marker >= 0xC0 && marker <= 0xC2) {
            return {byte(at + 7) * 256 + byte(at + 8), byte(at + 5) * 256 + byte(at + 6)};
        }
        // The stored length counts its own two bytes but not the marker's two: a length of 16
        // moves on by 18.
        at += 2 + length;
    }
    return {0, 0};
}

TEST_F(BuildFolders, WallpaperSizesDrawOnePictureAtEachSize) {
    // Filling 48x27 from this 16x10 picture takes the larger scale, 3, which gives 48x30 with the
    // surplus height cut off.
    Write("art/CE/Wallpapers/lot.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="10" viewBox="0 0 16 10" )"
          R"(preserveAspectRatio="xMidYMid slice"><rect width="16" height="10" fill="#3FA7A3"/></svg>)");
    // Comments, indentation and blank lines must all be skipped, leaving two sizes beside the
    // picture's own.
    Write("art/CE/Wallpapers/lot.sizes", "# the offered resolutions\n32x20\n  48x27  # wide\n\n");
    const Plan plan = PlanBuild(Source(), {});
    ASSERT_TRUE(plan.problems.empty()) << Texts(plan.problems);
    std::vector<std::string> outputs;
    for (const Job& job : plan.jobs) {
        outputs.push_back(job.output);
    }
    EXPECT_EQ(outputs, (std::vector<std::string>{"CE/Wallpapers/lot.jpg", "CE/Wallpapers/lot_32x20.jpg",
                                                 "CE/Wallpapers/lot_48x27.jpg"}));

    const BuildReport report = RunBuild();
    ASSERT_TRUE(report.Succeeded()) << Texts(report.errors);
    EXPECT_EQ(JpegSize(ReadFileText(Data() / "CE/Wallpapers/lot.jpg")), std::pair(16, 10));
    EXPECT_EQ(JpegSize(ReadFileText(Data() / "CE/Wallpapers/lot_32x20.jpg")), std::pair(32, 20));
    EXPECT_EQ(JpegSize(ReadFileText(Data() / "CE/Wallpapers/lot_48x27.jpg")), std::pair(48, 27));
    EXPECT_TRUE(RunCheck().empty()) << Texts(RunCheck());

    // The size list itself changes here, yet a new list must not count as a change to pictures
    // already drawn from it.
    Write("art/CE/Wallpapers/lot.sizes", "32x20\n48x27\n64x40\n");
    EXPECT_EQ(RunBuild().built, std::vector<std::string>{"CE/Wallpapers/lot_64x40.jpg"})
        << "only the new size is drawn; the others' sources did not change their pictures";
}

TEST_F(BuildFolders, WallpaperSizesRefuseBadLinesAndStrayFiles) {
    Write("art/CE/Wallpapers/lot.svg", kDotSvg);
    Write("art/CE/Wallpapers/lot.sizes", "32x20\nbig\n0x10\n");
    Write("art/CE/Wallpapers/lonely.sizes", "32x20\n");
    Write("art/Sprites/dot.svg", kDotSvg);
    Write("art/Sprites/dot.sizes", "32x20\n");
    const Plan plan = PlanBuild(Source(), {});
    const std::string lot = (Source() / "art/CE/Wallpapers/lot.sizes").string();
    std::vector<std::string> places;
    for (const Diagnostic& problem : plan.problems) {
        places.push_back(fmt::format("{}:{}", fs::path(problem.file).filename().string(), problem.line));
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places,
              (std::vector<std::string>{"dot.sizes:0", "lonely.sizes:0", "lot.sizes:2", "lot.sizes:3"}))
        << Texts(plan.problems);
}

TEST_F(BuildFolders, EachBundleFolderBecomesOneBundleFile) {
    Write("scenes/Intro.xml", "<scene/>\n");
    Write("bundles/extras/poster.txt", "a poster");
    Write("bundles/extras/sub/deep.txt", "deep");
    Write("bundles/extras/.hidden", "skipped");
    Write("bundles/voices/hello.txt", "hi");
    BuildReport report = RunBuild();
    ASSERT_TRUE(report.Succeeded()) << Texts(report.errors);

    const std::string file = ReadFileText(Data() / "Bundles/Android/extras");
    const AssetBundle extras = AssetBundle::Parse(
        "extras", std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), "extras");
    // Names are relative to the bundle's folder and keep their subfolder, and the dotted file is
    // left out.
    EXPECT_EQ(extras.AllAssetNames(), (std::vector<std::string>{"poster.txt", "sub/deep.txt"}));
    const auto deep = extras.Load("sub/deep.txt");
    EXPECT_EQ(std::string(deep.begin(), deep.end()), "deep");
    EXPECT_TRUE(fs::is_regular_file(Data() / "Bundles/Android/voices"));
    EXPECT_TRUE(RunCheck().empty()) << Texts(RunCheck());

    // A changed entry rebuilds its bundle alone; a bundle whose folder goes is removed.
    Write("bundles/extras/poster.txt", "a new poster");
    fs::remove_all(Source() / "bundles/voices");
    report = RunBuild();
    EXPECT_EQ(report.built, std::vector<std::string>{"Bundles/Android/extras"});
    EXPECT_EQ(report.removed, std::vector<std::string>{"Bundles/Android/voices"});
    // The search works on the raw file, so it also relies on this entry's text being stored
    // unpacked.
    EXPECT_NE(ReadFileText(Data() / "Bundles/Android/extras").find("a new poster"), std::string::npos);
}

TEST_F(BuildFolders, NoBundleFolderWritesNoBundlesAndALooseFileIsAnError) {
    Write("scenes/Intro.xml", "<scene/>\n");
    EXPECT_TRUE(RunBuild().Succeeded());
    EXPECT_FALSE(fs::exists(Data() / "Bundles"));

    Write("bundles/loose.txt", "no folder");
    const BuildReport report = RunBuild();
    // Must stop the test on failure, because the lines below read errors[0].
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].Text().find("bundles/loose.txt"), std::string::npos)
        << report.errors[0].Text();
    EXPECT_NE(report.errors[0].Text().find("folder named after it"), std::string::npos);
}

}  // namespace
}  // namespace nk::content
