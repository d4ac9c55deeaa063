#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

#include <memory>
#include <string>

namespace nk {

class Animator;
class SceneLoad;

/// The first scene's loader: it keeps the loading animation going and replaces the
/// first scene by the start-up scene as soon as that has loaded in the background.
class AndroidScenePreloader : public Component {
public:
    static constexpr double kFrameRate = 30;
    static constexpr const char* kAnimatorState = "loadscreen";

    /// The scene that replaces the first one.
    std::string levelName = "Init";
    /// The loading animation; may be left empty.
    Ref<Animator> dog;

    /// Starts loading levelName again. A load that can't start is logged by the engine.
    void StartLoading();

    static void Describe(Schema<AndroidScenePreloader>& schema);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine Load();

    std::shared_ptr<SceneLoad> _async;
};

}  // namespace nk
