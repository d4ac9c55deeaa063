/*
 * Feeds texts, numbers and object trees to the helpers of Utils and compares the results with
 * expected values. Two conversion tests run under a comma locale, so that a reader depending on
 * the C locale would fail. The wait tests share a fixture that makes its world current and steps
 * it by frames, while callbacks append names to one list whose order is the result. The search
 * test builds and shuts down a world of its own.
 */
#include "framework/utils/Utils.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace nk {
namespace {

/// Runs a block under a locale whose decimal point is a comma, when the system has one.
class CommaLocale {
public:
    // The name is copied because a later setlocale call may overwrite the buffer returned here.
    CommaLocale() : _previous(std::setlocale(LC_ALL, nullptr)) {
        // The first installed name wins. C.UTF-8 has a decimal point, so where it is the one
        // chosen the tests still run, but without a comma.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"}) {
            if (std::setlocale(LC_ALL, name))
                break;
        }
    }
    ~CommaLocale() { std::setlocale(LC_ALL, _previous.c_str()); }

private:
    std::string _previous;
};

TEST(UtilsConversionTest, NumbersReadTheSameInEveryLocale) {
    CommaLocale comma;
    struct IntCase {
        const char* text;
        int value;
    };
    // Outer blanks are dropped, then the whole rest must be one int or the result is 0: "12a" does
    // not give 12, and 2147483648, one above the largest 32-bit int, is not clamped.
    for (const IntCase& c :
         {IntCase{"12", 12}, IntCase{" 7 ", 7}, IntCase{"-3", -3}, IntCase{"+4", 4}, IntCase{"1.5", 0},
          IntCase{"", 0}, IntCase{"abc", 0}, IntCase{"12a", 0}, IntCase{"2147483647", 2147483647},
          IntCase{"2147483648", 0}, IntCase{"1,000", 0}, IntCase{"+-1", 0}}) {
        EXPECT_EQ(Utils::ToInt(c.text), c.value) << "'" << c.text << "'";
    }
    struct FloatCase {
        const char* text;
        float value;
    };
    // The expected values are exact in binary, so EXPECT_EQ needs no tolerance. "0,5" must give 0
    // even while the comma is the locale's decimal point.
    for (const FloatCase& c :
         {FloatCase{"0.5", 0.5f}, FloatCase{" -2.25 ", -2.25f}, FloatCase{"1e3", 1000.0f},
          FloatCase{".5", 0.5f}, FloatCase{"3", 3.0f}, FloatCase{"0,5", 0.0f}, FloatCase{"1,000.5", 0.0f},
          FloatCase{"", 0.0f}, FloatCase{"x", 0.0f}, FloatCase{"0x10", 0.0f}}) {
        EXPECT_EQ(Utils::ToFloat(c.text), c.value) << "'" << c.text << "'";
    }
    EXPECT_TRUE(std::isinf(Utils::ToFloat("inf")));
    EXPECT_TRUE(std::isnan(Utils::ToFloat("nan")));
}

TEST(UtilsConversionTest, FlagsVectorsAndColours) {
    for (const char* yes : {"1", "true", "TRUE", "Yes", "yEs"})
        EXPECT_TRUE(Utils::ToBool(yes)) << yes;
    for (const char* no : {"0", "", "false", " yes", "yes ", "2", "on"})
        EXPECT_FALSE(Utils::ToBool(no)) << no;

    EXPECT_EQ(Utils::ToVector3("1 2"), Vec3(1, 2, 0));
    EXPECT_EQ(Utils::ToVector2(""), Vec2(0, 0));
    EXPECT_EQ(Utils::ToVector3("1  3"), Vec3(1, 0, 3));  // the double blank is an empty piece
    // The unreadable "x" becomes 0 in its own place, and the fifth piece is ignored.
    EXPECT_EQ(Utils::ToVector4("0.5 x 2 3 9"), Vec4(0.5f, 0, 2, 3));
    // Three pieces do not make a colour with a default alpha; the whole text falls back to white.
    // The double blank in the next case is skipped, where ToVector3 counts it as a piece.
    EXPECT_EQ(Utils::ToColor("0.1 0.2 0.3"), Color::White());
    EXPECT_EQ(Utils::ToColor("0.1  0.2 0.3 0.4"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Utils::ToColor(""), Color::White());
}

TEST(UtilsConversionTest, TimeTexts) {
    CommaLocale comma;
    struct Case {
        const char* text;
        float seconds;
    };
    // Pieces are minutes, seconds, then hundredths and hundredths of those: "0:02:50" is 2 +
    // 50/100 = 2.5. Empty pieces are dropped, so in "::1" the 1 counts as minutes and gives 60.
    for (const Case& c : {Case{"0:05", 5}, Case{"1:30", 90}, Case{"0:02:50", 2.5f}, Case{"", 0},
                          Case{"2", 120}, Case{"0:1.5", 1.5f}, Case{"0:0:0:50", 0.005f}, Case{"::1", 60}}) {
        EXPECT_FLOAT_EQ(Utils::StringToTime(c.text), c.seconds) << c.text;
    }
    EXPECT_THROW(Utils::StringToTime("0:ab"), std::invalid_argument);
    EXPECT_THROW(Utils::StringToTime("0:0,5"), std::invalid_argument);

    struct Clock {
        double seconds;
        const char* text;
    };
    // Seconds are rounded up before they are split, so 65.2 becomes 66 and shows "1:06", while
    // -5.2 becomes -5. Minutes wrap at the hour: 3725 s is 62:05 and shows "2:05".
    for (const Clock& c : {Clock{0, "0:00"}, Clock{600, "10:00"}, Clock{3600, "0:00"}, Clock{65.2, "1:06"},
                           Clock{59.1, "1:00"}, Clock{-5.2, "-0:05"}, Clock{3725, "2:05"}}) {
        EXPECT_EQ(Utils::TimeToString(c.seconds), c.text) << c.seconds;
    }
}

TEST(UtilsConversionTest, LevelNumbersAndSmallTexts) {
    struct Case {
        const char* id;
        int number;
    };
    // Up to 10 the second number counts in tens: 2_10 is (2-1)*10+10 = 20. From 11 on it counts in
    // threes: 2_12 is (2-1)*3+2 = 5. The 7 differs: 7_12 stays 12 and 7_13 starts at 1.
    for (const Case& c : {Case{"1_1", 1}, Case{"2_10", 20}, Case{"1_11", 1}, Case{"1_13", 3}, Case{"2_11", 4},
                          Case{"2_12", 5}, Case{"7_12", 12}, Case{"7_13", 1}, Case{"1_x", 0}}) {
        EXPECT_EQ(Utils::GenerateLevelNumber(c.id), c.number) << c.id;
    }
    EXPECT_EQ(Utils::GenerateLevelNumber("2", "11"), 21);
    EXPECT_EQ(Utils::GenerateLevelNumber("7", "13"), 13);
    EXPECT_EQ(Utils::UppercaseFirst("nelka"), "Nelka");
    EXPECT_EQ(Utils::UppercaseFirst(""), "");
    EXPECT_EQ(Utils::ExtractDataFromTwoCells("a b", "3 x"), (std::map<std::string, int>{{"a", 3}, {"b", 0}}));
    // The fraction is cut towards zero; rounding down would give -3.
    EXPECT_EQ(Utils::Div(-2.7f), -2.0f);
}

class UtilsWaitTest : public ::testing::Test {
protected:
    UtilsWaitTest() { World::SetCurrent(&world); }
    // The world shuts down while it is still the current one and while the list that the callbacks
    // write to still exists.
    ~UtilsWaitTest() override {
        world.Shutdown();
        World::SetCurrent(nullptr);
    }
    void Frame() { world.Step(1.0 / 60); }

    World world;
    std::vector<std::string> calls;
};

class Plain : public Component {};

TEST_F(UtilsWaitTest, DelaysFollowTheirClockAndDieWithTheirTarget) {
    Component& host = *world.CreateObject("Host").AddComponent<Plain>();
    Object& doomed = world.CreateObject("Doomed");
    Component& doomedHost = *doomed.AddComponent<Plain>();
    Utils::DelayedCall(host, 0, [&] { calls.push_back("scaled"); });
    Utils::DelayedCall(
        host, 0, [&] { calls.push_back("real"); }, true);
    Utils::WaitFrame(host, [&] { calls.push_back("frame"); });
    Utils::DelayedCall(doomedHost, 0, [&] { calls.push_back("doomed"); });
    Utils::WaitFrame(nullptr, [&] { calls.push_back("nobody"); });
    // With no delay the real-time call has run inside DelayedCall itself, before any frame; the
    // scaled one still waits for a step.
    EXPECT_EQ(calls, (std::vector<std::string>{"real"}));
    world.DestroyNow(doomed);
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"real", "scaled", "frame"}));
}

TEST_F(UtilsWaitTest, ScaledDelaysStallAtTimeScaleZero) {
    Component& host = *world.CreateObject("Host").AddComponent<Plain>();
    world.SetTimeScale(0);
    // The delay is shorter than one frame of 1/60 s, so a single frame is enough once the scale is
    // back at 1.
    Utils::DelayedCall(host, 0.01, [&] { calls.push_back("scaled"); });
    Utils::WaitFrame(host, [&] { calls.push_back("frame"); });
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"frame"}));
    world.SetTimeScale(1);
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"frame", "scaled"}));
}

TEST(UtilsSearchTest, FindsInactiveObjectsDepthFirstStartingWithItself) {
    World world;
    Object& root = world.CreateObject("Root");
    Object& a = world.CreateObject("A", &root);
    Object& hidden = world.CreateObject("Target", &a);
    Object& later = world.CreateObject("Target", &root);
    a.SetActive(false);
    // The hidden object lies deeper but under the first child, so a search level by level would
    // return the other one.
    EXPECT_EQ(Utils::FindChildIncludingDeactivated(&root, "Target"), &hidden);
    EXPECT_EQ(Utils::FindChildIncludingDeactivated(&root, "Root"), &root);
    EXPECT_EQ(Utils::FindChildIncludingDeactivated(&root, "None"), nullptr);
    EXPECT_EQ(Utils::FindChildIncludingDeactivated(nullptr, "Root"), nullptr);
    EXPECT_EQ(Utils::FindChildrenIncludingDeactivated(&root, "Target"),
              (std::vector<Object*>{&hidden, &later}));

    for (int i = 0; i < 5; ++i)
        world.CreateObject("Child", &later);
    Utils::DestroyImmediateGameObjectChildren(&later);
    EXPECT_EQ(later.ChildCount(), 0u);
    world.Shutdown();
}

}  // namespace
}  // namespace nk
