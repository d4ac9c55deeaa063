/*
 * Enters the UI effect components into the engine's Registry, pairing each class with a string
 * equal to its class name. A second template argument gives the base class of a derived component,
 * and a base that has its own entry here is added before the classes that name it. The function
 * keeps no state of its own, so its whole effect is what it leaves in the Registry.
 */
#include "ui/effects/RegisterUiEffects.h"

#include "ui/camera/CameraScaller.h"
#include "ui/counters/Counters.h"
#include "ui/counters/Presenters.h"
#include "ui/counters/ProgressBar.h"
#include "ui/effects/AnimationComponents.h"
#include "ui/effects/AnimationManager.h"
#include "ui/effects/ImageMover.h"
#include "ui/effects/MaterialManager.h"
#include "ui/effects/SpriteSorting.h"
#include "ui/icons/IconManager.h"

#include "engine/scene/Registry.h"

namespace nk {

void RegisterUiEffects() {
    Registry::Add<IconManager>("IconManager");
    Registry::Add<MaterialManager>("MaterialManager");
    Registry::Add<AnimationManager>("AnimationManager");
    Registry::Add<ImageMover>("ImageMover");

    Registry::Add<BrawlAnim>("BrawlAnim");
    Registry::Add<AnimatedObject>("AnimatedObject");
    Registry::Add<AnimateAndSoundOnClick>("AnimateAndSoundOnClick");
    Registry::Add<AnimEndEvent>("AnimEndEvent");
    Registry::Add<AnimParticleEvent>("AnimParticleEvent");
    Registry::Add<AnimateParticlesWithoutTimeScale>("AnimateParticlesWithoutTimeScale");
    Registry::Add<TapVisualizer>("TapVisualizer");
    Registry::Add<RainAnimatorBehaviour>("RainAnimatorBehaviour");
    Registry::Add<IncrementRenderQueue>("IncrementRenderQueue");

    // The registered name is a separate string, so renaming a class does not change it. Spellings
    // such as "CameraScaller" and "ParalaxMaster" have to stay the same wherever these names are
    // looked up.
    Registry::Add<CameraScaller>("CameraScaller");
    Registry::Add<ScaleFactorController>("ScaleFactorController");
    Registry::Add<CameraShaker>("CameraShaker");
    Registry::Add<CanvasOverrideProhibiter>("CanvasOverrideProhibiter");
    Registry::Add<Mover>("Mover");
    Registry::Add<Pinchzoom>("Pinchzoom");
    Registry::Add<Rotator>("Rotator");
    Registry::Add<ParalaxMaster>("ParalaxMaster");
    Registry::Add<ParalaxAnimation>("ParalaxAnimation");
    Registry::Add<ParalaxController>("ParalaxController");

    Registry::Add<BaseCounter>("BaseCounter");
    // ClockCounter and HourglassCounter name BaseCounter as their base, while FillCounter and the
    // counters after it are registered without one.
    Registry::Add<ClockCounter, BaseCounter>("ClockCounter");
    Registry::Add<HourglassCounter, BaseCounter>("HourglassCounter");
    Registry::Add<FillCounter>("FillCounter");
    Registry::Add<CutoutCounter>("CutoutCounter");
    Registry::Add<RotatingCounter>("RotatingCounter");
    Registry::Add<SpriteCounter>("SpriteCounter");

    Registry::Add<ValuePresenter>("ValuePresenter");
    Registry::Add<NumberPresenter, ValuePresenter>("NumberPresenter");
    Registry::Add<AlphaPresenter, ValuePresenter>("AlphaPresenter");
    Registry::Add<ClockPresenter, ValuePresenter>("ClockPresenter");
    Registry::Add<PopIcon>("PopIcon");
    Registry::Add<DotController>("DotController");
    Registry::Add<TransformLayout>("TransformLayout");
    Registry::Add<MouseEventToTarget>("MouseEventToTarget");
    Registry::Add<ProgressBarController>("ProgressBarController");

    Registry::Add<ProgressBarPoint>("ProgressBarPoint");
    // ProgressBarIcon is entered as a kind of ProgressBarPoint, whose own entry comes just before.
    Registry::Add<ProgressBarIcon, ProgressBarPoint>("ProgressBarIcon");
    Registry::Add<ProgressBar>("ProgressBar");
    Registry::Add<ProgressBarIncome>("ProgressBarIncome");

    Registry::Add<SortingOrder>("SortingOrder");
    Registry::Add<SortingInheriter>("SortingInheriter");
    Registry::Add<SlotSortingList>("SlotSortingList");
    // SlotSortingOrder also depends on UpgradeLinkState, which has no entry here: it is an
    // abstract interface, not a component.
    Registry::Add<SlotSortingOrder>("SlotSortingOrder");
    Registry::Add<ImageSwapper>("ImageSwapper");
    Registry::Add<GameObjectChanger>("GameObjectChanger");
}

}  // namespace nk
