/*
 * Plays the counting side objectives through the events that actions, bonuses, hidden objects,
 * inventories and walking characters send, and checks whether each is completed, failed, still
 * open or never started. Most of it is one table: a row names the objective's class, its data, a
 * script to play and the outcome expected, and one parameterised test runs every row. The fixture
 * supplies the heroine, customers made on demand and short helpers that send the events. The rows'
 * order of work matters: preparation, objective, start of gameplay, script, then the level's end.
 * Separate tests after the table cover listeners, targets, meters and the objects an objective
 * switches on.
 */
#include "ObjectiveFixture.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/service/ActionDeliverItem.h"
#include "actors/service/RegisterService.h"
#include "engine/app/RegisterEngine.h"
#include "engine/app/SceneLoader.h"
#include "engine/input/Collider2D.h"
#include "framework/startup/TMInitManager.h"
#include "level/RegisterLevel.h"
#include "level/bonus/BonusManagerV2.h"
#include "level/bonus/ComboInARow.h"
#include "level/collectibles/HiddenObject.h"
#include "level/collectibles/RegisterCollectibles.h"
#include "level/objectives/items/ItemObjectives.h"
#include "level/products/Inventory.h"
#include "level/products/RegisterProducts.h"
#include "level/products/SlotItem.h"

#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace nk::testing {
namespace {

/// A customer's or the heroine's action whose class the objectives' data names. Its
/// completion table carries a tip when one is set, as the cash register's does.
class ActionProbe : public Action {
public:
    // Below zero means the action carries no tip entry at all; 0 is a real tip and is written.
    int tip = -1;

    void OnCompleteEvent() override {
        Action::OnCompleteEvent();
        if (tip >= 0)
            MutableHash().Set("tip", tip);
    }
};

/// Another class of action, to break the heroine's streak.
class ActionOtherProbe : public Action {};

// Open means started and undecided, the one outcome that the level's end still changes.
enum class Outcome { Completed, Failed, Open, NeverStarted };

/// The objective fixture with the senders the cases use; public, so that the cases'
/// scripts can drive it.
class CountingObjectivesTest : public ObjectiveFixture {
public:
    using ObjectiveFixture::Frame;
    using ObjectiveFixture::level;
    using ObjectiveFixture::log;
    using ObjectiveFixture::objective;
    using ObjectiveFixture::Run;

    // The classes are registered before the bonus manager and the heroine are built. The two
    // probes go in under the very strings that the rows use, since the objectives' data name
    // action classes by text.
    CountingObjectivesTest() {
        world.SetService<SceneLoader>(&loader);
        RegisterEngineClasses();
        RegisterService();
        RegisterLevel();
        RegisterProducts();
        RegisterCollectibles();
        Registry::Add<ActionProbe, Action>("ActionProbe");
        Registry::Add<ActionOtherProbe, Action>("ActionOtherProbe");
        // Only the kinds that the rows show get a popup template; a row with another bonus type
        // needs its kind added here. For Quick the file is Quick.xml and the object in it
        // QuickPopup.
        for (const char* kind : {"Quick", "Message"}) {
            WriteFile(folder.Path() / "templates/Prefabs/NewBonusTMP" / (std::string(kind) + ".xml"),
                      std::string("<template><object name=\"") + kind + "Popup\"><BonusElement bonusType=\"" +
                          kind + "\"/></object></template>");
        }
        bonuses = world.CreateObject("BonusManagerV2").AddComponent<BonusManagerV2>();
        bonuses->Init();
        world.CreateObject("BubbleCanvas");
        // The name matters as well as the type: the distance rows announce her walking as "Nelka".
        nelka = &world.CreateObject("Nelka");
        nelka->AddComponent<Character>()->characterType = Character::CharacterType::playable;
        nelka->AddComponent<Inventory>();
    }

    /// A customer of `group` carrying `items`; the same name gives the same customer.
    Object& Customer(const std::string& name, const std::string& group = "",
                     std::vector<std::string> items = {}) {
        Object* object = world.FindByName(name);
        if (!object) {
            object = &world.CreateObject(name);
            auto* character = object->AddComponent<Character>();
            character->characterType = Character::CharacterType::generic;
            object->AddComponent<Inventory>();
        }
        // Group and items are overwritten on every call, so a later Customer("Gus") with the
        // defaults clears both. The items are written straight to the field and not through
        // AddItem, which the item-counting rows call when an addition is meant to count.
        object->GetComponent<Character>()->characterGroup = group;
        object->GetComponent<Inventory>()->items = std::move(items);
        return *object;
    }

    // Each call adds a fresh action to the actor, so a customer served twice has had two separate
    // actions. The actor's object owns them.
    template <typename T = ActionProbe>
    T& NewAction(Object& actor) {
        return *actor.AddComponent<T>();
    }
    /// The action fires where it stands, is serviced (the service and completion events)
    /// or completes on its own.
    void Fire(Object& actor) { NewAction(actor).Fire(); }
    // The frame after the service lets its effects settle before the next step of a script. It
    // also lets a little game time pass, which is why the timed rows keep clear of their exact
    // limits.
    void Serve(Object& actor) {
        NewAction(actor).Service();
        Frame();
    }
    void Complete(Object& actor, int tip = -1) {
        auto& action = NewAction(actor);
        // Set before Complete, because OnCompleteEvent reads the tip while it runs.
        action.tip = tip;
        action.Complete();
        Frame();
    }
    /// The heroine completes an action of class `T` carrying `count` items.
    template <typename T = ActionProbe>
    void HeroineCompletes(int count) {
        // The tray is replaced before the action completes, so a listener sees exactly `count`
        // items: 4 stands for a full tray in the rows, 0 for one just emptied.
        nelka->GetComponent<Inventory>()->items.assign(size_t(count), "donut");
        NewAction<T>(*nelka).Complete();
        Frame();
    }
    /// The heroine's streak: one more action of the class counted.
    template <typename T = ActionProbe>
    void Streak() {
        // The action is never run, only counted, and is destroyed at once so that it does not stay
        // behind on the heroine.
        auto& action = NewAction<T>(*nelka);
        ComboInARow::Count(action);
        world.DestroyNow(action);
    }
    // Only the type differs between the rows; the two figures are fixed.
    void ShowBonus(BonusManagerV2::BonusType type) { bonuses->VisualizeBonusImmediate(*nelka, type, 10, 1); }
    // Unlike Customer, this makes a new object on every call, even for a name used before; a
    // script that taps the same object twice has to keep the reference. The frame lets the object
    // come into play before it is tapped.
    HiddenObject& Hidden(const std::string& name) {
        Object& object = world.CreateObject(name);
        object.AddComponent<BoxCollider2D>();
        auto* hidden = object.AddComponent<HiddenObject>();
        Frame();
        return *hidden;
    }
    void Slot(const std::string& category, const std::string& item) {
        auto* slot = world.CreateObject("Slot").AddComponent<SlotItem>();
        slot->category = category;
        slot->itemId = item;
    }
    void Wait(double seconds) { Run(seconds); }

    // Reads the state from what the objective shows. If it is not initialised, or is neither
    // active nor showing a result, only Completed() can tell a finished objective from one that
    // never began. Otherwise a completed sign comes first, then a failed one, and an active
    // objective with neither is open.
    Outcome Result() const {
        if (!objective->IsInitialised() || (!Active() && !ShowsCompleted() && !ShowsFailed()))
            return Completed() ? Outcome::Completed : Outcome::NeverStarted;
        if (ShowsCompleted())
            return Outcome::Completed;
        return ShowsFailed() ? Outcome::Failed : Outcome::Open;
    }

    // Members of this class are built after the fixture base, so `world` and `assets` already
    // exist here.
    SceneLoader loader{world, assets, true};
    BonusManagerV2* bonuses = nullptr;
    Object* nelka = nullptr;
};

// Outcomes are compared as words, so that a failing row prints "open" or "failed" instead of a
// number.
const char* Name(Outcome outcome) {
    switch (outcome) {
        case Outcome::Completed:
            return "completed";
        case Outcome::Failed:
            return "failed";
        case Outcome::Open:
            return "open";
        default:
            return "never started";
    }
}

using Script = std::function<void(CountingObjectivesTest&)>;

// In `data` the rows give the action class, the parameter's name, the wanted value and the count,
// then for some a time window in seconds and an event name. Some objectives leave the first fields
// empty or take their goal from the value and not from the count.
struct Case {
    const char* name;
    const char* className;
    ObjectiveData data;
    // Runs after gameplay has started, with the fixture as its argument.
    Script play;
    Outcome expected;
    /// Set up before the objective is made (slots, offered items).
    Script prepare = {};
};

// GoogleTest finds this by its name and prints the row's title instead of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

using T = CountingObjectivesTest;
using Bonus = BonusManagerV2::BonusType;

/// Each counting objective reached and missed through the events its game raisers send.
const std::vector<Case>& Cases() {
    // Built on the first call, so the table is ready whenever the suite is instantiated, whatever
    // the order in which statics are set up.
    static const std::vector<Case> cases = {
        // Fired actions, one of several values each.
        {"fire: two of the wanted actors",
         "SideObjectieFire",
         {"ActionProbe", "actor", "Gus Ida", 2},
         [](T& t) {
             // The value is a list separated by spaces, and either name counts towards the same
             // total of 2.
             t.Fire(t.Customer("Gus"));
             t.Fire(t.Customer("Ida"));
         },
         Outcome::Completed},
        {"fire: another actor does not count",
         "SideObjectieFire",
         {"ActionProbe", "actor", "Gus Ida", 2},
         [](T& t) {
             t.Fire(t.Customer("Gus"));
             t.Fire(t.Customer("Otto"));
         },
         Outcome::Open},
        {"fire timed: both within the window",
         "SideObjectieFire",
         {"ActionProbe", "actor", "Gus", 2, 5},
         [](T& t) {
             t.Fire(t.Customer("Gus"));
             // 4 seconds is inside the window of 5, so the first fire still counts when the second
             // comes.
             t.Wait(4);
             t.Fire(t.Customer("Gus"));
         },
         Outcome::Completed},
        {"fire timed: the first expires",
         "SideObjectieFire",
         {"ActionProbe", "actor", "Gus", 2, 5},
         [](T& t) {
             t.Fire(t.Customer("Gus"));
             // After 6 seconds the first fire has dropped out of the window of 5, and the second
             // stands alone at 1 of 2.
             t.Wait(6);
             t.Fire(t.Customer("Gus"));
         },
         Outcome::Open},

        // Services; with no param every service of the class counts.
        {"service timed: at 0, 10 and 19 s",
         "SideObjectiveService",
         {"ActionProbe", "group", "", 3, 20},
         [](T& t) {
             // The third service comes 19 seconds after the first, inside the window of 20, so all
             // three count together. The spare second leaves room for the frames that Serve runs.
             t.Serve(t.Customer("Gus"));
             t.Wait(10);
             t.Serve(t.Customer("Ida"));
             t.Wait(9);
             t.Serve(t.Customer("Otto"));
         },
         Outcome::Completed},
        {"service timed: at 0, 15 and 25 s",
         "SideObjectiveService",
         {"ActionProbe", "group", "", 3, 20},
         [](T& t) {
             // At 25 seconds the service at 0 is too old; those at 15 and 25 make only 2 of 3. The
             // window slides, so the later ones are kept when the first expires.
             t.Serve(t.Customer("Gus"));
             t.Wait(15);
             t.Serve(t.Customer("Ida"));
             t.Wait(10);
             t.Serve(t.Customer("Otto"));
         },
         Outcome::Open},

        // Any action event, filtered by the event's name.
        {"simple: services",
         "SideObjectiveSimple",
         {"ActionProbe", "actor", "Gus", 2, 0, "OnService"},
         [](T& t) {
             t.Serve(t.Customer("Gus"));
             t.Serve(t.Customer("Gus"));
         },
         Outcome::Completed},
        {"simple: fires are another event",
         "SideObjectiveSimple",
         {"ActionProbe", "actor", "Gus", 2, 0, "OnService"},
         [](T& t) {
             // The actor and the class both fit, but the row asks for OnService and a bare fire
             // does not raise it.
             t.Fire(t.Customer("Gus"));
             t.Fire(t.Customer("Gus"));
         },
         Outcome::Open},

        // Premium bonuses as the bonus manager shows them.
        {"bonus: two quick bonuses",
         "SideObjectiveBonus",
         {"BonusManagerV2", "bonus", "bonus", 2},
         [](T& t) {
             t.ShowBonus(Bonus::Quick);
             t.ShowBonus(Bonus::Quick);
         },
         Outcome::Completed},
        {"bonus: a message is no premium bonus",
         "SideObjectiveBonus",
         {"BonusManagerV2", "bonus", "bonus", 2},
         [](T& t) {
             // Only the quick bonus counts, which leaves 1 of 2.
             t.ShowBonus(Bonus::Quick);
             t.ShowBonus(Bonus::Message);
         },
         Outcome::Open},

        // Completions; on a movie set the day's end may fail it.
        {"complete: two by the wanted actor",
         "SideObjectiveComplete",
         {"ActionProbe", "actor", "Gus", 2},
         [](T& t) {
             t.Complete(t.Customer("Gus"));
             t.Complete(t.Customer("Gus"));
         },
         Outcome::Completed},
        {"complete: by someone else",
         "SideObjectiveComplete",
         {"ActionProbe", "actor", "Gus", 2},
         [](T& t) {
             t.Complete(t.Customer("Otto"));
             t.Complete(t.Customer("Otto"));
         },
         Outcome::Open},
        {"scenes: one short at the day's end stays open",
         "SideObjectiveComplete",
         {"StatePlayingScene", "", "", 4},
         [](T& t) {
             // The counter is set by hand, so no scenes have to be played. With 3 of 4 done, the
             // day's end leaves the objective open, and only the level's end fails it.
             t.objective->sideObjectiveInfo.counter = 3;
             TMLevel::OnDayEnd.Raise();
         },
         Outcome::Open},
        {"scenes: two short at the day's end fails",
         "SideObjectiveComplete",
         {"StatePlayingScene", "", "", 4},
         [](T& t) {
             // With 2 of 4 done, the day's end fails it at once, and the level's end afterwards
             // leaves that result alone.
             t.objective->sideObjectiveInfo.counter = 2;
             TMLevel::OnDayEnd.Raise();
         },
         Outcome::Failed},
        {"progress circle: counts completions",
         "SideObjectiveProgressBarCircle",
         {"ActionProbe", "", "", 1},
         [](T& t) { t.Complete(t.Customer("Gus")); },
         Outcome::Completed},
        {"progress circle: other classes do not count",
         "SideObjectiveProgressBarCircle",
         {"ActionProbe", "", "", 1},
         [](T& t) {
             // The Complete helper always makes an ActionProbe, so the other class is completed
             // directly and the frame is run by hand.
             t.NewAction<ActionOtherProbe>(t.Customer("Gus")).Complete();
             t.Frame();
         },
         Outcome::Open},

        // Hidden objects tapped; a tapped object takes no second tap.
        {"hidden: two objects found",
         "SideObjectiveHidden",
         {"HiddenObject", "hidden_object", "yes", 2},
         [](T& t) {
             t.Hidden("Reel1").Tap();
             t.Hidden("Reel2").Tap();
         },
         Outcome::Completed},
        {"hidden: one object tapped twice",
         "SideObjectiveHidden",
         {"HiddenObject", "hidden_object", "yes", 2},
         [](T& t) {
             // The reference is kept because a second call to Hidden would make another object,
             // and the count would then reach 2.
             HiddenObject& reel = t.Hidden("Reel1");
             reel.Tap();
             reel.Tap();
         },
         Outcome::Open},

        // Streaks of the heroine.
        {"combo: a streak reaches three",
         "SideObjectiveComboInARow",
         {"", "", "3", 1},
         [](T& t) {
             // The value "3" is the length of a streak and the count is how many such streaks are
             // needed.
             for (int i = 0; i < 3; ++i)
                 t.Streak();
         },
         Outcome::Completed},
        {"combo: a long streak counts once",
         "SideObjectiveComboInARow",
         {"", "", "3", 2},
         [](T& t) {
             // Six in a row pass the length of 3 without a break, so they make one streak and not
             // two.
             for (int i = 0; i < 6; ++i)
                 t.Streak();
         },
         Outcome::Open},
        {"clean tables: two streaks of the class",
         "SideObjectiveCleanTables",
         {"ActionProbe", "", "2", 2},
         [](T& t) {
             t.Streak();
             t.Streak();
             // The other class breaks the streak, so the next two actions begin a second one; both
             // reach the length of 2.
             t.Streak<ActionOtherProbe>();
             t.Streak();
             t.Streak();
         },
         Outcome::Completed},
        {"clean tables: streaks of another class",
         "SideObjectiveCleanTables",
         {"ActionProbe", "", "2", 1},
         [](T& t) {
             // The streak is long enough but belongs to a class the row does not ask for.
             t.Streak<ActionOtherProbe>();
             t.Streak<ActionOtherProbe>();
         },
         Outcome::Open},

        // One group in a row.
        {"in a row: A A B B B",
         "SideObjectiveServiceInRow",
         {"ActionProbe", "group", "", 3},
         [](T& t) {
             // The same customer is served throughout with a new group each time, so it is the
             // group that counts. The first B drops the run of two As, and the third B makes 3.
             for (const char* group : {"A", "A", "B", "B", "B"})
                 t.Serve(t.Customer("Gus", group));
         },
         Outcome::Completed},
        {"in a row: A A B A A",
         "SideObjectiveServiceInRow",
         {"ActionProbe", "group", "", 3},
         [](T& t) {
             // A is served four times in all, but B cuts the run, and the last one is only 2 long.
             for (const char* group : {"A", "A", "B", "A", "A"})
                 t.Serve(t.Customer("Gus", group));
         },
         Outcome::Open},

        // Items to certain customers.
        {"to actors: kids with donuts",
         "SideObjectiveServeItemsToActors",
         {"ActionProbe", "", "kid, Donut", 2},
         [](T& t) {
             // The value splits at the comma into a name and an item, with case and the space
             // ignored. KidGus counts because donut_choco fits "Donut", Otto has a donut but the
             // wrong name, and kidIda makes it 2.
             t.Serve(t.Customer("KidGus", "", {"cola", "donut_choco"}));
             t.Serve(t.Customer("Otto", "", {"donut"}));
             t.Serve(t.Customer("kidIda", "", {"donut"}));
         },
         Outcome::Completed},
        {"to actors: a kid without a donut",
         "SideObjectiveServeItemsToActors",
         {"ActionProbe", "", "Kid,donut", 2},
         [](T& t) {
             t.Serve(t.Customer("KidGus", "", {"donut"}));
             // The name fits, but the tray has no donut, so the count stays at 1. Both halves of
             // the value have to match in the same service.
             t.Serve(t.Customer("KidIda", "", {"cola"}));
         },
         Outcome::Open},
        {"to actors: no comma never starts",
         "SideObjectiveServeItemsToActors",
         {"ActionProbe", "", "Kid donut", 1},
         [](T& t) {
             // The complaint is already in the log before anything is served: the value is checked
             // when the objective starts. It then stays out of play, and the level's end does not
             // turn it into a failure.
             EXPECT_TRUE(t.log.Has({"no comma"}));
             t.Serve(t.Customer("KidGus", "", {"donut"}));
         },
         Outcome::NeverStarted},

        // Items served: several in one service may pass the target.
        {"items: four single donuts and then two",
         "SideObjectiveServiceItem",
         {"ActionProbe", "itemID", "donut", 5},
         [](T& t) {
             for (int i = 0; i < 4; ++i)
                 t.Serve(t.Customer("Gus", "", {"donut", "cola"}));
             // Four services with one donut each give 4; this one adds 2 and makes 6. The target
             // of 5 is stepped over, so reaching it has to mean at least 5.
             t.Serve(t.Customer("Gus", "", {"donut", "donut"}));
         },
         Outcome::Completed},
        {"items: four donuts and a cola",
         "SideObjectiveServiceItem",
         {"ActionProbe", "itemID", "donut", 5},
         [](T& t) {
             for (int i = 0; i < 4; ++i)
                 t.Serve(t.Customer("Gus", "", {"donut"}));
             // A service without the item adds nothing, which leaves 4 of 5.
             t.Serve(t.Customer("Gus", "", {"cola"}));
         },
         Outcome::Open},

        // Tips.
        {"tips: 40, 0 and 70 of 100",
         "SideObjectiveGetTip",
         {"ActionOther ActionProbe", "tip", "100", 3},
         [](T& t) {
             // The tips add up: 40 + 0 + 70 = 110 passes 100. The class field is a list as well,
             // and ActionProbe is found as its second name.
             for (int tip : {40, 0, 70})
                 t.Complete(t.Customer("Gus"), tip);
         },
         Outcome::Completed},
        {"tips: 40, 0 and 50 of 100",
         "SideObjectiveGetTip",
         {"ActionOther ActionProbe", "tip", "100", 3},
         [](T& t) {
             // 40 + 0 + 50 = 90 falls short of 100. Three tips were given, as many as the count,
             // so the sum decides and not the number of tips.
             for (int tip : {40, 0, 50})
                 t.Complete(t.Customer("Gus"), tip);
         },
         Outcome::Open},

        // Full trays emptied; filling twice before a delivery still counts that delivery once.
        {"full tray: two cycles",
         "SideObjectiveFullTray",
         {"ActionProbe", "inventorycount", "4", 2},
         [](T& t) {
             for (int cycle = 0; cycle < 2; ++cycle) {
                 // A completion with 4 items arms the objective, and the delivery that follows
                 // counts and disarms it again.
                 t.HeroineCompletes(4);
                 t.HeroineCompletes<ActionDeliverItem>(0);
             }
         },
         Outcome::Completed},
        {"full tray: filled twice, emptied once",
         "SideObjectiveFullTray",
         {"ActionProbe", "inventorycount", "4", 2},
         [](T& t) {
             t.HeroineCompletes(4);
             // Filling an armed tray changes nothing, so the one delivery below gives 1 of 2.
             t.HeroineCompletes(4);
             t.HeroineCompletes<ActionDeliverItem>(0);
         },
         Outcome::Open},
        {"full tray: a tray not full disarms",
         "SideObjectiveFullTray",
         {"ActionProbe", "inventorycount", "4", 1},
         [](T& t) {
             t.HeroineCompletes(4);
             // Completing with 3 items takes back the arming by the 4 before, so the delivery
             // finds nothing to count.
             t.HeroineCompletes(3);
             t.HeroineCompletes<ActionDeliverItem>(0);
         },
         Outcome::Open},

        // Every offered item once; an id offered in two categories is one item.
        {"all items: each distinct id",
         "SideObjectiveAllItems",
         {"", "", "", 9},
         [](T& t) {
             // Customer empties the tray on each call, so it never holds all the items together;
             // what counts is the ids added over time. The second latte adds nothing new.
             for (const char* item : {"latte", "donut", "latte", "mocha"})
                 t.Customer("Gus").GetComponent<Inventory>()->AddItem(item);
         },
         Outcome::Completed,
         [](T& t) {
             // Mocha stands in both categories, which leaves three distinct ids: latte, mocha and
             // donut. That number replaces the 9 given in the data.
             t.level->SetPossibilities({{"coffee", {"latte", "mocha"}}, {"sweet", {"donut", "mocha"}}});
         }},
        {"all items: one missing",
         "SideObjectiveAllItems",
         {"", "", "", 9},
         [](T& t) {
             // Latte and mocha make 2 of the 3 offered ids; the repeated latte and the cola, which
             // is not offered, add none.
             for (const char* item : {"latte", "latte", "mocha", "cola"})
                 t.Customer("Gus").GetComponent<Inventory>()->AddItem(item);
         },
         Outcome::Open,
         [](T& t) {
             t.level->SetPossibilities({{"coffee", {"latte", "mocha"}}, {"sweet", {"donut", "mocha"}}});
         }},

        // Items of one category, counted at every addition.
        {"make of: three additions",
         "SideObjectiveMakeXOf",
         {"", "", "sweet", 3},
         [](T& t) {
             Inventory& tray = *t.nelka->GetComponent<Inventory>();
             // Here a repeated item does count again: donut, pie, donut make 3.
             for (const char* item : {"donut", "pie", "donut"})
                 tray.AddItem(item);
         },
         Outcome::Completed,
         [](T& t) {
             // The slots tie an item to its category, so they have to stand before the objective
             // is made.
             t.Slot("sweet", "donut");
             t.Slot("sweet", "donut");
             t.Slot("sweet", "pie");
             t.Slot("drinks", "cola");
         }},
        {"make of: a drink is another category",
         "SideObjectiveMakeXOf",
         {"", "", "sweet", 3},
         [](T& t) {
             // The two donuts make 2 of 3. Donut has two slots in this level, but an addition is
             // not counted once per slot, which would give 4.
             Inventory& tray = *t.nelka->GetComponent<Inventory>();
             for (const char* item : {"donut", "cola", "donut"})
                 tray.AddItem(item);
         },
         Outcome::Open,
         [](T& t) {
             t.Slot("sweet", "donut");
             t.Slot("sweet", "donut");
             t.Slot("drinks", "cola");
         }},

        // Walking, as the characters announce it each frame.
        {"distance: the heroine walks 50",
         "SideObjectiveDistance",
         {"", "", "50", 5},
         [](T&) {
             // The goal is the 50 in the value and not the count of 5: two announcements are
             // enough here, the second being past 50.
             Character::OnWalk.Raise(20.5f, "Nelka");
             Character::OnWalk.Raise(50.2f, "Nelka");
         },
         Outcome::Completed},
        {"distance: someone else walks",
         "SideObjectiveDistance",
         {"", "", "50", 5},
         [](T&) {
             // The 80 belongs to Gus and is ignored, and the heroine's 49.9 is just under the
             // goal.
             Character::OnWalk.Raise(80.0f, "Gus");
             Character::OnWalk.Raise(49.9f, "Nelka");
         },
         Outcome::Open},

        // A star in time: the score passes the first threshold.
        {"star: reached in time",
         "SideObjectiveStarInHalf",
         {"", "", "", 120},
         [](T& t) { t.level->SetScore(150); },
         Outcome::Completed},
        {"star: none reached", "SideObjectiveStarInHalf", {"", "", "", 120}, [](T&) {}, Outcome::Open},
    };
    return cases;
}

// The parameter is added only here, so the plain fixture stays usable for the TEST_F cases below.
class CountingObjectivesTable : public CountingObjectivesTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CountingObjectivesTable, IsReachedOrMissedThroughTheGamesEvents) {
    const Case& c = GetParam();
    // Preparation comes before the objective is made, since the slots and the offered items are
    // there for it to read. Most rows leave it out, and calling an empty function would throw.
    if (c.prepare)
        c.prepare(*this);
    MakeObjective(c.className, c.data);
    StartGameplay();
    c.play(*this);
    EXPECT_EQ(Name(Result()), std::string(Name(c.expected)));
    // The level's end settles an open objective as failed and changes no other.
    EndLevel();
    // An open row such as "fire: another actor does not count" must now read failed, while
    // completed, failed and never started keep their result.
    Outcome settled = c.expected == Outcome::Open ? Outcome::Failed : c.expected;
    EXPECT_EQ(Name(Result()), std::string(Name(settled)));
}

// GoogleTest accepts only letters, digits and underscores here, so "in a row: A A B B B" becomes
// in_a_row__A_A_B_B_B. Names must stay unique after that change; two titles that differ only in
// punctuation would clash.
std::string RowName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* at = info.param.name; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, CountingObjectivesTable, ::testing::ValuesIn(Cases()), RowName);

TEST_F(CountingObjectivesTest, FillingTheTrayAgainAddsNoSecondListener) {
    MakeObjective("SideObjectiveFullTray", {"ActionProbe", "inventorycount", "4", 3});
    StartGameplay();
    // Taken after the start, so the objective's own listeners are already included in the number.
    size_t listening = Action::OnActionCompleteEv.ListenerCount();
    HeroineCompletes(4);
    HeroineCompletes(4);
    EXPECT_EQ(Action::OnActionCompleteEv.ListenerCount(), listening);
    // The cast relies on the class name passed to MakeObjective above.
    EXPECT_TRUE(static_cast<SideObjectiveFullTray*>(objective)->IsArmed());
    HeroineCompletes<ActionDeliverItem>(0);
    // The first delivery counted and disarmed the tray, so this one must leave the counter at 1.
    HeroineCompletes<ActionDeliverItem>(0);
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(Action::OnActionCompleteEv.ListenerCount(), listening);
}

TEST_F(CountingObjectivesTest, AllItemsTargetsTheDistinctIdsAndTheMeterFollowsIt) {
    level->SetPossibilities(
        {{"coffee", {"latte", "mocha"}}, {"sweet", {"donut", "mocha"}}, {"tea", {"mint"}}});
    MakeObjective("SideObjectiveAllItems", {"", "", "", 9});
    StartGameplay();
    // Five entries are offered but mocha appears twice, which leaves latte, mocha, donut and mint:
    // 4, not the 9 given.
    EXPECT_EQ(objective->sideObjectiveInfo.timesToService, 4);
    // The meter is looked up by the number of steps, so it must be the one for the corrected
    // target of 4.
    EXPECT_TRUE(Find(SideObjective::MeterName(4))->IsActiveSelf());
    nelka->GetComponent<Inventory>()->AddItem("mocha");
    // One of four ids found fills a quarter.
    EXPECT_FLOAT_EQ(MeterFill(4), 0.25f);
}

TEST_F(CountingObjectivesTest, MetersFollowTheirOwnMeasure) {
    struct Row {
        const char* className;
        ObjectiveData data;
        bool meterShown;
    };
    // A single completion shows no meter, unless a progress bar fills it; a star shows none.
    for (const Row& row : {Row{"SideObjectiveComplete", {"ActionProbe", "", "", 1}, false},
                           Row{"SideObjectiveProgressBarCircle", {"ActionProbe", "", "", 1}, true},
                           Row{"SideObjectiveStarInHalf", {"", "", "", 1}, false},
                           Row{"SideObjectiveGetTip", {"ActionProbe", "tip", "100", 4}, true}}) {
        SCOPED_TRACE(row.className);
        // The previous row's objective is removed first, so that it can neither react to events
        // nor show a meter during the next row.
        if (objective)
            world.DestroyNow(*objective);
        MakeObjective(row.className, row.data);
        StartGameplay();
        Object* meter = Find(SideObjective::MeterName(row.data.count));
        EXPECT_EQ(meter->IsActiveSelf(), row.meterShown);
        // Rows with the same count share one meter, so it is hidden again by hand; otherwise the
        // star row would find the one that the progress circle switched on.
        meter->SetActive(false);
    }
    // Tips fill by the amount against param, not by the meter's count.
    Complete(Customer("Gus"), 30);
    // The tips row has to stay last in the list, because its objective is the one still alive
    // here. 30 of 100 fills 0.3, where one step of four would fill 0.25.
    EXPECT_FLOAT_EQ(MeterFill(4), 0.3f);
}

TEST_F(CountingObjectivesTest, FoundHiddenObjectsPutTheSearchAway) {
    // The objective looks for its objects under the one named after the current scene, so this
    // name has to match the parent created below.
    TMInitManager::currentScene = "Canteen";
    Object& canteen = world.CreateObject("Canteen");
    Object& reels = world.CreateObject("Reels", &canteen);
    // Switched off first, so that finding it active after the start shows the objective's work.
    reels.SetActive(false);
    objective = &MakeObjective("SideObjectiveHidden", {"HiddenObject", "hidden_object", "yes", 1});
    // Set between making the objective and starting gameplay, because the start is when the named
    // object is switched on.
    objective->sideObjectiveInfo.enabledObjects = "Reels";
    StartGameplay();
    EXPECT_TRUE(reels.IsActiveSelf());
    Hidden("Reel1").Tap();
    EXPECT_TRUE(Completed());
    EXPECT_FALSE(reels.IsActiveSelf());
    // The scene name is static and outlives the fixture, so it is cleared for the tests that
    // follow.
    TMInitManager::currentScene.clear();
}

}  // namespace
}  // namespace nk::testing
