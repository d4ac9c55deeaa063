// Scene and object-template files, parsed and built as the scene loader does, with every
// class of the engine and the game registered. The input is a scene (or template) file,
// optionally followed by templates it may instance, each after a line "@@ PATH":
//
//     <scene><instance template="ui/Box"/></scene>
//     @@ ui/Box
//     <template><object name="Box"/></template>
//
// Parsing and building either succeed or throw LoadError naming the file; a build that
// fails leaves no object behind. Pictures, clips and graphs come from an empty store, so
// every one a file names is missing: the libraries' placeholders stand in.

#include "FuzzSupport.h"

#include "engine/motion/MotionAssets.h"
#include "engine/render/AssetSource.h"
#include "engine/render/Image.h"
#include "engine/render/NullGraphicsDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "framework/GameStart.h"

#include <map>
#include <memory>

namespace {

constexpr std::string_view kFile = "scenes/Fuzz.xml";
constexpr std::string_view kTemplateMark = "@@ ";
// Small atlas pages: only placeholders are ever packed.
constexpr nk::AtlasOptions kAtlas{64, 2, 32};

/// The store holds no pictures, so nothing is ever decoded.
class NoPictures final : public nk::ImageCodec {
public:
    nk::Image Decode(std::span<const uint8_t>, std::string_view name) const override {
        throw nk::LoadError(std::string(name), "not a picture");
    }
    bool SavePng(const nk::Image&, const std::string&) const override { return false; }
};

const nk::MemoryAssets noFiles;
const NoPictures noPictures;

/// The templates an input carries, parsed on first use and kept, as the loader keeps them.
class InputTemplates final : public nk::TemplateSource {
public:
    std::map<std::string, std::string, std::less<>> texts;

    std::shared_ptr<const nk::SceneDocument> FindTemplate(std::string_view path) override {
        if (auto parsed = _parsed.find(path); parsed != _parsed.end())
            return parsed->second;
        auto text = texts.find(path);
        if (text == texts.end())
            return nullptr;
        std::shared_ptr<const nk::SceneDocument> document;
        const std::string file = "templates/" + text->first + ".xml";
        try {
            document = nk::SceneDocument::Parse(file, text->second);
        } catch (const nk::LoadError& error) {
            nk::fuzz::CheckLoadError(error, file);  // the loader logs it and finds no template
        }
        _parsed.emplace(text->first, document);
        return document;
    }

private:
    std::map<std::string, std::shared_ptr<const nk::SceneDocument>, std::less<>> _parsed;
};

/// Splits the input at its "@@ PATH" lines: the main file's text, then the templates.
std::string SplitInput(std::string_view input, InputTemplates& templates) {
    std::string main;
    std::string* current = &main;
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        size_t next = end == std::string_view::npos ? input.size() : end + 1;
        std::string_view line = input.substr(start, next - start);
        if (line.starts_with(kTemplateMark)) {
            std::string_view path = line.substr(kTemplateMark.size());
            while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
                path.remove_suffix(1);
            current = &templates.texts[std::string(path)];
        } else {
            current->append(line);
        }
        start = next;
    }
    return main;
}

size_t ObjectCount(nk::World& world) {
    size_t count = 0;
    world.Walk([&](nk::Object&) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    nk::fuzz::QuietLog();
    nk::RegisterGameClasses();
    nk::MotionAssets::UseSource(noFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using nk::fuzz::Check;
    InputTemplates templates;
    std::string text = SplitInput(nk::fuzz::AsText(data, size), templates);

    std::shared_ptr<const nk::SceneDocument> document;
    try {
        document = nk::SceneDocument::Parse(std::string(kFile), std::move(text));
    } catch (const nk::LoadError& error) {
        nk::fuzz::CheckLoadError(error, kFile);
        return 0;
    }
    // What the loader asks of a parsed file before building it.
    document->AttributeValues("sprite");
    for (const std::string& path : document->TemplatePaths())
        templates.FindTemplate(path);

    nk::NullGraphicsDevice graphics;
    nk::RenderAssets assets(noFiles, noPictures, graphics, kAtlas);
    nk::RenderAssets::Scope currentAssets(assets);
    nk::World world;
    nk::World::SetCurrent(&world);
    nk::Scene& scene = world.CreateScene("Fuzz");
    const size_t before = ObjectCount(world);
    try {
        nk::SceneBuilder builder(world, templates);
        if (document->IsTemplate())
            builder.BuildTemplate(*document, nullptr, &scene);
        else
            builder.BuildScene(*document, scene);
    } catch (const nk::LoadError& error) {
        nk::Log::Info("refused: {}", error.what());
        nk::fuzz::Check(!error.File().empty(), "a load error names no file");
        world.EndFrame();
        Check(ObjectCount(world) == before, "a failed build left objects behind");
    }
    world.UnloadScene(scene);
    world.EndFrame();
    world.Shutdown();
    nk::World::SetCurrent(nullptr);
    return 0;
}
