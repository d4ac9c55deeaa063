/*
 * Decides which outputs a content folder makes and by which recipe, without making any of them.
 * PlanBuild collects and sorts the files, and Planner sends each one, by its top folder and
 * extension, to a method that adds a job, records a problem or, for tables and bundles, puts the
 * file into a group. Groups become jobs only in Finish, so that call comes last. Faults in the
 * content are gathered in the plan's problem list, so one run can report many.
 */
#include "nelkac/Plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>

namespace nk::content {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJpegSuffix = ".jpg.svg";
constexpr std::string_view kSizesExtension = ".sizes";
constexpr int kMaxSizePixels = 8192;

bool IsHidden(const fs::path& name) {
    return name.string().starts_with('.');
}

// The path without its first component: "art/Sprites/a.svg" -> "Sprites/a.svg".
fs::path DropFirst(const fs::path& relative) {
    fs::path rest;
    for (auto part = std::next(relative.begin()); part != relative.end(); ++part) {
        rest /= *part;
    }
    return rest;
}

// The last component is left out, so a file that is itself called Wallpapers does not count. The
// path needs at least one component.
bool HasFolder(const fs::path& relative, std::string_view folder) {
    return std::any_of(relative.begin(), std::prev(relative.end()),
                       [&](const fs::path& p) { return p == folder; });
}

std::string Slashed(const fs::path& path) {
    return path.generic_string();
}

// Keeps the jobs keyed by output name, which is how two inputs aiming at the same output are
// noticed. Give it the sources and fonts first and call Finish once, since that moves the
// collected plan out.
class Planner {
public:
    explicit Planner(fs::path source) : _source(std::move(source)) {}

    void AddSource(const fs::path& file) {
        // This works on the text of the paths alone, so file must begin with _source spelled the
        // same way; PlanBuild gets its files by walking that very root.
        const fs::path relative = file.lexically_relative(_source);
        const std::string top = relative.begin()->string();
        const fs::path rest = DropFirst(relative);
        const std::string extension = relative.extension().string();
        // Matches only at the top of the content folder; a deeper file of this name is routed like
        // its neighbours.
        if (relative == "CMakeLists.txt") {
            return;
        }
        if (top == "tables") {
            AddTableSource(file, rest, extension);
        } else if (top == "art" && extension == ".svg") {
            AddSvg(file, rest);
        } else if (top == "art" && extension == kSizesExtension) {
            AddSizes(file, rest);
        } else if (top == "art") {
            // The art/ part is dropped, so art/Icons/a.gif lands at Icons/a.gif, while files under
            // a top folder without a rule of its own keep their whole path.
            Add(Slashed(rest), Recipe::Copy, file);
        } else if (top == "audio") {
            AddAudio(file, rest, extension);
        } else if (top == "bundles") {
            AddBundleSource(file, rest);
        } else {
            Add(Slashed(relative), Recipe::Copy, file);
        }
    }

    void AddFont(const fs::path& font) {
        if (!fs::is_regular_file(font)) {
            _plan.problems.push_back({font.string(), 0, "font not found (is its font package installed?)"});
            return;
        }
        Add("Fonts/" + font.filename().string(), Recipe::Copy, font);
    }

    Plan Finish() {
        for (auto& [folder, tables] : _workbooks) {
            // Puts the inputs of a workbook in path order, whatever order AddSource was called in.
            std::sort(tables.begin(), tables.end());
            Add("Sheets/" + folder + ".nkc", Recipe::Workbook, tables);
        }
        for (auto& [bundle, files] : _bundles) {
            const std::string output = "Bundles/Android/" + bundle;
            // When Add refuses, the output may already belong to another job, whose root must not
            // be overwritten.
            if (Add(output, Recipe::Bundle, files)) {
                _jobs.at(output).root = _source / "bundles" / bundle;
            }
        }
        // The map yields the jobs by output name, so the same content gives the same job order.
        for (auto& [output, job] : _jobs) {
            _plan.jobs.push_back(std::move(job));
        }
        return std::move(_plan);
    }

private:
    void AddTableSource(const fs::path& file, const fs::path& rest, const std::string& extension) {
        if (extension != ".tsv") {
            _plan.problems.push_back({file.string(), 0, "only .tsv files belong under tables/"});
        } else if (!rest.has_parent_path()) {
            _plan.problems.push_back(
                {file.string(), 0, "a table must sit in a workbook folder (tables/<Workbook>/)"});
        } else {
            // The whole folder path names the workbook: tables/Shop/Items/a.tsv goes into
            // Sheets/Shop/Items.nkc.
            _workbooks[Slashed(rest.parent_path())].push_back(file);
        }
    }

    void AddBundleSource(const fs::path& file, const fs::path& rest) {
        if (!rest.has_parent_path()) {
            _plan.problems.push_back(
                {file.string(), 0, "a bundle's files sit in a folder named after it (bundles/<Bundle>/)"});
        } else {
            // Only the first folder names the bundle, so files in deeper folders join the same
            // one.
            _bundles[rest.begin()->string()].push_back(file);
        }
    }

    void AddSvg(const fs::path& file, const fs::path& rest) {
        const std::string name = rest.filename().string();
        // Tested first, because merely replacing the extension would turn sky.jpg.svg into
        // sky.jpg.png; this branch makes sky.jpg, in whatever folder it sits.
        if (name.ends_with(kJpegSuffix)) {
            const std::string base = name.substr(0, name.size() - kJpegSuffix.size());
            Add(Slashed(rest.parent_path() / (base + ".jpg")), Recipe::SvgToJpeg, file);
        } else if (HasFolder(rest, "Wallpapers")) {
            Add(Slashed(fs::path(rest).replace_extension(".jpg")), Recipe::SvgToJpeg, file);
        } else {
            Add(Slashed(fs::path(rest).replace_extension(".png")), Recipe::SvgToPng, file);
        }
    }

    /// A wallpaper's list of sizes: one "WIDTHxHEIGHT" a line, "#" starts a comment. Each
    /// makes "<name>_WIDTHxHEIGHT.jpg" from "<name>.svg" beside it, drawn at that size (the
    /// picture's viewBox and preserveAspectRatio decide how it fills another shape). The size
    /// is part of the output's name and its hash, so the list itself is no input.
    void AddSizes(const fs::path& file, const fs::path& rest) {
        const fs::path picture = fs::path(file).replace_extension(".svg");
        if (!HasFolder(rest, "Wallpapers")) {
            _plan.problems.push_back({file.string(), 0, "a .sizes file belongs in a Wallpapers folder"});
            return;
        }
        if (!fs::is_regular_file(picture)) {
            _plan.problems.push_back({file.string(), 0, "no " + picture.filename().string() + " beside it"});
            return;
        }
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // Cuts off the comment, then the blanks at both ends: "  800x600 # small" leaves
            // "800x600". On a blank line the first search gives npos, which erases everything, and
            // the second gives npos again, which wraps to 0 when 1 is added.
            line = line.substr(0, line.find('#'));
            line.erase(0, line.find_first_not_of(" \t\r"));
            line.erase(line.find_last_not_of(" \t\r") + 1);
            if (line.empty()) {
                continue;
            }
            const auto size = ParseSize(line);
            if (!size) {
                _plan.problems.push_back(
                    {file.string(), number,
                     fmt::format("'{}' is not a size: write WIDTHxHEIGHT in pixels, 1 to {}", line,
                                 kMaxSizePixels)});
                continue;
            }
            const std::string output =
                Slashed(rest.parent_path() / (rest.stem().string() + "_" + line + ".jpg"));
            if (Add(output, Recipe::SvgToJpeg, picture)) {
                _jobs.at(output).width = size->first;
                _jobs.at(output).height = size->second;
            }
        }
    }

    static std::optional<std::pair<int, int>> ParseSize(std::string_view text) {
        // Splits at the first x. Each half must be a number up to its last character, so
        // "800x600x2", "800 x 600" and "x600" are refused; a negative number parses but fails the
        // range test.
        const size_t cross = text.find('x');
        if (cross == std::string_view::npos) {
            return std::nullopt;
        }
        int width = 0;
        int height = 0;
        const std::string_view w = text.substr(0, cross);
        const std::string_view h = text.substr(cross + 1);
        const auto a = std::from_chars(w.data(), w.data() + w.size(), width);
        const auto b = std::from_chars(h.data(), h.data() + h.size(), height);
        if (a.ec != std::errc() || a.ptr != w.data() + w.size() || b.ec != std::errc() ||
            b.ptr != h.data() + h.size() || width < 1 || height < 1 || width > kMaxSizePixels ||
            height > kMaxSizePixels) {
            return std::nullopt;
        }
        return std::pair(width, height);
    }

    void AddAudio(const fs::path& file, const fs::path& rest, const std::string& extension) {
        const std::string kind = rest.begin()->string();
        const std::string output = "Audio/" + Slashed(fs::path(rest).replace_extension(".nka"));
        // Tunes and effects are built only in their own folder: audio/Music/town.abc makes
        // Audio/Music/town.nka, while the same file under Sounds is a problem. Other extensions
        // are copied under their own name.
        if (kind == "Music" && extension == ".abc") {
            Add(output, Recipe::Music, file);
        } else if (kind == "Sounds" && extension == ".sfx") {
            Add(output, Recipe::Sound, file);
        } else if (extension == ".abc" || extension == ".sfx") {
            _plan.problems.push_back(
                {file.string(), 0, "tunes go under audio/Music/, effects under audio/Sounds/"});
        } else {
            Add("Audio/" + Slashed(rest), Recipe::Copy, file);
        }
    }

    bool Add(const std::string& output, Recipe recipe, const fs::path& input) {
        return Add(output, recipe, std::vector<fs::path>{input});
    }

    /// False when the output is refused (a problem is recorded then).
    bool Add(const std::string& output, Recipe recipe, std::vector<fs::path> inputs) {
        // The manifest separates fields with tabs and records with line breaks, so a name holding
        // either could not be read back from it.
        if (output.find_first_of("\t\n\r") != std::string::npos) {
            _plan.problems.push_back(
                {inputs.front().string(), 0, "file names may not hold tabs or line breaks"});
            return false;
        }
        // try_emplace leaves an existing job as it is, so the earlier input wins and the later one
        // is reported. The inputs are copied, not moved, because their front is still needed for
        // that message.
        auto [it, added] = _jobs.try_emplace(output, Job{output, recipe, inputs});
        if (!added) {
            _plan.problems.push_back(
                {inputs.front().string(), 0,
                 fmt::format("makes {} as {} does too", output, it->second.inputs.front().string())});
        }
        return added;
    }

    fs::path _source;
    Plan _plan;
    std::map<std::string, Job> _jobs;
    std::map<std::string, std::vector<fs::path>> _workbooks;
    std::map<std::string, std::vector<fs::path>> _bundles;
};

}  // namespace

std::string_view RecipeName(Recipe recipe) {
    // Without a default case a compiler can warn about an enumerator left out; the return after
    // the switch covers values outside the enum.
    switch (recipe) {
        case Recipe::Workbook:
            return "workbook";
        case Recipe::SvgToPng:
            return "svg-png";
        case Recipe::SvgToJpeg:
            return "svg-jpeg";
        case Recipe::Music:
            return "music";
        case Recipe::Sound:
            return "sound";
        case Recipe::Bundle:
            return "bundle";
        case Recipe::Copy:
            return "copy";
    }
    return "unknown";
}

// Absolute paths on a Linux system; AddFont records a problem for one that is absent, and planning
// goes on.
std::vector<fs::path> DefaultFonts() {
    return {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
            "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

Plan PlanBuild(const fs::path& source, const std::vector<fs::path>& fonts) {
    fs::path root = fs::absolute(source).lexically_normal();
    // A trailing slash leaves an empty last component; dropping it makes "content/" and "content"
    // the same root.
    if (!root.has_filename()) {
        root = root.parent_path();
    }
    Planner planner(root);
    if (!fs::is_directory(root)) {
        Plan plan;
        plan.problems.push_back({root.string(), 0, "the content folder does not exist"});
        return plan;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (IsHidden(it->path().filename())) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file()) {
            files.push_back(it->path());
        }
    }
    // Directory iteration has no fixed order. Sorting settles which of two clashing files comes
    // first and keeps its output, and so which one is reported.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        planner.AddSource(file);
    }
    // Fonts come after the content, so a content file that makes the same output keeps it and the
    // font is reported.
    for (const fs::path& font : fonts) {
        planner.AddFont(font);
    }
    return planner.Finish();
}

}  // namespace nk::content
