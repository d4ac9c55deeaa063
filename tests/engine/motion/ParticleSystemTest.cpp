/*
 * Drives ParticleSystem by hand and checks how it emits, cycles, stops and draws. Make builds a
 * configured emitter, a test then overrides some fields, calls Simulate with a span of seconds and
 * reads ParticleCount, Particles or IsPlaying. The drawing tests pass the same system to Draw and
 * compare the vertices in a DrawList with the live particles. Overrides come after activation, so
 * the system has to read those fields while it simulates.
 */
#include "engine/motion/ParticleSystem.h"

#include "MotionFixtures.h"

namespace nk::motion_test {
namespace {

class ParticleSystemTest : public MotionTest {
protected:
    // The object is inactive while the fields are set, so activation finds the whole setup. At 50
    // particles a second and a shortest life of 0.5 s, a running system keeps at least about 25
    // alive, so tests can demand more than 10.
    ParticleSystem& Make(World& in) {
        Object& object = in.CreateObject("Sparks");
        object.SetActive(false);
        auto* particles = object.AddComponent<ParticleSystem>();
        particles->rate = 50;
        particles->lifetime = {0.5f, 1.5f};
        particles->startSpeed = {1, 3};
        particles->shape = EmitterShape::Circle;
        particles->gravity = {0, -9.8f};
        object.SetActive(true);
        return *particles;
    }
};

TEST_F(ParticleSystemTest, TheCountNeverPassesTheMaximum) {
    ParticleSystem& particles = Make(world);
    particles.maxParticles = 20;
    particles.rate = 1000;
    particles.bursts = {{0, 500}};
    for (int i = 0; i < 10; ++i) {
        particles.Simulate(0.2);
        EXPECT_LE(particles.ParticleCount(), 20u);
    }
    // Ten steps cover 2 s, longer than the longest life, so early particles have been replaced by
    // now. Without this line an emitter that made nothing would pass.
    EXPECT_EQ(particles.ParticleCount(), 20u);
}

TEST_F(ParticleSystemTest, SimulateIsTheSameForTheSameSeed) {
    // Random numbers come from the world, so each system gets its own. a and b match only if the
    // fixture's world draws the same sequence as one made with 7.
    World twin{7};
    World other{8};
    ParticleSystem& a = Make(world);
    ParticleSystem& b = Make(twin);
    ParticleSystem& c = Make(other);
    for (ParticleSystem* p : {&a, &b, &c})
        p->Simulate(1.3);
    // Rules out a match between two empty systems and keeps the indexing below in range.
    ASSERT_GT(a.ParticleCount(), 10u);
    ASSERT_EQ(a.ParticleCount(), b.ParticleCount());
    for (size_t i = 0; i < a.ParticleCount(); ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].age, b.Particles()[i].age);
    }
    EXPECT_NE(a.Particles()[0].position, c.Particles()[0].position);
}

TEST_F(ParticleSystemTest, AVeryLongSimulationEndsWithLiveParticles) {
    ParticleSystem& particles = Make(world);
    // At 50 a second this span would emit 5e10 particles, so the call can return in reasonable
    // time only if it does not work through them one by one.
    particles.Simulate(1e9);
    EXPECT_TRUE(particles.IsPlaying());
    EXPECT_GT(particles.ParticleCount(), 10u);
    EXPECT_LE(particles.ParticleCount(), size_t(particles.maxParticles));
}

TEST_F(ParticleSystemTest, BurstsAndCyclesFollowDuration) {
    struct Case {
        bool loop;
        double seconds;
        size_t bursts;  // how many bursts of 7 have fired
        bool playing;
    };
    // The burst fires at time 0 of a 1 s cycle: 2.5 s of looping passes 0, 1 and 2, giving 3
    // bursts and 21 particles. Without looping, 1.5 s ends play after one burst, whose 7 particles
    // live on.
    const Case cases[] = {
        {false, 0.05, 1, true}, {false, 1.5, 1, false}, {true, 1.5, 2, true}, {true, 2.5, 3, true}};
    for (const Case& c : cases) {
        ParticleSystem& particles = Make(world);
        particles.rate = 0;
        particles.lifetime = {10, 10};
        particles.duration = 1;
        particles.loop = c.loop;
        particles.bursts = {{0, 7}};
        particles.Simulate(c.seconds);
        EXPECT_EQ(particles.ParticleCount(), 7 * c.bursts) << c.loop << " " << c.seconds;
        EXPECT_EQ(particles.IsPlaying(), c.playing) << c.loop << " " << c.seconds;
    }
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesParticles) {
    ParticleSystem& particles = Make(world);
    // Lives outlast the 1 s simulated here, so no death can hide a new particle. A system still
    // emitting after Stop would add about 25.
    particles.lifetime = {10, 10};
    particles.Simulate(0.5);
    size_t alive = particles.ParticleCount();
    particles.Stop();
    particles.Simulate(0.5);
    EXPECT_EQ(particles.ParticleCount(), alive);
    particles.Clear();
    EXPECT_EQ(particles.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, DrawsOneTintedQuadPerParticleInOneCommand) {
    ParticleSystem& particles = Make(world);
    particles.blend = ParticleBlend::Additive;
    particles.tint = {1, 0.5f, 1, 1};
    particles.Simulate(0.4);
    DrawList list;
    DrawBuilder builder(list);
    particles.Draw(builder, RenderView{});
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].blend, BlendMode::Additive);
    EXPECT_EQ(list.vertices.size(), particles.ParticleCount() * 4);
    // Vertex 0 belongs to particle 0. Both sides are compared packed, the rounded form that the
    // vertex holds.
    EXPECT_EQ(list.vertices[0].color, (particles.Particles()[0].color * particles.tint).Packed());
}

TEST_F(ParticleSystemTest, APrivateMaterialsTintColourFadesOnlyThatSystem) {
    auto shared = std::make_shared<Material>();
    shared->blend = BlendMode::Additive;
    shared->tintColor = {1, 1, 0.5f, 1};
    ParticleSystem& mine = Make(world);
    ParticleSystem& other = Make(world);
    mine.material = shared;
    other.material = shared;
    mine.Simulate(0.4);
    other.Simulate(0.4);

    // The first call puts a private copy into `material`. Writing through the shared pointer
    // instead would change what `other` draws too.
    mine.GetMaterialCopy().tintColor = Color::White().WithAlpha(0.25f);
    EXPECT_EQ(&mine.GetMaterialCopy(), mine.material.get());  // made once
    EXPECT_NE(mine.material, shared);
    EXPECT_EQ(mine.material->blend, BlendMode::Additive);
    EXPECT_EQ(shared->tintColor.a, 1);
    for (ParticleSystem* system : {&mine, &other}) {
        DrawList list;
        DrawBuilder builder(list);
        system->Draw(builder, RenderView{});
        ASSERT_FALSE(list.vertices.empty());
        EXPECT_EQ(list.vertices[0].color,
                  (system->Particles()[0].color * system->material->tintColor).Packed());
    }

    // Without a material, the copy takes the look `blend` asks for.
    ParticleSystem& plain = Make(world);
    plain.blend = ParticleBlend::Additive;
    EXPECT_EQ(plain.GetMaterialCopy().shader, ShaderKind::Additive);
    EXPECT_EQ(plain.GetMaterialCopy().blend, BlendMode::Additive);
}

TEST_F(ParticleSystemTest, AnOverlaySystemDrawsInTheScreensPixelsFromTheLowerLeft) {
    ParticleSystem& particles = Make(world);
    EXPECT_FALSE(particles.IsScreenSpace());
    particles.overlay = true;
    // With no speed, no gravity and a point shape, the particle stays on its object, whose
    // position the quad's centre can then be checked against.
    particles.startSpeed = {0, 0};
    particles.gravity = {0, 0};
    particles.shape = EmitterShape::Point;
    particles.startSize = {10, 10};
    particles.GetObject().SetLocalPosition(Vec2(100, 50));
    particles.Simulate(0.1);
    ASSERT_GT(particles.ParticleCount(), 0u);
    EXPECT_TRUE(particles.IsScreenSpace());
    DrawList list;
    DrawBuilder builder(list);
    RenderView view;
    view.width = 640;
    view.height = 400;
    particles.Draw(builder, view);
    ASSERT_GE(list.vertices.size(), 4u);
    Vec2 low{1e9f}, high{-1e9f};
    for (size_t i = 0; i < 4; ++i) {
        Vec2 at{list.vertices[i].x, list.vertices[i].y};
        low = glm::min(low, at);
        high = glm::max(high, at);
    }
    EXPECT_NEAR((low.x + high.x) / 2, 100, 0.01);
    // The object's y counts up from the bottom edge, the vertex's y down from the top: 400 - 50 =
    // 350.
    EXPECT_NEAR((low.y + high.y) / 2, 350, 0.01);
    EXPECT_NEAR(high.x - low.x, 10, 0.01);
}

}  // namespace
}  // namespace nk::motion_test
