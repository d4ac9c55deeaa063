#pragma once

namespace nk {

/// Registers the motion components (Animator, StateMachine, ParticleSystem) with the
/// Registry, and binds the animatable properties of the sprite renderer and the
/// particle system. Call after the render classes are registered, so that
/// ParticleSystem inherits the renderer's fields. Safe to call more than once.
void RegisterMotion();

}  // namespace nk
