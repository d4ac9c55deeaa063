/*
 * Loads motion data by path and shares one parsed copy with everyone who asks. Clip, Graph and
 * Machine differ only in their cache and parser; all go through Load, which looks in the cache,
 * then asks the installed reader for the text, then parses. A reader has to be installed before
 * the first request, because a path asked for earlier is remembered as missing until the cache is
 * cleared.
 */
#include "engine/motion/MotionAssets.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/AnimatorGraph.h"
#include "engine/motion/StateMachine.h"
#include "engine/render/AssetSource.h"
#include "engine/storage/AssetFolder.h"

#include <map>

namespace nk {
namespace {

template <typename T>
using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

struct Assets {
    MotionAssets::Reader reader;
    Cache<AnimationClip> clips;
    Cache<AnimatorGraph> graphs;
    Cache<MachineGraph> machines;
};

// Built on first use, so it is ready even if called while other static objects are being
// constructed.
Assets& TheAssets() {
    static Assets assets;
    return assets;
}

/// The cached asset, or the parsed file (cached), or null for a missing file (cached too).
template <typename T, typename Parse>
std::shared_ptr<const T> Load(Cache<T>& cache, std::string_view path, Parse&& parse) {
    // A hit may hold null, the mark of a file already found missing, so neither the reader nor the
    // warning runs again for it.
    if (auto found = cache.find(path); found != cache.end())
        return found->second;
    Assets& assets = TheAssets();
    std::optional<std::string> text = assets.reader ? assets.reader(path) : std::nullopt;
    std::shared_ptr<const T> loaded;
    if (!text) {
        Log::Warning("motion data '{}' not found", path);
    } else {
        loaded = parse(std::string(path), *text);  // a LoadError leaves nothing cached
    }
    cache.emplace(std::string(path), loaded);
    return loaded;
}

}  // namespace

void MotionAssets::SetReader(Reader reader) {
    // Results of the old reader, its missing files included, must not answer for the new one.
    // Assets already handed out live on through their shared pointers.
    ClearCache();
    TheAssets().reader = std::move(reader);
}

void MotionAssets::UseFolder(const AssetFolder& folder) {
    // A folder is only its root: keep a copy, so the reader never outlives what it reads.
    SetReader([folder](std::string_view path) { return folder.ReadText(path); });
}

void MotionAssets::UseSource(const AssetSource& source) {
    // Captures the source by reference, unlike UseFolder: it must outlive this reader, or be
    // replaced by another SetReader first.
    SetReader([&source](std::string_view path) -> std::optional<std::string> {
        auto bytes = source.ReadBytes(path);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    });
}

std::shared_ptr<const AnimationClip> MotionAssets::Clip(std::string_view path) {
    return Load(TheAssets().clips, path, [](std::string file, const std::string& text) {
        return AnimationClip::Parse(std::move(file), text);
    });
}

std::shared_ptr<const AnimatorGraph> MotionAssets::Graph(std::string_view path) {
    return Load(TheAssets().graphs, path, [](std::string file, const std::string& text) {
        return AnimatorGraph::Parse(std::move(file), text);
    });
}

std::shared_ptr<const MachineGraph> MotionAssets::Machine(std::string_view path) {
    return Load(TheAssets().machines, path, [](std::string file, const std::string& text) {
        return MachineGraph::Parse(std::move(file), text);
    });
}

// Turns a malformed clip into a logged error and a length of 0, where Clip itself would throw. As
// failures are not cached, each call on such a clip parses and logs again.
double MotionAssets::ClipLength(std::string_view path) {
    try {
        auto clip = Clip(path);
        return clip ? clip->Length() : 0;
    } catch (const LoadError& error) {
        Log::Error("{}", error.what());
        return 0;
    }
}

void MotionAssets::ClearCache() {
    Assets& assets = TheAssets();
    assets.clips.clear();
    assets.graphs.clear();
    assets.machines.clear();
}

}  // namespace nk
