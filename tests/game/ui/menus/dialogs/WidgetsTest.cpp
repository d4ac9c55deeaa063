/*
 * Checks two dialog helpers in one inline scene: a question panel with confirm, discard and cancel
 * buttons, and a button that is clicked from the keyboard. The panel is asked several questions in
 * a row, so what one question leaves behind is visible in the next. Button presses go to the
 * pointer trigger on the panel's buttons, while the keys go through stepped input events.
 */
#include "engine/widgets/ScrollArea.h"
#include "engine/widgets/Selectable.h"
#include "game/ui/menus/dialogs/DialogsFixture.h"
#include "ui/menus/dialogs/Dialogbox.h"
#include "ui/menus/dialogs/KeyToButton.h"

namespace nk::testing {
namespace {

class WidgetsTest : public DialogsFixture {
protected:
    WidgetsTest() {
        Load("Widgets", R"(<scene>
  <object name="Holder">
    <Dialogbox confirmButton="#confirm" discardButton="#discard" cancelButton="#cancel" dialogBoxObject="#panel"
               iconImage="#icon"/>
    <object name="Panel" id="panel" active="false">
      <object name="Icon" id="icon"><RectTransform/><Image/></object>
      <object name="Confirm" id="confirm"><RectTransform/><Image/><Button/></object>
      <object name="Discard" id="discard"><RectTransform/><Image/><Button/></object>
      <object name="Cancel" id="cancel"><RectTransform/><Image/><Button/></object>
    </object>
  </object>
  <object name="Keyed"><RectTransform/><Image/><Button/><KeyToButton _keysToListen="Return Space Return"/></object>
</scene>)");
        box = Dialogbox::Instance();
    }
    /// Presses the button the way the panel listens to it.
    void PressDown(const char* name) {
        // A failed assertion here leaves this helper but not the calling test, which carries on
        // with its next line.
        Object* button = world.FindByPath(std::string("Holder/Panel/") + name);
        ASSERT_TRUE(button && button->IsActive()) << name;
        // The scene text gives these buttons no PointerTrigger, so this relies on one having been
        // added by the time a question is up.
        button->GetComponent<PointerTrigger>()->OnPointerDown(PointerEvent{});
    }
    bool Shown(const char* name) const {
        Object* panel = world.FindByName("Holder")->FindChild("Panel");
        // Both the panel and the child must be active, so a button left on inside a closed panel
        // does not count as shown.
        return panel->IsActive() && panel->FindChild(name)->IsActive();
    }

    Dialogbox* box = nullptr;
    std::vector<std::string> heard;
};

TEST_F(WidgetsTest, QuestionPanelAnswersWithTheLastActionsGiven) {
    ASSERT_NE(box, nullptr);
    box->Choice(
        "First?", [&] { heard.push_back("confirm 1"); }, [&] { heard.push_back("discard 1"); }, nullptr,
        false);
    // An answer given as null hides its button: the first question passes null for cancel, the
    // second for discard.
    EXPECT_TRUE(Shown("Discard"));
    EXPECT_FALSE(Shown("Cancel"));
    EXPECT_FALSE(Shown("Icon"));
    box->Choice(
        "Second?", [&] { heard.push_back("confirm 2"); }, nullptr, [&] { heard.push_back("cancel 2"); },
        true);
    EXPECT_FALSE(Shown("Discard"));  // hidden, though it keeps its old answer
    EXPECT_TRUE(Shown("Cancel"));
    EXPECT_FALSE(Shown("Icon"));  // a hidden icon is not shown again
    PressDown("Confirm");
    // Comparing the whole list also proves that the first question's confirm action was replaced
    // and did not run as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"confirm 2"}));
    EXPECT_FALSE(world.FindByName("Holder")->FindChild("Panel")->IsActive());

    // With this flag unset, the press above closed the panel. With it set, the action runs and the
    // panel stays up.
    box->overrideClose = true;
    box->Choice(
        "Third?", [&] { heard.push_back("confirm 3"); }, nullptr, nullptr, true);
    PressDown("Confirm");
    EXPECT_TRUE(Shown("Confirm"));  // kept open for the caller
}

TEST_F(WidgetsTest, EveryListedKeyThatGoesDownClicksTheButton) {
    Button* button = world.FindByName("Keyed")->GetComponent<Button>();
    int clicks = 0;
    button->clicked.Subscribe(button, [&] { ++clicks; });
    InputEvent event;
    event.type = InputEvent::Type::KeyDown;
    event.key = Key::Return;
    Step({event});
    EXPECT_EQ(clicks, 2);  // Return is listed twice
    // No key-up was sent, so Return is still held during this step, and holding it adds no clicks.
    Step();
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(false);
    // Space is on the list, so it is the button's lost interactability that stops this click.
    Press(Key::Space);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace nk::testing
