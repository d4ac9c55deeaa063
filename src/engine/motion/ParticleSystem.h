#pragma once

#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldCodec.h"

#include <string_view>
#include <utility>
#include <vector>

namespace nk {

template <typename T>
class Schema;

enum class EmitterShape : uint8_t { Point, Circle, Box };
/// Where particles live once emitted: in the world (they stay behind when the emitter
/// moves) or in the emitter's own space (they move with it).
enum class ParticleSpace : uint8_t { World, Local };
enum class ParticleBlend : uint8_t { Alpha, Additive };

template <>
struct EnumNames<EmitterShape> {
    static constexpr std::pair<std::string_view, EmitterShape> values[] = {
        {"point", EmitterShape::Point}, {"circle", EmitterShape::Circle}, {"box", EmitterShape::Box}};
};
template <>
struct EnumNames<ParticleSpace> {
    static constexpr std::pair<std::string_view, ParticleSpace> values[] = {{"world", ParticleSpace::World},
                                                                            {"local", ParticleSpace::Local}};
};
template <>
struct EnumNames<ParticleBlend> {
    static constexpr std::pair<std::string_view, ParticleBlend> values[] = {
        {"alpha", ParticleBlend::Alpha}, {"additive", ParticleBlend::Additive}};
};

/// A number of particles emitted at once, `time` seconds into each cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;

    static void Describe(Schema<ParticleBurst>& schema);
};

/// Emits, moves and draws short-lived textured quads: sparks, dust, confetti.
/// Data fields are the public members below, e.g.
///     <ParticleSystem sprite="Sprites/fx/spark" rate="20" lifetime="0.5 1" startSpeed="1 2"
///                     shape="circle" shapeSize="0.3 0" blend="additive" tint="#ffcc66"/>
/// Ranges are "min max" and each particle draws from them with the World's random
/// source, so a run is the same for the same seed.
///
/// Each particle's colour is its start colour times its colour over life times `tint`
/// (the renderer's own colour) times the material's "_TintColor" (`Material::tintColor`);
/// its size is its start size times the size over life.
/// The emitter runs `duration` seconds per cycle, then starts again when looping or
/// stops emitting (particles alive live on).
class ParticleSystem : public Renderer {
public:
    static void Describe(Schema<ParticleSystem>& schema);

    // Emission.
    float rate = 10;  // particles per second
    std::vector<ParticleBurst> bursts;
    float duration = 5;  // seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    int maxParticles = 200;
    bool realTime = false;  // runs on real time, so it moves at time scale 0

    // Each particle at birth.
    Vec2 lifetime{1, 1};         // seconds
    Vec2 startSpeed{1, 1};       // world units per second
    Vec2 startSize{0.2f, 0.2f};  // world units, the larger side of the sprite
    Color startColor = Color::White();
    Color startColorAlt = Color::White();  // each particle takes a random mix of the two
    float direction = 90;                  // degrees, counter-clockwise from +x, in the emitter's frame
    float spread = 360;                    // degrees around `direction`
    EmitterShape shape = EmitterShape::Point;
    Vec2 shapeSize{0.5f, 0.5f};  // circle: x is the radius; box: width and height

    // Over each particle's life.
    Vec2 gravity{0, 0};                    // world units per second squared
    Vec2 sizeOverLife{1, 1};               // multiplier at birth and at death
    Color colorOverLife = Color::White();  // multiplier reached at death, from white at birth

    // Look.
    ParticleSpace space = ParticleSpace::World;
    SpriteRef sprite;      // null: plain white quads
    MaterialRef material;  // null: the plain or additive sprite shader, by `blend`
    ParticleBlend blend = ParticleBlend::Alpha;
    Color tint = Color::White();
    /// Drawn over the cameras, in the space of an overlay canvas: world units are pixels
    /// from the screen's lower-left corner, as under an overlay canvas's object, and it
    /// sorts among the canvases by its sorting layer and order (a UI sparkle).
    bool overlay = false;

    /// Starts a new cycle of emission from its beginning.
    void Play();
    /// Stops emitting; particles alive live on.
    void Stop();
    /// Removes every particle.
    void Clear();
    /// A private copy of the material (of the plain or additive look by `blend` when it
    /// has none), made on first call, so that changing it, its "_TintColor" say,
    /// changes only this system.
    Material& GetMaterialCopy();

    /// Whether it is emitting.
    bool IsPlaying() const { return _playing; }
    /// Advances emission and particles by `seconds` now, in small steps; a long time is
    /// cut to what particles can live through, so it costs at most a bounded number of steps.
    void Simulate(double seconds);
    size_t ParticleCount() const { return _particles.size(); }

    struct Particle {
        Vec2 position;  // world or local units, by `space`
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
        Color color;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

    void Draw(DrawBuilder& builder, const RenderView& view) override;
    Rect WorldBounds() const override;
    bool IsScreenSpace() const override { return overlay; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    /// One step of `seconds`: ages and moves the particles, then emits.
    void Step(double seconds);
    void Emit(int count);
    Vec2 ToWorld(Vec2 position) const;

    /// The look drawn without a material of its own.
    Material FallbackMaterial() const;

    std::vector<Particle> _particles;
    bool _ownsMaterial = false;
    bool _playing = false;
    double _cycleTime = 0;
    double _pending = 0;  // fractional particles owed by the rate
};

}  // namespace nk
