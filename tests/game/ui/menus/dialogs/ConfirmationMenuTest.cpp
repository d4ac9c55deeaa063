/*
 * Opens the confirmation window from a screen that records its answers and checks the way back,
 * the texts and the Escape key. The fixture brings the asking screen up first, then Ask fills the
 * window and sends the event that opens it. An answer is heard by the asker and returns the
 * machine to it, so the tests read both the journal and the active state. Waits matter, because
 * input is treated differently while a screen change is under way.
 */
#include "game/ui/menus/dialogs/DialogsFixture.h"

namespace nk::testing {
namespace {

class ConfirmationMenuTest : public DialogsFixture {
protected:
    ConfirmationMenuTest() : asker(AddListedMenu<AskingMenu>("Asker", *menus)), confirm(AddConfirmation()) {
        machine->EditGraph().AddTransition("Boot", "Go", "Asker");
        machine->EditGraph().AddTransition("Asker", "OnAsk", ConfirmationMenu::kStateName);
        machine->EditGraph().AddTransition(ConfirmationMenu::kStateName, "OnBackToAsker", "Asker");
        Step();
        manager->ChangeFSMState("Go");
        // Lets the change to the asker finish, so that a test begins with calm screens.
        Wait(0.5);
    }
    /// Asks as a screen does: fills the window, then sends the event that opens it.
    void Ask(const std::string& id, std::vector<std::string> parameters = {}) {
        confirm.Confirm(id, &asker, parameters);
        manager->ChangeFSMState("OnAsk");
        Step();
    }
    // Counts exact matches in the static journal, which is shared by all recording screens; a test
    // that needs a fresh count clears it first.
    int Count(const std::string& line) const {
        return int(std::count(RecordingMenu::journal.begin(), RecordingMenu::journal.end(), line));
    }

    AskingMenu& asker;
    ConfirmationMenu& confirm;
};

TEST_F(ConfirmationMenuTest, AnswerGoesBackToTheAskerOnceAndClosesTheWindow) {
    struct Case {
        const char* name;
        bool yes;
        const char* heard;
        bool exitStateAfter;  // a No lets the next quit request be routed again
    };
    for (Case c : {Case{"yes", true, "yes Asker", true}, Case{"no", false, "no Asker", false}}) {
        SCOPED_TRACE(c.name);
        RecordingMenu::journal.clear();
        // Set beforehand so that the effect of a No is visible: it must clear the flag, while a
        // Yes leaves it alone.
        manager->exitState = true;
        Ask("exitGame");
        ASSERT_EQ(machine->ActiveStateName(), ConfirmationMenu::kStateName);
        EXPECT_TRUE(blocker->IsActive());
        EXPECT_EQ(confirm.Target(), &asker);
        Wait(0.5);
        auto answer = [&] { c.yes ? confirm.YesButtonHandler() : confirm.NoButtonHandler(); };
        answer();
        // The window is still closing, so its handlers can be reached again; the answer must
        // nevertheless be heard once.
        answer();  // a second click while the window closes
        EXPECT_EQ(machine->ActiveStateName(), "Asker");
        EXPECT_EQ(Count(c.heard), 1);
        // The journal was cleared after the asker first started, so one line means exactly one
        // return to it.
        EXPECT_EQ(Count("start Asker"), 1);
        EXPECT_EQ(manager->exitState, c.exitStateAfter);
        Wait(1.2);
        EXPECT_FALSE(confirm.GetObject().IsActive());
        EXPECT_FALSE(blocker->IsActive());
    }
}

TEST_F(ConfirmationMenuTest, QuestionTextsComeFromTheIdWithItsParameters) {
    // Without language tables every text shows as "!" and its key.
    Ask("deleteProfile", {"Ada"});
    EXPECT_EQ(confirm.title->GetText(), "!confirm_deleteProfileHeader");
    EXPECT_EQ(confirm.question->GetText(), "!confirm_deleteProfileDescription");
    // A ready text goes into the question as it is, without a key lookup, and the title of the
    // previous question stays.
    confirm.ConfirmText("", "Plain question?", &asker);
    EXPECT_EQ(confirm.title->GetText(), "!confirm_deleteProfileHeader");
    EXPECT_EQ(confirm.question->GetText(), "Plain question?");

    struct Case {
        const char* text;
        std::vector<std::string> parameters;
        const char* shown;
    };
    // A placeholder is replaced wherever it occurs and in any order. One without a matching
    // parameter, such as {1} with a single parameter, or without a number stays in the text. A
    // parameter that itself reads {0} is inserted literally.
    for (const Case& c :
         {Case{"Delete {0}?", {"Ada"}, "Delete Ada?"}, Case{"{0} and {0}", {"Bo"}, "Bo and Bo"},
          Case{"{1} before {0}", {"a", "b"}, "b before a"},
          Case{"Keeps {1} and {x}", {"a"}, "Keeps {1} and {x}"},
          Case{"A name like {0}", {"{0}"}, "A name like {0}"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ConfirmationMenu::FormatParameters(c.text, c.parameters), c.shown);
    }
}

TEST_F(ConfirmationMenuTest, EscapeAnswersNoOnlyOnceTheScreensAreCalm) {
    Ask("tryAgain");
    // Makes sure the first key press really falls into the screen change; otherwise the check that
    // it is ignored would mean nothing.
    ASSERT_TRUE(BaseMenu::_changingState);
    Press(Key::Escape);
    EXPECT_EQ(machine->ActiveStateName(), ConfirmationMenu::kStateName);
    EXPECT_EQ(Count("no Asker"), 0);
    Wait(0.5);
    ASSERT_FALSE(BaseMenu::_changingState);
    // The same key now counts as a No, and the journal holds one answer in total, so the earlier
    // press was dropped and not kept for later.
    Press(Key::Escape);
    EXPECT_EQ(machine->ActiveStateName(), "Asker");
    EXPECT_EQ(Count("no Asker"), 1);
}

}  // namespace
}  // namespace nk::testing
