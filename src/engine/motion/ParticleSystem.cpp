/*
 * Emits particles, moves them and draws each as a quad. OnUpdate gives the frame's time to Step,
 * which ages and moves the living particles, then works out how many are due from the rate and the
 * bursts and has Emit create them. Simulate drives the same Step in small slices to run the effect
 * ahead. Stopping only ends emission: particles already born keep moving until their life runs
 * out. Positions are kept in the space chosen by the space field, and ToWorld converts them for
 * drawing and bounds.
 */
#include "engine/motion/ParticleSystem.h"

#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <cmath>

namespace nk {
namespace {

constexpr double kSimulateStep = 1.0 / 30;  // seconds
constexpr float kDegreesToRadians = 3.14159265358979f / 180.f;

Color MixColor(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Turns from the x axis towards the y axis: (1, 0) by 90 degrees becomes (0, 1).
Vec2 Rotate(Vec2 v, float degrees) {
    float radians = degrees * kDegreesToRadians;
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void ParticleBurst::Describe(Schema<ParticleBurst>& schema) {
    schema.Field("time", &ParticleBurst::time).Field("count", &ParticleBurst::count);
}

void ParticleSystem::Describe(Schema<ParticleSystem>& schema) {
    schema.Field("rate", &ParticleSystem::rate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("realTime", &ParticleSystem::realTime)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColorAlt", &ParticleSystem::startColorAlt)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeSize", &ParticleSystem::shapeSize)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .Field("colorOverLife", &ParticleSystem::colorOverLife)
        .Field("space", &ParticleSystem::space)
        .Field("sprite", &ParticleSystem::sprite)
        .Field("material", &ParticleSystem::material)
        .Field("blend", &ParticleSystem::blend)
        .Field("tint", &ParticleSystem::tint)
        .Field("overlay", &ParticleSystem::overlay);
    schema.Handler("Play", &ParticleSystem::Play)
        .Handler("Stop", &ParticleSystem::Stop)
        .Handler("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::OnCreate() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnUpdate() {
    const Time& time = GetWorld().GetTime();
    // Step ignores a time of 0, so particles on scaled time stand still whenever deltaTime is 0,
    // while those on real time go on.
    Step(realTime ? time.realDeltaTime : time.deltaTime);
}

// Also restarts an emitter that is already playing: its clock returns to 0, so early bursts fire
// again, and the unfinished fraction of a particle is dropped. Living particles stay.
void ParticleSystem::Play() {
    _playing = true;
    _cycleTime = 0;
    _pending = 0;
}

Material ParticleSystem::FallbackMaterial() const {
    Material fallback;
    fallback.shader = blend == ParticleBlend::Additive ? ShaderKind::Additive : ShaderKind::Sprite;
    fallback.blend = blend == ParticleBlend::Additive ? BlendMode::Additive : BlendMode::Alpha;
    return fallback;
}

// Gives the caller a material it can change without altering one shared with others. The first
// call replaces the current material, or the fallback if there is none, with a copy; later calls
// return the material in place. Once a material is set, the blend field no longer decides the
// look, as the fallback is not used.
Material& ParticleSystem::GetMaterialCopy() {
    if (!_ownsMaterial || !material) {
        material = std::make_shared<Material>(material ? *material : FallbackMaterial());
        _ownsMaterial = true;
    }
    return *material;
}

void ParticleSystem::Stop() {
    _playing = false;
}

void ParticleSystem::Clear() {
    _particles.clear();
}

void ParticleSystem::Simulate(double seconds) {
    if (seconds <= 0)
        return;
    // Particles born earlier than their longest life before the end are gone by then,
    // so only the emitter's clock needs that part of the time.
    double horizon = double(std::max(lifetime.x, lifetime.y)) + kSimulateStep;
    if (seconds > horizon) {
        double skipped = seconds - horizon;
        // The skipped and stepped time together exceed the longest life, so particles alive now
        // would be gone by the end too.
        _particles.clear();
        _pending = 0;
        if (_playing) {
            if (loop && duration > 0) {
                // Keeps the place in the cycle: from clock 0 with a duration of 5, skipping 7.97 s
                // leaves the clock at 2.97.
                _cycleTime = std::fmod(_cycleTime + skipped, double(duration));
            } else if (_cycleTime + skipped >= duration) {
                _playing = false;
            } else {
                _cycleTime += skipped;
            }
        }
        seconds = horizon;
    }
    // Newborn particles start at age 0 at the end of a step, so one long step would release them
    // all together. Slices spread the births; the last takes the remainder, as 0.05 s runs as
    // 0.033 and 0.017.
    while (seconds > 0) {
        double step = std::min(seconds, kSimulateStep);
        Step(step);
        seconds -= step;
    }
}

void ParticleSystem::Step(double seconds) {
    if (seconds <= 0)
        return;
    float dt = float(seconds);
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap and i stays put, so the moved one is still handled
            // in this pass. This makes removal cheap but does not keep the particles, or their
            // drawing, in order of birth.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity already affects this step's movement.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_playing)
        return;

    double from = _cycleTime;
    double to = from + seconds;
    // The lower bound keeps the fmod below from dividing by zero when duration is 0.
    double cycle = std::max(double(duration), 1e-6);
    // Whole particles are emitted and the fraction is carried over: a rate of 6 over 0.25 s gives
    // 1.5, so one is due now and 0.5 waits; the next such step reaches 2 and emits two.
    _pending += double(rate) * seconds;
    int due = int(std::floor(_pending));
    _pending -= due;
    auto burstsIn = [&](double start, double end) {
        for (const ParticleBurst& burst : bursts) {
            // The start counts and the end does not, so a burst on the border of two steps fires
            // in the second alone. A burst timed exactly at the end of the cycle lies outside it.
            if (burst.time >= start && burst.time < end)
                due += burst.count;
        }
    };
    if (to < cycle) {
        burstsIn(from, to);
        _cycleTime = to;
    } else {
        // Finishes this cycle before starting the next. With a duration of 2, a step of 0.3 from
        // 1.9 covers bursts from 1.9 to 2, then from 0 to 0.2, and leaves the clock at 0.2.
        burstsIn(from, cycle);
        if (loop) {
            double wrapped = std::fmod(to - cycle, cycle);
            burstsIn(0, wrapped);
            _cycleTime = wrapped;
        } else {
            _playing = false;
            _cycleTime = cycle;
        }
    }
    // Runs even when the emitter has just stopped above, so what fell due in its last step still
    // appears.
    Emit(due);
}

void ParticleSystem::Emit(int count) {
    // Never negative, even if maxParticles was lowered below the number alive. Particles that find
    // no room are dropped, not postponed, as Step has already taken them off its count.
    int room = std::max(0, maxParticles - int(_particles.size()));
    count = std::min(count, room);
    if (count <= 0)
        return;
    Random& random = GetWorld().GetRandom();
    bool world = space == ParticleSpace::World;
    const Object& object = GetObject();
    for (int i = 0; i < count; ++i) {
        Vec2 offset{0};
        if (shape == EmitterShape::Circle) {
            float angle = random.Range(0.f, 360.f);
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, and the inner half-radius disc holds a quarter of the area. Without it they
            // would crowd the centre.
            float radius = shapeSize.x * std::sqrt(random.Range(0.f, 1.f));
            offset = Rotate(Vec2(radius, 0), angle);
        } else if (shape == EmitterShape::Box) {
            offset = {random.Range(-0.5f, 0.5f) * shapeSize.x, random.Range(-0.5f, 0.5f) * shapeSize.y};
        }
        // The spread is the full angle: direction 90 with spread 30 gives headings from 75 to 105.
        float heading = direction + random.Range(-0.5f, 0.5f) * spread;
        Vec2 velocity = Rotate(Vec2(random.Range(startSpeed.x, startSpeed.y), 0), heading);
        Particle p;
        // In world space the object's placement is applied once, at birth, so particles stay
        // behind when it moves. Otherwise they are stored relative to the object and follow it
        // through ToWorld.
        p.position = world ? object.LocalToWorld(offset) : offset;
        p.velocity = world ? Rotate(velocity, object.WorldRotation()) : velocity;
        // The minimum keeps the division of age by life in Draw from dividing by zero.
        p.life = std::max(1e-3f, random.Range(lifetime.x, lifetime.y));
        p.size = random.Range(startSize.x, startSize.y);
        p.color = MixColor(startColor, startColorAlt, random.Range(0.f, 1.f));
        _particles.push_back(p);
    }
}

Vec2 ParticleSystem::ToWorld(Vec2 position) const {
    return space == ParticleSpace::World ? position : GetObject().LocalToWorld(position);
}

void ParticleSystem::Draw(DrawBuilder& builder, const RenderView& view) {
    if (_particles.empty())
        return;
    const Material fallback = material ? Material{} : FallbackMaterial();
    const Material& look = material ? *material : fallback;
    builder.SetState(sprite ? sprite->texture : 0, &look);
    Vec2 uvMin = sprite ? sprite->uvMin : Vec2(0);
    Vec2 uvMax = sprite ? sprite->uvMax : Vec2(1);
    Vec2 aspect{1};
    if (sprite && sprite->size.x > 0 && sprite->size.y > 0) {
        float larger = std::max(sprite->size.x, sprite->size.y);
        // Scales the longer side to 1, so a particle's size is the length of its longer side: a 64
        // by 32 sprite gives (1, 0.5), and at size 10 a quad of 10 by 5.
        aspect = sprite->size / larger;
    }
    Mat3 toPixels = view.worldToPixels;
    if (overlay) {
        // Pixels up from the lower-left corner, to the framebuffer's rows from the top.
        toPixels = Mat3(1);
        // Matrices are indexed by column, then row, so these two entries make y become height - y:
        // at height 720, y 100 lands on row 620.
        toPixels[1][1] = -1;
        toPixels[2][1] = float(view.height);
    }
    for (const Particle& p : _particles) {
        // Stays below 1, since Step removes a particle once its age reaches its life.
        float t = p.age / p.life;
        float size = p.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * t);
        Vec2 half = aspect * (size / 2);
        Vec2 center = ToWorld(p.position);
        // Starts at the corner with the smallest x and largest y and goes round; the uv entries
        // below must keep the same order or the sprite is flipped or twisted.
        Vec2 corners[4] = {{center.x - half.x, center.y + half.y},
                           {center.x + half.x, center.y + half.y},
                           {center.x + half.x, center.y - half.y},
                           {center.x - half.x, center.y - half.y}};
        Quad quad;
        for (int i = 0; i < 4; ++i)
            quad.corners[i] = Vec2(toPixels * Vec3(corners[i], 1));
        quad.uv[0] = {uvMin.x, uvMin.y};
        quad.uv[1] = {uvMax.x, uvMin.y};
        quad.uv[2] = {uvMax.x, uvMax.y};
        quad.uv[3] = {uvMin.x, uvMax.y};
        quad.color = p.color * MixColor(Color::White(), colorOverLife, t) * tint * look.tintColor;
        quad.fill = look.fill;
        builder.AddQuad(quad);
    }
}

Rect ParticleSystem::WorldBounds() const {
    Vec2 origin = Vec2(GetObject().WorldPosition());
    if (_particles.empty())
        return {origin.x, origin.y, 0, 0};
    // Starts inside out, so the first particle sets both corners.
    Vec2 low{1e30f}, high{-1e30f};
    for (const Particle& p : _particles) {
        Vec2 at = ToWorld(p.position);
        // Uses the larger of the start and end scales, so the box covers a particle at any age:
        // size 10 with scales 1 and 2 reaches 10 each way.
        float reach = p.size * std::max(sizeOverLife.x, sizeOverLife.y) / 2;
        low = glm::min(low, at - Vec2(reach));
        high = glm::max(high, at + Vec2(reach));
    }
    return Rect::FromMinMax(low, high);
}

}  // namespace nk
