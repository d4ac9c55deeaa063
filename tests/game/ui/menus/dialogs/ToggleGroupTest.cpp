/*
 * Loads a small scene from inline text and drives its toggles by presses, by writes to the group's
 * value and by direct writes to a member. After each action it compares four things: the group's
 * value, the members' states, the pictures that show those states, and the values raised. The
 * fixture records raised values and counts state reports, and its subscriptions are made after
 * loading, so the recorders hear nothing that is raised earlier. Tests that need a known start set
 * the value and then clear the recorder.
 */
#include "game/ui/menus/dialogs/DialogsFixture.h"
#include "ui/menus/dialogs/KVToggle.h"

namespace nk::testing {
namespace {

/// Three toggles in a group whose value starts at 1, and one toggle on its own.
class ToggleGroupTest : public DialogsFixture {
protected:
    ToggleGroupTest() {
        Load("Toggles", R"(<scene>
  <object name="Group">
    <KVToggleGroup _toggles="#a #b #c" _value="1"/>
    <object name="A" id="a"><KVToggle _defaultState="true" _targetImage="#a/On"/><object name="On"><RectTransform/><Image/></object></object>
    <object name="B" id="b"><KVToggle _targetImage="#b/On"/><object name="On"><RectTransform/><Image/></object></object>
    <object name="C" id="c"><KVToggle _targetImage="#c/On"/><object name="On"><RectTransform/><Image/></object></object>
  </object>
  <object name="Alone"><KVToggle _defaultState="true"/></object>
</scene>)");
        group = world.FindByName("Group")->GetComponent<KVToggleGroup>();
        for (const char* name : {"A", "B", "C"})
            toggles.push_back(world.FindByPath(std::string("Group/") + name)->GetComponent<KVToggle>());
        group->OnValueChanged.Subscribe(group, [this](int value) { values.push_back(value); });
        for (KVToggle* toggle : toggles)
            toggle->OnStateChange.Subscribe(toggle, [this](KVToggle&, bool) { ++stateReports; });
    }
    // States in the order A, B, C, so index 0 matches group value 0.
    std::vector<bool> States() const {
        std::vector<bool> states;
        for (KVToggle* toggle : toggles)
            states.push_back(toggle->IsOn());
        return states;
    }
    // Reads the image on each toggle's "On" child in the same order as States(), which lets the
    // two vectors be compared directly.
    std::vector<bool> Pictures() const {
        std::vector<bool> shown;
        for (KVToggle* toggle : toggles)
            shown.push_back(toggle->GetObject().FindChild("On")->GetComponent<UiImage>()->IsEnabled());
        return shown;
    }
    // Calls the pointer handler directly with a default event, so no pointer position or hit test
    // is involved.
    void Press(KVToggle& toggle) { toggle.OnPointerDown(PointerEvent{}); }

    KVToggleGroup* group = nullptr;
    std::vector<KVToggle*> toggles;
    std::vector<int> values;
    int stateReports = 0;
};

TEST_F(ToggleGroupTest, GroupStartsFromItsValueAndRaisesNothing) {
    EXPECT_EQ(group->Value(), 1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));  // A's own default is overruled
    EXPECT_EQ(Pictures(), States());
    EXPECT_TRUE(values.empty());
}

TEST_F(ToggleGroupTest, ChangedMemberBecomesTheValueAndTheOthersGoOff) {
    struct Case {
        const char* name;
        std::function<void()> act;
        int value;
        std::vector<bool> states;
        std::vector<int> raised;
    };
    std::vector<Case> cases = {
        {"press an off member", [&] { Press(*toggles[2]); }, 2, {false, false, true}, {2}},
        {"press the member that is on", [&] { Press(*toggles[1]); }, 1, {false, true, false}, {}},
        {"set the value", [&] { group->SetValue(0); }, 0, {true, false, false}, {0}},
        {"set the value it has", [&] { group->SetValue(1); }, 1, {false, true, false}, {1}},
        // A write from outside names the value whatever it wrote: the written member
        // keeps what it was given.
        {"switch an off member off from outside",
         [&] { toggles[0]->SetIsOn(false); },
         0,
         {false, false, false},
         {0}},
        {"switch a member on from outside", [&] { toggles[2]->SetIsOn(true); }, 2, {false, false, true}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts B on before each case. This write raises 1 even when the value is already 1, so the
        // recorder has to be cleared after it, or each list would begin with an extra 1.
        group->SetValue(1);
        values.clear();
        c.act();
        EXPECT_EQ(group->Value(), c.value);
        // For the write of false to A, the start {false, true, false} becomes {false, false,
        // false}: B goes off because the value moved to 0, and A stays off, so a group can have no
        // member on.
        EXPECT_EQ(States(), c.states);
        EXPECT_EQ(Pictures(), c.states);
        EXPECT_EQ(values, c.raised);
    }
}

TEST_F(ToggleGroupTest, SettingTheValueReportsEveryMemberAgain) {
    stateReports = 0;
    group->SetValue(1);
    // The value was already 1 and no state changes, yet each of the three members reports once.
    EXPECT_EQ(stateReports, 3);
}

TEST_F(ToggleGroupTest, LoneToggleFlipsAndIgnoresPressesWhenNotInteractable) {
    KVToggle* alone = world.FindByName("Alone")->GetComponent<KVToggle>();
    EXPECT_TRUE(alone->IsOn());
    Press(*alone);
    EXPECT_FALSE(alone->IsOn());
    alone->interactable = false;
    Press(*alone);
    EXPECT_FALSE(alone->IsOn());
    // C belongs to the group and is off. Had its press been accepted, the value would have become
    // 2.
    toggles[2]->interactable = false;
    Press(*toggles[2]);
    EXPECT_EQ(group->Value(), 1);
}

}  // namespace
}  // namespace nk::testing
