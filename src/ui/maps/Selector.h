#pragma once

#include "ui/menus/BaseMenu.h"

#include <string>

namespace nk {

class Object;
enum class TimelineType;

/// The developer's level picker. A level scene started on its own comes up with this
/// screen instead of the menus: it offers each level number of that scene's chapter,
/// to be started with its Intro, its Gameplay or its Outro. Every picker button is
/// named by its level's index, counted from 0, and passes itself to its handler.
class Selector final : public BaseMenu {
public:
    static constexpr const char* kSceneName = "SelectorUI";

    /// Starts the pressed button's level with that timeline.
    void OnIntroClick(Object* button);
    void OnGameplayClick(Object* button);
    void OnOutroClick(Object* button);
    /// Starts level `i` + 1 of the remembered location's chapter: records it for the
    /// start-up code, tells the menu machine ("OnComplete") and unloads the picker.
    void PlayLevel(int i);
    /// The picker has no way back.
    void OnExitButton() override {}

    /// The level id that index `i` stands for in the location `scene`: its second
    /// character (the chapter digit of "01_louisiana_studio"), "_" and `i` + 1.
    static std::string LevelIdFor(const std::string& scene, int i);

    static void Describe(Schema<Selector>& schema);

    void OnMenuStart() override;

private:
    void Choose(TimelineType timeline, Object* button);
    /// Switches off the buttons of levels the Scene table doesn't have.
    void DisableMissingLevels();
};

}  // namespace nk
