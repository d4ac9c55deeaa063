/*
 * Fires sound actions through ActionManager on an actor and checks the effect on live voices and
 * looping sounds. The tests start the sound manager with the base fixture's Start, named in full
 * because the class's own four-argument Start hides it.
 */
#include "actors/actions/ActionManager.h"
#include "actors/actions/RegisterActions.h"
#include "actors/story/presentation/RegisterPresentation.h"
#include "framework/sheets/BalanceSheet.h"
#include "game/sound/SoundFixture.h"

#include <gtest/gtest.h>

namespace nk::testing {
namespace {

class PresentationSoundTest : public SoundManagerFixture {
protected:
    PresentationSoundTest() {
        RegisterPresentation();
        world.CreateObject("BalanceSheet").AddComponent<BalanceSheet>()->SetEnabled(false);
    }

    void Start(Object& actor, const std::string& type, const std::string& text, const std::string& duration) {
        ActionData data;
        data.id = "beat";
        data.type = type;
        data.text = text;
        data.duration = duration;
        ActionManager::Instance()->CreateAction(data, &actor, nullptr);
    }
};

TEST_F(PresentationSoundTest, ADelayedSoundPlaysOnTimeEvenWhenItsActorHasGone) {
    SoundManagerFixture::Start();
    Object& prop = world.CreateObject("Radio");
    Start(prop, "ActionPlaySound", "click", "2");
    Start(prop, "ActionPlaySound", "hum", "0");
    EXPECT_EQ(sound.LiveVoices(), 1);  // no delay: at the fire
    Step(1);
    world.DestroyNow(prop);
    // Counted after the actor is destroyed, so the checks hold whether or not "hum" outlives it.
    int before = sound.LiveVoices();
    // With the second stepped above, time reaches 1.875 here and 2.125 after the next step, on
    // either side of the two-second delay.
    Step(0.875);
    EXPECT_EQ(sound.LiveVoices(), before);
    Step(0.25);
    EXPECT_EQ(sound.LiveVoices(), before + 1);
}

TEST_F(PresentationSoundTest, ALoopStartedByOneEntryIsStoppedByAnother) {
    SoundManager& sounds = SoundManagerFixture::Start();
    Object& prop = world.CreateObject("Radio");
    Start(prop, "ActionPlaySoundLooping", "hum", "");
    EXPECT_TRUE(sounds.IsLoopingSoundPlaying("hum"));
    Step();
    Start(prop, "ActionStopLoopingSound", "hum", "");
    EXPECT_FALSE(sounds.IsLoopingSoundPlaying("hum"));
}

}  // namespace
}  // namespace nk::testing
