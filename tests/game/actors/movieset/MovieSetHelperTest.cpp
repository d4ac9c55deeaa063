/*
 * Checks how the props of a movie set open, close and deliver items to the director's order. The
 * fixture builds a set with three props (cart, lights and water), a director whose stub order
 * wants the first two, and a heroine who works the props. Each prop's trigger is wired to one
 * recorder, so the tests can compare what was used with what the order accepted.
 */
#include "game/actors/movieset/MovieSetFixture.h"

#include "actors/actions/Controllable.h"

namespace nk::testing {
namespace {

/// Counts the prop triggers the scene wires to it.
class TriggerRecorder : public Component {
public:
    std::vector<int> hits;
    void Hit(int value) { hits.push_back(value); }
    // Publishes Hit under its name, which is how the SceneCall in the fixture refers to it.
    static void Describe(Schema<TriggerRecorder>& schema) { schema.Handler("Hit", &TriggerRecorder::Hit); }
};

class MovieSetHelpers : public MovieSetWorld {
protected:
    MovieSetHelpers() {
        Registry::Add<TriggerRecorder>("TriggerRecorder");
        SetUpLevel("10", "0", {{"1_1", "0", "director", "cart lights"}});
        set = &MovieSetStation(true);
        recorder = world.CreateObject("Recorder").AddComponent<TriggerRecorder>();
        // Raised before use, so cart sends 1, lights 2 and water 3.
        int param = 0;
        for (const char* name : {"cart", "lights", "water"}) {
            Object& object = world.CreateObject(name);
            object.SetActive(false);
            auto* helper = object.AddComponent<MovieSetHelperUsable>();
            helper->initState = "Helper";
            helper->directorsChairUsable = set;
            helper->triggerParam = ++param;
            helper->onObjectUsedTrigger.Add(SceneCall{Ref<Object>(&recorder->GetObject()), "Hit", "", {}});
            object.AddComponent<BoxCollider2D>();
            object.SetActive(true);
            controller->helpers.emplace_back(helper);
        }
        // Scene data names the props before the set starts; here they come later.
        controller->EnableHelpers(false);
        // Sits on the same object as the waiting director. The wanted items are set directly,
        // without firing an order.
        order = wait->GetObject().AddComponent<StubOrder>();
        order->recentRequireItemList = {"cart", "lights"};
        heroine = &world.CreateObject("Nelka");
        heroine->AddComponent<Character>()->characterType = Character::CharacterType::playable;
        heroine->AddComponent<Controllable>();
        Frame();
    }

    // Indexes follow creation order: 0 is cart, 1 is lights, 2 is water.
    MovieSetHelperUsable& Helper(size_t i) { return *controller->helpers[i].Get(); }
    // A prop counts as open only if it is unblocked and its collider is enabled; either one alone
    // can close it.
    static bool Open(MovieSetHelperUsable& helper) {
        return !helper.blockActions && helper.GetComponent<Collider2D>()->IsEnabled();
    }

    /// The heroine finishes working the prop.
    void Use(MovieSetHelperUsable& helper) {
        // Completes the action by hand, so no walking or working time has to pass.
        auto* action = heroine->AddComponent<ActionUseSceneObject>();
        action->targetUsable = &helper;
        action->OnComplete();
        Frame();
    }

    Usable* set = nullptr;
    TriggerRecorder* recorder = nullptr;
    StubOrder* order = nullptr;
    Object* heroine = nullptr;
};

TEST_F(MovieSetHelpers, OrderOpensOnlyTheNamedPropsAndAClickClosesOne) {
    controller->EnableHelpers(true, std::vector<std::string>{"cart", "lights"});
    EXPECT_EQ(std::vector<bool>({Open(Helper(0)), Open(Helper(1)), Open(Helper(2))}),
              std::vector<bool>({true, true, false}));
    Helper(0).MouseUpHandler();
    EXPECT_FALSE(Helper(0).GetComponent<Collider2D>()->IsEnabled());
    controller->EnableHelpers(false, std::vector<std::string>{"lights"});
    EXPECT_FALSE(Open(Helper(1)));
}

TEST_F(MovieSetHelpers, EachUseDeliversOnePropAndTheLastServesTheDirector) {
    // Water is not on the order, so the list stays as it was, yet its trigger still fires.
    Use(Helper(2));
    EXPECT_EQ(order->recentRequireItemList, (std::vector<std::string>{"cart", "lights"}));
    Use(Helper(0));
    EXPECT_EQ(order->recentRequireItemList, (std::vector<std::string>{"lights"}));
    EXPECT_EQ(order->services, 0);
    // Lights is the last item left; delivering it empties the list and brings the single service.
    Use(Helper(1));
    EXPECT_TRUE(order->recentRequireItemList.empty());
    EXPECT_EQ(order->services, 1);
    // Every prop raises its trigger when used, asked for or not.
    EXPECT_EQ(recorder->hits, (std::vector<int>{3, 1, 2}));
}

}  // namespace
}  // namespace nk::testing
