// nelka-check: loads every scene, template, animation, state machine and material
// of a data folder with the game's own loaders, and fails on anything they refuse:
// an unknown class, field or reference, a missing picture, clip or graph. It also
// fails on a text key that scenes or templates name and some language lacks, and on
// a language whose keys differ from the default language's.

#include "check/TextKeys.h"

#include "engine/app/SceneLoader.h"
#include "engine/base/Log.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/FolderAssetSource.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/World.h"
#include "engine/storage/AssetFolder.h"
#include "framework/GameStart.h"
#include "platform/SdlImageCodec.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>

namespace fs = std::filesystem;

namespace {

/// Collects the errors the loaders log, each with the file being checked.
class Findings {
public:
    Findings() {
        // The sink captures `this`, so the object must stay at one address for as long as it is
        // registered. Levels other than Error are dropped, so a warning alone doesn't fail the
        // check.
        _sink = nk::Log::AddSink([this](nk::LogLevel level, std::string_view line) {
            if (level != nk::LogLevel::Error)
                return;
            std::lock_guard lock(_mutex);
            // The label is the one set by the latest Checking call. Before the first call it is
            // empty, and a line then starts with ": ".
            _lines.push_back(_file + ": " + std::string(line));
        });
    }
    // Unregisters before the members are destroyed, so a later log line can't reach a dead mutex
    // or vector.
    ~Findings() { nk::Log::RemoveSink(_sink); }

    void Checking(std::string file) {
        std::lock_guard lock(_mutex);
        _file = std::move(file);
    }
    // Stores the line as it stands, without the file label that logged errors get.
    void Add(const std::string& line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(line);
    }
    // Hands out a reference without taking the lock, so read it only once nothing can log any
    // more, as main does after the loaders are gone.
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    std::mutex _mutex;
    std::string _file;
    std::vector<std::string> _lines;
    int _sink = 0;
};

/// Data-folder paths below `folder` whose names end in `suffix`, in a stable order.
std::vector<std::string> FilesBelow(const fs::path& data, const std::string& folder,
                                    const std::string& suffix) {
    std::vector<std::string> found;
    fs::path root = data / folder;
    // A missing folder gives an empty list and no error, so a data folder without state machines,
    // for instance, still passes.
    if (!fs::is_directory(root))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string name = entry.path().filename().string();
        // The size test leaves out a file named only ".xml", which would have an empty name once
        // the suffix is cut.
        if (entry.is_regular_file() && name.size() > suffix.size() && name.ends_with(suffix)) {
            // The path keeps `folder` at its front and uses forward slashes on every platform; the
            // template loop relies on this when it cuts "templates/" off.
            found.push_back(fs::relative(entry.path(), data).generic_string());
        }
    }
    // Directory iteration has no defined order, so sorting is what keeps the output the same from
    // run to run.
    std::sort(found.begin(), found.end());
    return found;
}

/// Follows what the built objects name lazily: animator graphs with their clips, and state machines.
void CheckMotionOf(nk::World& world) {
    // Searches the whole world and not one scene, so callers run it while the scene being checked
    // is still loaded.
    for (nk::Animator* animator : world.FindAll<nk::Animator>()) {
        const nk::AnimatorGraph* graph = animator->Graph();
        if (!graph) {
            // Logging sends the problem to Findings through its sink and lets the loop go on,
            // where an exception would hide the remaining animators.
            nk::Log::Error("'{}' has an Animator without a graph", animator->GetObject().Path());
            continue;
        }
        for (const auto& layer : graph->Layers()) {
            for (const auto& state : layer.states) {
                // A state with an empty clip name is accepted; only a name that yields no clip is
                // an error.
                if (!state.clip.empty() && !nk::MotionAssets::Clip(state.clip)) {
                    nk::Log::Error("state '{}' names the missing clip {}", state.name, state.clip);
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks a data folder with the game's own loaders."};
    fs::path data;
    app.add_option("--data", data, "The data folder")->required();
    // The macro returns from main on bad arguments or a help request, before anything is loaded.
    CLI11_PARSE(app, argc, argv);

    nk::Log::SetEcho(false);
    // Declared outside the try block so that it outlives the loaders and can still be read after a
    // failed setup.
    Findings findings;
    int checked = 0;
    try {
        // Classes are registered before anything is loaded. The objects below are constructed from
        // earlier ones, so their order matters, and they are destroyed in reverse.
        nk::RegisterGameClasses();
        nk::AssetFolder folder(data);
        nk::FolderAssetSource files(folder);
        nk::SdlImageCodec images;
        nk::NullGraphicsDevice graphics;
        nk::RenderAssets assets(files, images, graphics);
        nk::RenderAssets::Scope current(assets);
        nk::MotionAssets::UseSource(files);
        nk::World world;
        nk::SceneLoader loader(world, folder, true);
        // Gathers uses from both the scene and template loops; the language check can judge them
        // only after both have run.
        std::vector<nk::check::TextKeyUse> keyUses;
        // Needs the built scene as well as its document, so it must run before UnloadScene.
        auto collectKeys = [&](const nk::Scene& scene, const nk::SceneDocument& document) {
            std::vector<nk::check::TextKeyUse> written = nk::check::TextKeysWritten(document);
            std::vector<nk::check::TextKeyUse> translated = nk::check::TextKeysTranslated(scene, document);
            keyUses.insert(keyUses.end(), written.begin(), written.end());
            keyUses.insert(keyUses.end(), translated.begin(), translated.end());
        };

        // Runs one file's check. The label is set first so that errors logged by the body carry
        // it, and an exception ends this file only. A file that fails still counts as checked.
        auto check = [&](const std::string& file, auto&& body) {
            findings.Checking(file);
            ++checked;
            try {
                body();
            } catch (const std::exception& error) {
                findings.Add(error.what());
            }
        };
        for (const std::string& file : FilesBelow(data, "scenes", ".xml")) {
            check(file, [&] {
                // Scenes are loaded by bare name: "scenes/town/Harbour.xml" becomes "Harbour",
                // without its folder.
                std::string name = fs::path(file).stem().string();
                nk::Scene& scene = loader.LoadNow(name, nk::LoadMode::Replace);
                CheckMotionOf(world);
                // The file is read a second time because LoadNow returns the built scene, while
                // the key search also needs the document with its line numbers.
                std::optional<std::string> text = folder.ReadText(file);
                if (text)
                    collectKeys(scene, *nk::SceneDocument::Parse(file, std::move(*text)));
                world.UnloadScene(scene);
            });
        }
        for (const std::string& file : FilesBelow(data, "templates", ".xml")) {
            check(file, [&] {
                // Cuts both ends off, so "templates/ui/Button.xml" becomes "ui/Button". FilesBelow
                // guarantees that both parts are there.
                std::string path = file.substr(std::string("templates/").size());
                path.resize(path.size() - std::string(".xml").size());
                nk::Scene& scene = world.CreateScene("check");
                auto document = loader.FindTemplate(path);
                // A null result is turned into an exception so that `check` records it as a
                // finding.
                if (!document)
                    throw std::runtime_error("the template does not load");
                nk::SceneBuilder(world, loader).BuildTemplate(*document, nullptr, &scene);
                CheckMotionOf(world);
                collectKeys(scene, *document);
                world.UnloadScene(scene);
            });
        }
        for (const std::string& file : FilesBelow(data, "animations", ".clip.xml")) {
            // The result is ignored, because loading is itself the check. Clips, graphs and
            // machines are asked for by full path, suffix included.
            check(file, [&] { nk::MotionAssets::Clip(file); });
        }
        for (const std::string& file : FilesBelow(data, "animations", ".graph.xml")) {
            check(file, [&] { nk::MotionAssets::Graph(file); });
        }
        for (const std::string& file : FilesBelow(data, "fsm", ".xml")) {
            check(file, [&] { nk::MotionAssets::Machine(file); });
        }
        for (const std::string& file : FilesBelow(data, "Materials", ".xml")) {
            // Drops the four characters of ".xml" but keeps the folder: "Materials/Wood.xml" is
            // asked for as "Materials/Wood".
            check(file, [&] { assets.Materials().Get(file.substr(0, file.size() - 4)); });
        }
        // Counts as one file in the summary, however many workbooks it reads. If reading them
        // throws, neither comparison below is made.
        check("Sheets/Lang_*.nkc", [&] {
            const nk::check::LanguageKeys languages = nk::check::LanguageKeys::Read(folder);
            for (const std::string& line : languages.KeySetDifferences())
                findings.Add(line);
            for (const std::string& line : nk::check::MissingTextKeys(keyUses, languages))
                findings.Add(line);
        });
        world.EndFrame();
    } catch (const std::exception& error) {
        // Reached when something outside a single file's check fails, such as the setup. It
        // becomes one more finding, and the summary is still printed.
        findings.Add(error.what());
    }

    for (const std::string& line : findings.Lines())
        std::fprintf(stderr, "%s\n", line.c_str());
    // The summary goes to standard output and the findings to standard error, so the two can be
    // redirected separately.
    std::printf("nelka-check: %d files, %zu problems\n", checked, findings.Lines().size());
    return findings.Lines().empty() ? 0 : 1;
}
