#include "nelkac/Plan.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace nk::content {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJpegSuffix = ".jpg.svg";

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

bool HasFolder(const fs::path& relative, std::string_view folder) {
    return std::any_of(relative.begin(), std::prev(relative.end()),
                       [&](const fs::path& p) { return p == folder; });
}

std::string Slashed(const fs::path& path) {
    return path.generic_string();
}

class Planner {
public:
    explicit Planner(fs::path source) : _source(std::move(source)) {}

    void AddSource(const fs::path& file) {
        const fs::path relative = file.lexically_relative(_source);
        const std::string top = relative.begin()->string();
        const fs::path rest = DropFirst(relative);
        const std::string extension = relative.extension().string();
        if (relative == "CMakeLists.txt") {
            return;
        }
        if (top == "tables") {
            AddTableSource(file, rest, extension);
        } else if (top == "art" && extension == ".svg") {
            AddSvg(file, rest);
        } else if (top == "art") {
            Add(Slashed(rest), Recipe::Copy, file);
        } else if (top == "audio") {
            AddAudio(file, rest, extension);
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
            std::sort(tables.begin(), tables.end());
            Add("Sheets/" + folder + ".nkc", Recipe::Workbook, tables);
        }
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
            _workbooks[Slashed(rest.parent_path())].push_back(file);
        }
    }

    void AddSvg(const fs::path& file, const fs::path& rest) {
        const std::string name = rest.filename().string();
        if (name.ends_with(kJpegSuffix)) {
            const std::string base = name.substr(0, name.size() - kJpegSuffix.size());
            Add(Slashed(rest.parent_path() / (base + ".jpg")), Recipe::SvgToJpeg, file);
        } else if (HasFolder(rest, "Wallpapers")) {
            Add(Slashed(fs::path(rest).replace_extension(".jpg")), Recipe::SvgToJpeg, file);
        } else {
            Add(Slashed(fs::path(rest).replace_extension(".png")), Recipe::SvgToPng, file);
        }
    }

    void AddAudio(const fs::path& file, const fs::path& rest, const std::string& extension) {
        const std::string kind = rest.begin()->string();
        const std::string output = "Audio/" + Slashed(fs::path(rest).replace_extension(".nka"));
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

    void Add(const std::string& output, Recipe recipe, const fs::path& input) {
        Add(output, recipe, std::vector<fs::path>{input});
    }

    void Add(const std::string& output, Recipe recipe, std::vector<fs::path> inputs) {
        if (output.find_first_of("\t\n\r") != std::string::npos) {
            _plan.problems.push_back(
                {inputs.front().string(), 0, "file names may not hold tabs or line breaks"});
            return;
        }
        auto [it, added] = _jobs.try_emplace(output, Job{output, recipe, inputs});
        if (!added) {
            _plan.problems.push_back(
                {inputs.front().string(), 0,
                 fmt::format("makes {} as {} does too", output, it->second.inputs.front().string())});
        }
    }

    fs::path _source;
    Plan _plan;
    std::map<std::string, Job> _jobs;
    std::map<std::string, std::vector<fs::path>> _workbooks;
};

}  // namespace

std::string_view RecipeName(Recipe recipe) {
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
        case Recipe::Copy:
            return "copy";
    }
    return "unknown";
}

std::vector<fs::path> DefaultFonts() {
    return {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
            "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf",
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

Plan PlanBuild(const fs::path& source, const std::vector<fs::path>& fonts) {
    fs::path root = fs::absolute(source).lexically_normal();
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
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        planner.AddSource(file);
    }
    for (const fs::path& font : fonts) {
        planner.AddFont(font);
    }
    return planner.Finish();
}

}  // namespace nk::content
