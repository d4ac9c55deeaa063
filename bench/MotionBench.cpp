// Costs of the motion layer per frame: animators (at ordinary and absurd speeds),
// tweens and particles.

#include "engine/motion/Animator.h"
#include "engine/motion/MotionAssets.h"
#include "engine/motion/ParticleSystem.h"
#include "engine/motion/RegisterMotion.h"
#include "engine/motion/Tween.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

// Rotation falls a full turn to -360 and scale.x swells and returns within one 1.2 s loop, so the
// last pose matches the first. The event sits halfway and is passed once per loop.
constexpr const char* kSpin = R"(<clip length="1.2" loop="true">
  <track property="rotation"><key time="0" value="0"/><key time="1.2" value="-360"/></track>
  <track property="scale.x"><key time="0" value="1"/><key time="0.6" value="1.2"/><key time="1.2" value="1"/></track>
  <event time="0.6" handler="Nothing"/>
</clip>)";
constexpr const char* kGraph = R"(<animator><layer default="Spin">
  <state name="Spin" clip="spin.clip.xml"/></layer></animator>)";

// The registrations sit in a static initialiser because the library may call a benchmark function
// several times, while they must run once per process. The reader is set on each call and serves
// the two texts from memory; another path gives nullopt.
void UseSpin() {
    static bool ready = [] {
        nk::RegisterRenderClasses();
        nk::RegisterMotion();
        return true;
    }();
    (void)ready;
    nk::MotionAssets::SetReader([](std::string_view path) -> std::optional<std::string> {
        if (path == "spin.clip.xml")
            return std::string(kSpin);
        if (path == "spin.graph.xml")
            return std::string(kGraph);
        return std::nullopt;
    });
}

/// One frame of `range(0)` animators, at speed 1 or 1e11.
void BM_Animators(benchmark::State& state) {
    UseSpin();
    nk::World world;
    // The second argument is a switch, not the speed. At 1e11 one 1/60 s step covers about 1.7e9 s
    // of the clip, or some 1.4e9 loops, so a cost that grows with the loops skipped would show.
    float speed = state.range(1) ? 1e11f : 1.f;
    for (int i = 0; i < state.range(0); ++i) {
        auto* animator = world.CreateObject("Reel").AddComponent<nk::Animator>();
        animator->SetGraphPath("spin.graph.xml");
        animator->SetSpeed(speed);
    }
    for (auto _ : state)
        world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Animators)->Args({100, 0})->Args({100, 1});

/// One frame of `range(0)` running tweens.
void BM_Tweens(benchmark::State& state) {
    nk::World world;
    std::vector<nk::Object*> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(&world.CreateObject("Card"));
    // The tweens last 1e9 s, so none finishes during the measured steps and the count stays
    // constant.
    for (nk::Object* object : objects)
        nk::Tween::MoveTo(*object, {1, 1, 0}, {.duration = 1e9});
    for (auto _ : state)
        world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Tweens)->Arg(1000);

/// One frame of a full particle system.
void BM_Particles(benchmark::State& state) {
    UseSpin();
    nk::World world;
    auto* particles = world.CreateObject("Sparks").AddComponent<nk::ParticleSystem>();
    particles->maxParticles = int(state.range(0));
    particles->rate = 1e6f;
    // Half a second at 1e6 particles per second asks for 500,000, far above the cap of 1000, so
    // timing starts with the system already full.
    particles->Simulate(0.5);
    for (auto _ : state)
        world.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Particles)->Arg(1000);

}  // namespace
