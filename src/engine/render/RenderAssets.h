#pragma once

#include "engine/render/MaterialLibrary.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scene/FieldCodec.h"

namespace nk {

/// The render libraries the engine owns for the run: sprites and materials. Scene
/// and template loading resolve `SpriteRef` and `MaterialRef` fields through the
/// current instance, which the engine sets once at start-up with SetCurrent (tests
/// use a Scope). Main thread only.
class RenderAssets {
public:
    RenderAssets(const AssetSource& files, const ImageCodec& codec, GraphicsDevice& device,
                 AtlasOptions atlas = {});
    RenderAssets(const RenderAssets&) = delete;
    RenderAssets& operator=(const RenderAssets&) = delete;
    ~RenderAssets();

    SpriteLibrary& Sprites() { return _sprites; }
    MaterialLibrary& Materials() { return _materials; }

    /// The instance fields resolve through, or null before start-up.
    static RenderAssets* Current();
    static void SetCurrent(RenderAssets* assets);

    /// Makes `assets` current for its lifetime and then restores the one before.
    class Scope {
    public:
        explicit Scope(RenderAssets& assets) : _previous(Current()) { SetCurrent(&assets); }
        ~Scope() { SetCurrent(_previous); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RenderAssets* _previous;
    };

private:
    SpriteLibrary _sprites;
    MaterialLibrary _materials;
};

/// A sprite field holds its asset path in data ("Sprites/Loading/reel"); empty text
/// means no sprite. Fails the load when no RenderAssets is current. Copies share the sprite.
template <>
struct FieldCodec<SpriteRef> {
    static void Parse(SpriteRef& field, const FieldSource& source, LoadContext& context);
    static void Copy(SpriteRef& to, const SpriteRef& from, const CopyContext&) { to = from; }
};

/// The path of a picture that is loaded only when it is first needed, for large
/// pictures that only one screen shows. Reading the field checks that the picture is
/// there (a missing one logs an error naming the file and line) but loads nothing.
struct SpritePath {
    std::string path;
};

template <>
struct FieldCodec<SpritePath> {
    static void Parse(SpritePath& field, const FieldSource& source, LoadContext& context);
    static void Copy(SpritePath& to, const SpritePath& from, const CopyContext&) { to = from; }
};

/// A material field holds its asset path ("Materials/SpriteBlinking"); empty text means
/// the default. Copies share the material, a private copy included.
template <>
struct FieldCodec<MaterialRef> {
    static void Parse(MaterialRef& field, const FieldSource& source, LoadContext& context);
    static void Copy(MaterialRef& to, const MaterialRef& from, const CopyContext&) { to = from; }
};

}  // namespace nk
