/*
 * Checks the murmur of a venue's customers: the manager rates the crowd as low, medium or high and
 * asks the sound manager for the matching ambient while Gameplay runs. Tests add guests, start
 * timelines by raising the level's event, let time pass and then count the requests found in the
 * log.
 */
#include "level/venues/CustomerAmbientManager.h"

#include "framework/sound/SoundManager.h"

#include "game/actors/venues/VenueFixture.h"

namespace nk::testing {
namespace {

using Density = CustomerAmbientManager::CustomerDensity;

class CustomerAmbientTest : public VenueWorld {
protected:
    CustomerAmbientTest() { world.CreateObject("SoundManager").AddComponent<SoundManager>(); }

    int Requests(const std::string& id) const {
        // Counts log lines, so repeated requests for one id are told apart from a single one.
        return int(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
            return line.find("ambient of id: '" + id + "'") != std::string::npos;
        }));
    }

    void Crowd(int count) {
        for (int i = 0; i < count; ++i)
            AddCustomer("Guest" + std::to_string(i));
    }

    CustomerAmbientManager& Manager() {
        Object& object = world.CreateObject("CustomerAmbientManager");
        return *object.AddComponent<CustomerAmbientManager>();
    }

    void StartTimeline(const char* type) {
        EventTable table;
        table.Set("timelineType", type);
        TMLevel::OnTimelineStart.Raise(level, table);
    }
};

TEST_F(CustomerAmbientTest, TheCrowdIsRatedInStepsOfTheThreshold) {
    struct Case {
        int count;
        int threshold;
        Density density;
    };
    // With a threshold of 5, counts up to 4 are low, 5 to 9 medium, and 10 or more high. A
    // threshold of 0 rates even twelve guests as low.
    const std::vector<Case> cases = {{0, 5, Density::low},    {4, 5, Density::low},   {5, 5, Density::medium},
                                     {9, 5, Density::medium}, {10, 5, Density::high}, {30, 5, Density::high},
                                     {12, 0, Density::low}};
    for (const Case& c : cases)
        EXPECT_EQ(CustomerAmbientManager::Rate(c.count, c.threshold), c.density)
            << c.count << "/" << c.threshold;
    EXPECT_EQ(CustomerAmbientManager::AmbientId(Density::medium), "Customers_medium");
}

TEST_F(CustomerAmbientTest, AGameplayRunningAtTheStartIsTakenUpAndTheOutroStopsIt) {
    Crowd(3);
    // Set before the manager is made and with no start event raised, so the manager has to read
    // the running timeline for itself.
    level->currentTimelineType = TimelineType::Gameplay;
    CustomerAmbientManager& manager = Manager();
    Frame();
    EXPECT_TRUE(manager.IsRunning());
    EXPECT_EQ(Requests("Customers_low"), 2) << "once at the start, once as the first rating differs";

    Run(8);
    EXPECT_EQ(Requests("Customers_low"), 3) << "requested again after its interval";
    StartTimeline("Outro");
    EXPECT_FALSE(manager.IsRunning());
    // Takes the length of the whole log, so a request for any density would be noticed.
    const size_t heard = log.lines.size();
    Run(10);
    EXPECT_EQ(log.lines.size(), heard) << "silent after the Outro";
}

TEST_F(CustomerAmbientTest, ACrowdThatGrowsAsksForTheLouderMurmur) {
    CustomerAmbientManager& manager = Manager();
    Frame();
    EXPECT_FALSE(manager.IsRunning()) << "idle before Gameplay";
    StartTimeline("Gameplay");
    // The guests arrive after Gameplay has begun, so the medium rating must come from a later
    // count.
    Crowd(6);
    Run(3.1);
    EXPECT_EQ(manager.CurrentDensity(), Density::medium);
    EXPECT_EQ(manager.CustomerCount(), 6);
    EXPECT_EQ(Requests("Customers_medium"), 1);
}

}  // namespace
}  // namespace nk::testing
