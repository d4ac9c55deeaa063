#pragma once

#include "engine/render/AssetSource.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureAtlas.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace nk {

class ImageCodec;

/// What a sprite sidecar file says: `X.sprite` beside `X.png`, holding
///     <sprite pivot="0.5 0" pixelsPerUnit="100" border="8 8 8 8"/>
/// (every attribute optional; border is left, bottom, right, top in pixels).
struct SpriteMeta {
    Vec2 pivot{0.5f};
    float pixelsPerUnit = 100;
    Vec4 border{0};
};

/// Reads a sidecar. Throws LoadError naming `file` and the line on a bad document or value.
SpriteMeta ParseSpriteMeta(std::string_view text, const std::string& file);

/// The game's sprites by asset path. "Sprites/Loading/reel" is the picture
/// `Sprites/Loading/reel.png` (or `.jpg`) of the asset source, with its optional
/// sidecar `Sprites/Loading/reel.sprite`; a "file://" address or a path with an
/// extension names the file itself. Small pictures are packed into atlas pages,
/// large ones get their own texture.
///
/// Pictures are decoded on worker threads after Preload and reach the graphics device
/// on the main thread in Poll, WaitAll or a Get that needs them, always in the order
/// they were asked for, so atlas layouts do not depend on thread timing. The workers
/// stop taking pictures while kDecodeAheadBytes of decoded ones wait for upload. A picture
/// that is missing or broken logs one error naming the file and draws as a
/// magenta-and-white checker. All calls come from the main thread.
class SpriteLibrary {
public:
    /// How many bytes of decoded pictures may wait for the main thread to upload them.
    static constexpr size_t kDecodeAheadBytes = size_t(24) << 20;

    SpriteLibrary(const AssetSource& files, const ImageCodec& codec, GraphicsDevice& device,
                  AtlasOptions atlas = {}, int workers = 2);
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// The sprite, loading it now (or finishing its preload) when needed. Never null:
    /// the placeholder stands in for pictures that cannot be loaded.
    SpriteRef Get(std::string_view path);
    /// The sprite if it is loaded already, else null; never loads.
    SpriteRef Find(std::string_view path) const;
    /// As Get, but null instead of the placeholder, and no error logged, when the
    /// asset source has no picture for the path: for pictures that may be absent.
    SpriteRef TryGet(std::string_view path);
    /// Whether the asset source has a picture for the path; never loads or logs.
    bool HasPicture(std::string_view path) const;
    /// Starts decoding the pictures not yet loaded or on their way. `wantedBy` (a scene's
    /// file, say) is named in the error of a picture that turns out missing or broken.
    void Preload(std::span<const std::string> paths, std::string_view wantedBy = {});
    /// Uploads the preloads that are done, in order, stopping at the first still
    /// decoding. Returns how many were uploaded.
    int Poll();
    /// Waits for every preload and uploads them all.
    void WaitAll();
    /// How many preloads are not uploaded yet.
    size_t PendingCount() const { return _pending.size(); }

    /// A sprite from pixels made at run time, on its own texture. With a name it can be
    /// found by Get and Unload, and replaces an earlier sprite of that name.
    SpriteRef CreateSprite(const Image& image, Vec2 pivot = Vec2(0.5f), float pixelsPerUnit = 100,
                           std::string name = {}, Vec4 border = Vec4(0));
    /// Forgets the sprite; its texture space is freed once no one holds it.
    void Unload(std::string_view path);
    /// Frees every sprite held by nobody but the library. Returns how many.
    int ReleaseUnused();

    bool IsPlaceholder(const SpriteRef& sprite) const;
    size_t LoadedCount() const { return _entries.size(); }
    const TextureAtlas& Atlas() const { return _atlas; }

private:
    struct Decoded;
    struct Job;
    struct Entry {
        SpriteRef sprite;
        int page = -1;             // atlas page, or -1
        AtlasCell cell;            // its place on the page
        TextureId ownTexture = 0;  // a texture of its own, or 0
    };

    std::shared_ptr<Job> Enqueue(const std::string& path, std::string_view wantedBy);
    void WorkerLoop();
    /// Waits for the job, then uploads it and every job queued before it.
    void FinishThrough(const Job* job);
    void Install(Decoded& decoded);
    Entry MakeEntry(const std::string& name, const Image& image, const SpriteMeta& meta);
    Entry PlaceholderEntry(const std::string& name);
    void Free(Entry& entry);
    void Retire(Entry entry);

    const AssetSource& _files;
    const ImageCodec& _codec;
    GraphicsDevice& _device;
    TextureAtlas _atlas;
    TextureId _placeholderTexture = 0;
    std::unordered_map<std::string, Entry> _entries;
    std::vector<Entry> _retired;  // unloaded but still held elsewhere

    // Decoding. `_queue` and the jobs' `done` are guarded by `_mutex`.
    int _workerCount;
    std::vector<std::thread> _workers;
    std::mutex _mutex;
    std::condition_variable _wake, _finished;
    std::deque<std::shared_ptr<Job>> _queue;    // not yet taken by a worker
    std::deque<std::shared_ptr<Job>> _pending;  // not yet uploaded, in request order
    std::unordered_map<std::string, std::shared_ptr<Job>> _pendingByPath;
    size_t _decodedBytes = 0;  // of the jobs done but not yet uploaded
    bool _stopping = false;
};

}  // namespace nk
