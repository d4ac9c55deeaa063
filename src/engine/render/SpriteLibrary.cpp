/*
 * Turns asset paths into shared sprites: a path is resolved to a picture file, decoded with its
 * optional sidecar, and installed as an entry whose pixels sit on an atlas page or in a texture of
 * their own. Get decodes on the calling thread unless the path is already queued; Preload hands
 * jobs to workers, and Poll, WaitAll or Get then install them in request order. The mutex guards
 * the worker queue, the done flags and the byte count, while entries and device calls stay on the
 * caller's thread. A sprite's reference count decides when its texture space can be freed.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/FieldCodec.h"

#include <pugixml.hpp>

#include <algorithm>

namespace nk {

namespace {

constexpr int kPlaceholderTexels = 16;
constexpr int kPlaceholderCell = 4;       // texels per checker square
// Four times the checker's 16 texels, so each 4-texel square is drawn 16 sprite pixels wide.
constexpr float kPlaceholderPixels = 64;  // drawn size of a stand-in sprite

Image CheckerImage() {
    Image image(kPlaceholderTexels, kPlaceholderTexels);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Integer division gives the square's column and row, and an even sum is magenta.
            // Texel (5, 2) is in square (1, 0), so it is white.
            const bool magenta = ((x / kPlaceholderCell) + (y / kPlaceholderCell)) % 2 == 0;
            uint8_t* texel = image.Pixel(x, y);
            texel[0] = 255;
            texel[1] = magenta ? 0 : 255;
            texel[2] = 255;
            texel[3] = 255;
        }
    }
    return image;
}

// A dot counts only after the last slash: "a.b/c" has no extension, "a/b.c" has one.
bool HasExtension(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

bool IsAddress(std::string_view path) {
    return path.starts_with("file://");
}

/// The picture file an asset path names, or nothing when there is none.
std::optional<std::string> PictureFile(const AssetSource& files, const std::string& path) {
    if (IsAddress(path) || HasExtension(path)) {
        if (files.Exists(path))
            return path;
        return std::nullopt;
    }
    // The order matters when both files exist: the .png wins.
    for (const char* extension : {".png", ".jpg"}) {
        std::string file = path + extension;
        if (files.Exists(file))
            return file;
    }
    return std::nullopt;
}

// Demands exactly N words, so a pivot of "1 2 3" is an error rather than being cut short.
template <size_t N>
glm::vec<int(N), float> ParseFloats(pugi::xml_attribute attribute, const std::string& file, int line) {
    glm::vec<int(N), float> value(0);
    const auto words = SplitWords(attribute.value());
    if (words.size() != N) {
        throw LoadError(file, line, fmt::format("'{}' needs {} numbers", attribute.name(), N));
    }
    for (size_t i = 0; i < N; ++i) {
        auto number = ParseNumber<float>(words[i]);
        if (!number)
            throw LoadError(file, line, fmt::format("'{}' is not a number", words[i]));
        value[int(i)] = *number;
    }
    return value;
}

int LineAt(std::string_view text, ptrdiff_t offset) {
    if (offset < 0)
        return 0;
    const auto end = text.begin() + std::min<ptrdiff_t>(offset, ptrdiff_t(text.size()));
    return 1 + int(std::count(text.begin(), end, '\n'));
}

}  // namespace

// Starts from the SpriteMeta defaults and overwrites only what the attributes give. A bad value is
// reported at the line of the sprite element, whichever attribute holds it.
SpriteMeta ParseSpriteMeta(std::string_view text, const std::string& file) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        throw LoadError(file, LineAt(text, parsed.offset), parsed.description());
    const pugi::xml_node root = document.child("sprite");
    if (!root)
        throw LoadError(file, 1, "expected a <sprite> element");
    const int line = LineAt(text, root.offset_debug());
    SpriteMeta meta;
    if (auto pivot = root.attribute("pivot"))
        meta.pivot = ParseFloats<2>(pivot, file, line);
    if (auto border = root.attribute("border"))
        meta.border = ParseFloats<4>(border, file, line);
    if (auto density = root.attribute("pixelsPerUnit")) {
        meta.pixelsPerUnit = ParseFloats<1>(density, file, line).x;
        // Sprite::WorldSize divides by this value.
        if (meta.pixelsPerUnit <= 0)
            throw LoadError(file, line, "pixelsPerUnit must be above 0");
    }
    return meta;
}

/// What a worker made of one path.
struct SpriteLibrary::Decoded {
    std::string path;
    // Once DecodeInto has returned, either this or `error` is filled.
    std::optional<Image> image;
    SpriteMeta meta;
    std::string error;                     // why there is no image
    std::string wantedBy;                  // who asked for it, when known
    std::optional<std::string> metaError;  // a broken sidecar: logged, defaults used
};

// Shared by the worker queue, the pending list and the path map. From queueing until `done` is set
// under the mutex, `result` belongs to the worker; afterwards it belongs to the caller's thread.
struct SpriteLibrary::Job {
    Decoded result;
    bool done = false;
    size_t bytes = 0;  // of the decoded picture, counted in `_decodedBytes` until uploaded
};

namespace {

// Runs on workers without the mutex, and in Get on the caller's thread, so it writes only to
// `out`. Failures are stored there, and Install logs them later. The type of `out` is deduced
// because Decoded is private to the library.
void DecodeInto(const AssetSource& files, const ImageCodec& codec, auto& out) {
    const auto file = PictureFile(files, out.path);
    if (!file) {
        out.error = fmt::format("picture '{}' not found{}", out.path,
                                HasExtension(out.path) || IsAddress(out.path) ? "" : " (no .png or .jpg)");
        return;
    }
    auto bytes = files.ReadBytes(*file);
    if (!bytes) {
        out.error = fmt::format("picture '{}' could not be read", *file);
        return;
    }
    try {
        out.image = codec.Decode(*bytes, *file);
        if (out.image->Empty()) {
            out.image.reset();
            out.error = fmt::format("picture '{}' is empty", *file);
            return;
        }
    } catch (const std::exception& error) {
        out.error = fmt::format("picture '{}' is broken: {}", *file, error.what());
        return;
    }
    // A picture named by address keeps the default meta; no sidecar is looked for.
    if (IsAddress(out.path))
        return;
    // Swaps the extension: "a/b.png" gives "a/b.sprite". The dot is there, since PictureFile
    // either appended an extension or was given one.
    const std::string sidecar = file->substr(0, file->find_last_of('.')) + ".sprite";
    if (!files.Exists(sidecar))
        return;
    // A broken sidecar costs only its settings: the throw comes before the assignment, so `meta`
    // keeps its defaults and the picture is still used.
    try {
        auto text = files.ReadBytes(sidecar);
        if (text)
            out.meta = ParseSpriteMeta(
                std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), sidecar);
    } catch (const LoadError& error) {
        out.metaError = error.what();
    }
}

}  // namespace

// At least one worker is needed, as otherwise no queued job would become done and FinishThrough
// would wait forever. The threads themselves start in Enqueue.
SpriteLibrary::SpriteLibrary(const AssetSource& files, const ImageCodec& codec, GraphicsDevice& device,
                             AtlasOptions atlas, int workers)
    : _files(files),
      _codec(codec),
      _device(device),
      _atlas(device, atlas),
      _workerCount(std::max(1, workers)) {
    const Image checker = CheckerImage();
    TextureOptions options;
    // Without smoothing or mipmaps the squares keep hard edges when stretched.
    options.mipmaps = false;
    options.smooth = false;
    _placeholderTexture =
        _device.CreateTexture(checker.width, checker.height, checker.pixels.data(), options);
}

// Workers are joined before textures and members go, because they still use the queue, the files
// and the codec. Queued jobs are dropped, but a picture already being decoded is finished first.
SpriteLibrary::~SpriteLibrary() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that a worker which has just tested its wait condition cannot
        // miss the wake-up.
        _stopping = true;
        _queue.clear();
    }
    _wake.notify_all();
    for (std::thread& worker : _workers)
        worker.join();
    for (auto& [path, entry] : _entries) {
        if (entry.ownTexture)
            _device.DestroyTexture(entry.ownTexture);
    }
    for (Entry& entry : _retired) {
        if (entry.ownTexture)
            _device.DestroyTexture(entry.ownTexture);
    }
    _device.DestroyTexture(_placeholderTexture);
}

SpriteRef SpriteLibrary::Find(std::string_view path) const {
    auto found = _entries.find(std::string(path));
    return found != _entries.end() ? found->second.sprite : nullptr;
}

// An installed entry is returned as it is, a pending preload is finished together with those
// queued before it, and any other path is decoded here at once. Install stores an entry even on
// failure, so the lookup at the end finds the key, and a missing picture is not searched for again
// while its entry stays.
SpriteRef SpriteLibrary::Get(std::string_view path) {
    const std::string key(path);
    if (auto found = _entries.find(key); found != _entries.end())
        return found->second.sprite;
    if (auto pending = _pendingByPath.find(key); pending != _pendingByPath.end()) {
        FinishThrough(pending->second.get());
    } else {
        Decoded decoded;
        decoded.path = key;
        DecodeInto(_files, _codec, decoded);
        Install(decoded);
    }
    return _entries.at(key).sprite;
}

bool SpriteLibrary::HasPicture(std::string_view path) const {
    return PictureFile(_files, std::string(path)).has_value();
}

SpriteRef SpriteLibrary::TryGet(std::string_view path) {
    const std::string key(path);
    // Loaded and pending paths are tested before the files, because a name given to CreateSprite
    // need not have a file. A picture that exists but does not decode still yields the checker.
    if (!_entries.count(key) && !_pendingByPath.count(key) && !PictureFile(_files, key))
        return nullptr;
    return Get(path);
}

void SpriteLibrary::Preload(std::span<const std::string> paths, std::string_view wantedBy) {
    bool queued = false;
    for (const std::string& path : paths) {
        // Enqueue registers the path at once, so a path repeated within `paths` is queued a single
        // time.
        if (_entries.count(path) || _pendingByPath.count(path))
            continue;
        Enqueue(path, wantedBy);
        queued = true;
    }
    if (queued)
        _wake.notify_all();
}

// Expects a path that is not pending yet, and leaves waking the workers to the caller.
std::shared_ptr<SpriteLibrary::Job> SpriteLibrary::Enqueue(const std::string& path,
                                                           std::string_view wantedBy) {
    auto job = std::make_shared<Job>();
    job->result.path = path;
    job->result.wantedBy = wantedBy;
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(job);
        // Threads start with the first request, so a library that never preloads has none.
        while (int(_workers.size()) < _workerCount)
            _workers.emplace_back([this] { WorkerLoop(); });
    }
    _pending.push_back(job);
    _pendingByPath.emplace(path, job);
    return job;
}

void SpriteLibrary::WorkerLoop() {
    std::unique_lock lock(_mutex);
    while (true) {
        // The queue is taken in request order and uploads go in that order too, so while
        // the oldest job waits undecoded nothing decoded is held back and this lets it through.
        _wake.wait(lock,
                   [this] { return _stopping || (!_queue.empty() && _decodedBytes < kDecodeAheadBytes); });
        if (_stopping)
            return;
        std::shared_ptr<Job> job = std::move(_queue.front());
        _queue.pop_front();
        // Decoding runs unlocked so that other workers and the caller's thread can go on. The job
        // has left the queue, so no second worker can take it.
        lock.unlock();
        DecodeInto(_files, _codec, job->result);
        lock.lock();
        // The flag and the byte counts change under one lock, so FinishThrough cannot subtract
        // bytes that were not added yet.
        job->done = true;
        job->bytes = job->result.image ? job->result.image->pixels.size() : 0;
        // The limit is tested before a picture is taken, so the total can pass it: at 23 MiB
        // waiting, a picture of 16 MiB still goes through and makes 39.
        _decodedBytes += job->bytes;
        _finished.notify_all();
    }
}

// Works from the front of `_pending`, so earlier requests are installed first and atlas placement
// follows request order. A null `last` matches no job, which drains the whole list.
void SpriteLibrary::FinishThrough(const Job* last) {
    while (!_pending.empty()) {
        // This copy keeps the job alive after the list and the map drop theirs.
        std::shared_ptr<Job> job = _pending.front();
        {
            std::unique_lock lock(_mutex);
            _finished.wait(lock, [&] { return job->done; });
            _decodedBytes -= job->bytes;
        }
        // The lower byte count may let a worker held back by the limit continue.
        _wake.notify_all();
        _pending.pop_front();
        _pendingByPath.erase(job->result.path);
        Install(job->result);
        if (job.get() == last)
            break;
    }
}

// Does not wait for decoding: with A done, B still decoding and C done, it installs A and returns
// 1. Failed pictures count too, as they are installed as placeholders.
int SpriteLibrary::Poll() {
    int uploaded = 0;
    while (!_pending.empty()) {
        {
            std::lock_guard lock(_mutex);
            if (!_pending.front()->done)
                break;
        }
        FinishThrough(_pending.front().get());
        ++uploaded;
    }
    return uploaded;
}

void SpriteLibrary::WaitAll() {
    FinishThrough(nullptr);
}

void SpriteLibrary::Install(Decoded& decoded) {
    if (decoded.metaError)
        Log::Error("{}", *decoded.metaError);
    Entry entry;
    if (decoded.image) {
        entry = MakeEntry(decoded.path, *decoded.image, decoded.meta);
    } else {
        if (decoded.wantedBy.empty())
            Log::Error("{}; a checker stands in for it", decoded.error);
        else
            Log::Error("{}, wanted by {}; a checker stands in for it", decoded.error, decoded.wantedBy);
        entry = PlaceholderEntry(decoded.path);
    }
    // An entry can exist already when CreateSprite used this name while the picture was pending.
    // It is retired, not overwritten, because its texture must be freed, and only once nobody
    // holds the sprite.
    if (auto old = _entries.find(decoded.path); old != _entries.end())
        Retire(std::move(old->second));
    _entries[decoded.path] = std::move(entry);
}

// Tries the atlas first. Without a placement the picture gets its own texture and keeps the
// default 0..1 coordinates. Either `page` or `ownTexture` is set, which tells Free what to give
// back.
SpriteLibrary::Entry SpriteLibrary::MakeEntry(const std::string& name, const Image& image,
                                              const SpriteMeta& meta) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->size = Vec2(float(image.width), float(image.height));
    sprite->pivot = meta.pivot;
    sprite->pixelsPerUnit = meta.pixelsPerUnit;
    sprite->border = meta.border;
    Entry entry;
    if (auto placement = _atlas.Add(image)) {
        entry.page = placement->page;
        entry.cell = placement->cell;
        sprite->texture = placement->texture;
        sprite->uvMin = placement->uvMin;
        sprite->uvMax = placement->uvMax;
    } else {
        entry.ownTexture =
            _device.CreateTexture(image.width, image.height, image.pixels.data(), TextureOptions{});
        sprite->texture = entry.ownTexture;
    }
    entry.sprite = std::move(sprite);
    return entry;
}

// `page` and `ownTexture` stay unset, so Free leaves the shared checker texture alone.
SpriteLibrary::Entry SpriteLibrary::PlaceholderEntry(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->texture = _placeholderTexture;
    sprite->size = Vec2(kPlaceholderPixels);
    Entry entry;
    entry.sprite = std::move(sprite);
    return entry;
}

SpriteRef SpriteLibrary::CreateSprite(const Image& image, Vec2 pivot, float pixelsPerUnit, std::string name,
                                      Vec4 border) {
    if (image.Empty()) {
        Log::Error("sprite '{}' made from an empty picture", name);
        Entry entry = PlaceholderEntry(name);
        if (!name.empty())
            _entries[name] = entry;
        return entry.sprite;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->size = Vec2(float(image.width), float(image.height));
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->border = border;
    Entry entry;
    entry.ownTexture =
        _device.CreateTexture(image.width, image.height, image.pixels.data(), TextureOptions{});
    sprite->texture = entry.ownTexture;
    entry.sprite = std::move(sprite);
    // This second reference keeps Retire from freeing a nameless sprite before it is returned; the
    // entry waits in `_retired` instead.
    SpriteRef result = entry.sprite;
    if (name.empty()) {
        Retire(std::move(entry));  // freed by ReleaseUnused once dropped
    } else {
        if (auto old = _entries.find(name); old != _entries.end())
            Retire(std::move(old->second));
        _entries[name] = std::move(entry);
    }
    return result;
}

void SpriteLibrary::Unload(std::string_view path) {
    const std::string key(path);
    // Finished first, as the job would otherwise install the sprite again after the unload.
    if (auto pending = _pendingByPath.find(key); pending != _pendingByPath.end())
        FinishThrough(pending->second.get());
    auto found = _entries.find(key);
    if (found == _entries.end())
        return;
    Entry entry = std::move(found->second);
    _entries.erase(found);
    Retire(std::move(entry));
}

// Takes the entry by value, and callers move theirs in: a copy left behind would raise the count
// to 2 and prevent the immediate release.
void SpriteLibrary::Retire(Entry entry) {
    if (entry.sprite.use_count() == 1) {
        Free(entry);
    } else {
        _retired.push_back(std::move(entry));
    }
}

void SpriteLibrary::Free(Entry& entry) {
    if (entry.ownTexture)
        _device.DestroyTexture(entry.ownTexture);
    if (entry.page >= 0)
        _atlas.Release(entry.page, entry.cell);
    // The reset drops the sprite and clears both handles, so freeing the entry again does nothing.
    entry = {};
}

int SpriteLibrary::ReleaseUnused() {
    int released = 0;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // A count of 1 means that the entry itself is the sole holder.
        if (it->second.sprite.use_count() == 1) {
            Free(it->second);
            it = _entries.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    // Held entries move to the front, leaving the unused ones as a tail to free and erase. Their
    // order does not matter.
    auto unused = std::partition(_retired.begin(), _retired.end(),
                                 [](const Entry& entry) { return entry.sprite.use_count() > 1; });
    for (auto it = unused; it != _retired.end(); ++it, ++released)
        Free(*it);
    _retired.erase(unused, _retired.end());
    return released;
}

bool SpriteLibrary::IsPlaceholder(const SpriteRef& sprite) const {
    return sprite && sprite->texture == _placeholderTexture;
}

}  // namespace nk
