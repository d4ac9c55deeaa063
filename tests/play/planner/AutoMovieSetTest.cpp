// What the automatic player reads off the movie set: when the set waits for the
// heroine's call, and which props the director's order has opened.
#include "driver/AutoMovieSet.h"

#include "game/actors/movieset/MovieSetFixture.h"

namespace nk::testing {
namespace {

using drive::PlayView;
using drive::StationRole;
using drive::StationView;

const std::vector<std::vector<std::string>> kScene = {
    {"1_1", "0", "director", "camera_cart"},
    {"1_2", "0", "A", "", "", "", "actA"},
};

/// The view AutoPlayer makes of the room before the set is read: every station "Other".
PlayView RoomOf(std::initializer_list<const char*> names) {
    PlayView view;
    for (const char* name : names)
        view.stations.push_back({name, StationRole::Other, "", -1, ""});
    return view;
}

TEST_F(MovieSetWorld, ReadsWhenTheSetWaitsForHerCall) {
    struct Case {
        const char* name;
        bool withDirector;
        double seconds;  // of break, with the set switched on
        StationRole expected;
    };
    // The last two rows differ only in the director: after the same 10.5 seconds the set is Direct
    // with an empty chair and Other with him in it. The first row shows that at 5 seconds an empty
    // chair alone is not enough.
    const Case cases[] = {
        {"nobody in the chair, the break still running", false, 5, StationRole::Other},
        {"nobody in the chair, the break over", false, 10.5, StationRole::Direct},
        {"the director ends the break himself", true, 10.5, StationRole::Other},
    };
    for (const Case& c : cases) {
        SetUpLevel("10", "1", kScene);
        Usable& set = MovieSetStation(c.withDirector);
        controller->SetMovieSetEnabled(true);
        Run(c.seconds);
        PlayView view = RoomOf({"MovieSet"});
        drive::ObserveMovieSet(world, view);
        EXPECT_EQ(int(view.stations[0].role), int(c.expected)) << c.name;
        // The next case builds its set in the same fixture world, so the old set and any `wait`
        // object go first. `wait` is nulled so that no later case reads a destroyed component
        // through it.
        world.DestroyNow(set.GetObject());
        if (wait)
            world.DestroyNow(wait->GetObject());
        wait = nullptr;
        Frame();
    }
}

TEST_F(MovieSetWorld, ReadsTheOpenProps) {
    SetUpLevel("10", "0", kScene);
    MovieSetStation(true);
    for (const char* name : {"camera_cart", "stage_lights"}) {
        Object& object = world.CreateObject(name);
        // Inactive until its state and collider are in place, so the prop first becomes active
        // complete.
        object.SetActive(false);
        auto* prop = object.AddComponent<MovieSetHelperUsable>();
        prop->initState = "Helper";
        object.AddComponent<BoxCollider2D>();
        object.SetActive(true);
        controller->helpers.emplace_back(prop);
    }
    Frame();
    // Makes a fresh view at each call and checks that `props` names both, so a closed prop is
    // listed like an open one and only its role tells the difference.
    auto read = [&] {
        PlayView view = RoomOf({"camera_cart", "stage_lights"});
        drive::ObserveMovieSet(world, view);
        EXPECT_EQ(view.props, (std::vector<std::string>{"camera_cart", "stage_lights"}));
        return view.stations;
    };
    controller->EnableHelpers(false);
    for (const StationView& station : read())
        EXPECT_EQ(int(station.role), int(StationRole::Other)) << "closed " << station.name;

    // Only the cart is on the list, so it alone turns into SetProp, with its own name as the item.
    controller->EnableHelpers(true, std::vector<std::string>{"camera_cart"});
    std::vector<StationView> stations = read();
    EXPECT_EQ(int(stations[0].role), int(StationRole::SetProp));
    EXPECT_EQ(stations[0].item, "camera_cart");
    EXPECT_EQ(int(stations[1].role), int(StationRole::Other));
}

}  // namespace
}  // namespace nk::testing
