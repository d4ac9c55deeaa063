/*
 * Turns a request for a bundle into a background read and a later store on the main thread.
 * GetBundle answers from the map or starts _LoadBundle, which has StartRead resolve the path and
 * hand ReadBundle to a worker. The routine then polls across frames and moves the result into the
 * map. The name stays in _loading from request to store, so repeated requests share one read.
 */
#include "services/bundles/AssetBundleManager.h"

#include "engine/app/Engine.h"
#include "engine/base/Log.h"
#include "engine/storage/AssetFolder.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <future>

namespace nk {

namespace {

constexpr std::string_view kBundleFolder = "Bundles/Android/";

/// The bundle in `file`, or why there is none.
struct ReadResult {
    std::shared_ptr<const AssetBundle> bundle;
    std::string error;
};

/// Runs on a worker thread: touches nothing but its arguments.
ReadResult ReadBundle(std::string name, std::filesystem::path file, std::string shownAs) {
    // With an error_code, file_size reports failure through it instead of throwing.
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        return {nullptr, fmt::format("{}: cannot be read: {}", shownAs, error.message())};
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A stream that failed to open fails this read too, so one test covers both that and a file
    // shorter than its measured size.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return {nullptr, fmt::format("{}: cannot be read", shownAs)};
    try {
        return {std::make_shared<const AssetBundle>(AssetBundle::Parse(std::move(name), bytes, shownAs)), {}};
    } catch (const std::exception& failure) {
        // A parse failure becomes text here, so the routine handles it like a failed read.
        return {nullptr, failure.what()};
    }
}

}  // namespace

/// A read under way on a worker thread.
struct AssetBundleManager::Read {
    std::future<ReadResult> result;

    /// Whether the result may be taken now. In the repeatable mode it always may (the
    /// read is waited for), so completion never depends on the machine's speed.
    bool Ready(bool deterministic) const {
        // When this is true before the worker is done, the get() that follows blocks until it is.
        return deterministic || result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
};

void AssetBundleManager::OnCreate() {
    if (const AssetFolder* folder = GetWorld().GetService<const AssetFolder>())
        PATH = folder->Root().string() + "/" + std::string(kBundleFolder);
    Singleton::OnCreate();
    Init();
}

const AssetBundle* AssetBundleManager::GetBundle(std::string_view name) {
    // A stored null counts as found: a failed bundle returns null here and starts no second load.
    if (auto stored = _loadedBundles.find(name); stored != _loadedBundles.end())
        return stored->second.get();
    if (_loading.insert(std::string(name)).second)
        StartRoutine(_LoadBundle(std::string(name)));
    return nullptr;
}

bool AssetBundleManager::Deterministic() const {
    const Engine* engine = GetWorld().GetService<Engine>();
    // Without an engine the manager counts as repeatable and waits for its reads.
    return !engine || engine->IsDeterministic();
}

std::shared_ptr<AssetBundleManager::Read> AssetBundleManager::StartRead(const std::string& name) const {
    auto read = std::make_shared<Read>();
    const std::string asset = std::string(kBundleFolder) + name;
    const std::string shownAs = PATH + name;
    const AssetFolder* folder = GetWorld().GetService<const AssetFolder>();
    std::optional<std::filesystem::path> file = folder ? folder->Resolve(asset) : std::nullopt;
    if (!file) {
        // A path that does not resolve gives a future that is ready at once, so the routine needs
        // no separate branch for it.
        std::promise<ReadResult> refused;
        refused.set_value({nullptr, fmt::format("{}: not a file of the data folder", shownAs)});
        read->result = refused.get_future();
        return read;
    }
    // The async policy matters: a deferred task would never report ready to the zero-second wait,
    // and the polling loop would not end.
    read->result = std::async(std::launch::async, ReadBundle, name, *file, shownAs);
    return read;
}

Routine AssetBundleManager::_LoadBundle(std::string name) {
    const double started = GetWorld().GetTime().realTime;
    std::shared_ptr<Read> read = StartRead(name);
    const bool deterministic = Deterministic();
    NextFrame next;
    // One frame passes even when the result is ready, so a bundle is not stored in the frame that
    // asked for it.
    co_await next;
    while (!read->Ready(deterministic))
        co_await next;
    ReadResult result = read->result.get();
    _loading.erase(name);
    if (!result.bundle)
        Log::Error("Bundle '{}' failed to load: {}", name, result.error);
    _loadedBundles.emplace(name, std::move(result.bundle));
    Log::Info("Loaded bundle in {:.0f} ms", (GetWorld().GetTime().realTime - started) * 1000);
}

}  // namespace nk
