#pragma once

#include "engine/input/InputSystem.h"
#include "engine/scene/SceneFile.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "game/ui/MenuFixture.h"
#include "ui/menus/dialogs/ConfirmationMenu.h"

#include <map>
#include <string>
#include <vector>

namespace nk::testing {

/// A screen that writes down the answers it gets.
class AskingMenu : public RecordingMenu {
public:
    void OnYesButton() override {
        TMBaseMenu::OnYesButton();
        journal.push_back("yes " + GetObject().Name());
    }
    void OnNoButton() override {
        TMBaseMenu::OnNoButton();
        journal.push_back("no " + GetObject().Name());
    }
};

/// The menu fixture with keys.
class DialogsFixture : public InputMenuFixture {
protected:
    DialogsFixture() { Registry::Add<AskingMenu, RecordingMenu>("AskingMenu"); }

    /// The confirmation window in a scene "Dialogs" of its own, listed by the manager,
    /// with a title, a question and a blocker that starts switched off.
    ConfirmationMenu& AddConfirmation() {
        Load("Dialogs", R"(<scene>
  <object name="Dialogs">
    <MenuSceneLinker menus="#confirm"/>
    <object name="ConfirmationMenu" id="confirm">
      <RectTransform/>
      <CanvasGroup/>
      <ConfirmationMenu title="#title" question="#question" _mouseInputBlocker="#blocker"/>
      <object name="Title" id="title"><RectTransform/><Text/></object>
      <object name="Question" id="question"><RectTransform/><Text/></object>
      <object name="Blocker" id="blocker" active="false"><RectTransform/></object>
    </object>
  </object>
</scene>)");
        manager->dictionary.push_back({ConfirmationMenu::kStateName, "Dialogs"});
        Object* object = world.FindByPath("Dialogs/ConfirmationMenu");
        blocker = object->FindChild("Blocker");
        return *object->GetComponent<ConfirmationMenu>();
    }

    Object* blocker = nullptr;
};

}  // namespace nk::testing
