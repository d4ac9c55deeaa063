/*
 * Turns a press on a picker button into a level start. The pressed button's name gives the index,
 * Choose stores the timeline, and PlayLevel writes the level into TMInitManager's statics before
 * it moves the menu machine on. LevelIdFor serves both the start and the switching-off of buttons,
 * so a button is enabled for the same id it would launch.
 */
#include "ui/maps/Selector.h"

#include "engine/scene/Object.h"
#include "engine/widgets/Selectable.h"
#include "framework/scenes/BaseSceneManager.h"
#include "framework/sheets/BalanceSheet.h"
#include "framework/startup/TMInitManager.h"
#include "framework/startup/TMStatics.h"
#include "framework/utils/Utils.h"

namespace nk {

void Selector::Describe(Schema<Selector>& schema) {
    schema.Handler("OnIntroClick", &Selector::OnIntroClick)
        .Handler("OnGameplayClick", &Selector::OnGameplayClick)
        .Handler("OnOutroClick", &Selector::OnOutroClick)
        .Handler("PlayLevel", &Selector::PlayLevel);
}

// For "01_louisiana_studio" and i = 2 this gives "1_3". A scene name shorter than two characters
// leaves the chapter empty, giving "_3".
std::string Selector::LevelIdFor(const std::string& scene, int i) {
    std::string chapter = scene.size() > 1 ? scene.substr(1, 1) : std::string();
    return chapter + "_" + std::to_string(i + 1);
}

void Selector::OnMenuStart() {
    BaseMenu::OnMenuStart();
    DisableMissingLevels();
    Show(0.25f);
}

void Selector::DisableMissingLevels() {
    BalanceSheet* balance = BalanceSheet::Instance();
    if (!balance)
        return;
    for (Button* button : GetObject().GetComponentsInChildren<Button>(true)) {
        const std::string id = LevelIdFor(TMStatics::scene, Utils::ToInt(button->GetObject().Name()));
        button->SetInteractable(balance->levelInfoData.count(id) > 0);
    }
}

void Selector::OnIntroClick(Object* button) {
    Choose(TimelineType::Intro, button);
}

void Selector::OnGameplayClick(Object* button) {
    Choose(TimelineType::Gameplay, button);
}

void Selector::OnOutroClick(Object* button) {
    Choose(TimelineType::Outro, button);
}

// PlayLevel doesn't touch the timeline, so it is stored first; a null button counts as index 0.
void Selector::Choose(TimelineType timeline, Object* button) {
    TMInitManager::choosenTimeline = timeline;
    PlayLevel(button ? Utils::ToInt(button->Name()) : 0);
}

void Selector::PlayLevel(int i) {
    // Recorded before the event, because SendMenuEvent can start the next screen before it
    // returns.
    TMInitManager::codeRev = 2;
    TMInitManager::currentScene = TMStatics::scene;
    TMInitManager::currentLevel = LevelIdFor(TMStatics::scene, i);
    SendMenuEvent("OnComplete");
    if (BaseSceneManager* scenes = BaseSceneManager::InstanceIfAny())
        scenes->UnloadLevel(kSceneName);
}

}  // namespace nk
