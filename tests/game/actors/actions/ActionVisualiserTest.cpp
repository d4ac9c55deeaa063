/*
 * Checks the preview ids given to queued pick requests. An id is made of product parts, a trailing
 * "_" while the product is unfinished, then ":" and a number from the shared counter `UID`. Each
 * test builds a queue by hand, sets the counter, asks for one more request, and then looks at the
 * returned id and at the queue, whose elements may be relabelled on the way.
 */
#include "actors/actions/ActionVisualiserHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nk {
namespace {

struct Queued {
    std::string actionId;  // the request's action id
    std::string visualId;
};

struct Case {
    const char* name;
    std::vector<Queued> chain;
    ActionVisualiserHelper::Query query;
    std::string expected;
    std::vector<std::string> chainAfter;  // visual ids of the queued elements afterwards
    // How far `UID` moves. It is kept apart from `expected` because a number can be used up even
    // when the returned id is empty.
    int numbersTaken;
};

constexpr const char* kItem = "controllablePickItem";
constexpr const char* kStocker = "controllablePickStocker";
constexpr const char* kCompound = "controllablePickCompound";
constexpr const char* kItemOrCompound = "controllablePickItemOrCompound";

// Leaves `keys` unset; the caller must point it at the product list before the query is used.
// Without `compound` there is no product in hand.
ActionVisualiserHelper::Query Ask(std::string actionId, std::string item,
                                  std::optional<std::string> compound = {}, bool restocks = false) {
    ActionVisualiserHelper::Query query;
    query.actionId = std::move(actionId);
    query.item = std::move(item);
    query.compound = std::move(compound);
    query.stationRestocks = restocks;
    return query;
}

TEST(ActionVisualiserTest, GivesEachRequestItsPreviewId) {
    // Parts are matched against the start of these keys. "bun_" plus "meat" begins
    // "bun_meat_sauce" and gives "bun_meat_"; adding "sauce" completes the key, so the last "_"
    // goes. "cake" cannot follow "bun_" but begins "cake_cream", so it starts its own product.
    // "tea" begins no key and stays plain.
    const std::vector<std::string> keys = {"bun_meat_sauce", "cake_cream", "bun_cheese"};
    // UID is 7 before every case, so the next number is 8.
    const std::vector<Case> cases = {
        {"shelf pick", {}, Ask(kItem, "cola"), "cola:8", {}, 1},
        {"second shelf pick", {{kItem, "cola:7"}}, Ask(kItem, "cola"), "cola:8", {"cola:7"}, 1},
        {"restocker pick takes no number", {}, Ask(kStocker, "iron", {}, true), "", {}, 0},
        {"stock pick", {}, Ask(kStocker, "cola"), "cola:8", {}, 1},
        {"continues the queued product",
         {{kItem, "cola:3"}, {kCompound, "bun_:7"}},
         Ask(kCompound, "meat"),
         "bun_meat_:8",
         {"cola:3", "bun_meat_:8"},
         1},
        {"finishes the queued product",
         {{kCompound, "bun_:6"}, {kCompound, "bun_meat_:6"}},
         Ask(kCompound, "sauce"),
         "bun_meat_sauce:8",
         {"bun_meat_sauce:8", "bun_meat_sauce:8"},
         1},
        {"starts a product of its own",
         {{kCompound, "bun_:7"}},
         Ask(kCompound, "cake"),
         "cake_:8",
         {"bun_:7"},
         1},
        {"a part of nothing", {{kCompound, "bun_:7"}}, Ask(kCompound, "tea"), "tea:8", {"bun_:7"}, 1},
        {"continues the product in hand", {}, Ask(kCompound, "meat", "bun_"), "bun_meat_:8", {}, 1},
        {"finishes the product in hand", {}, Ask(kCompound, "cheese", "bun_"), "bun_cheese:8", {}, 1},
        {"fits no product in hand", {}, Ask(kCompound, "tea", "bun_"), "tea:8", {}, 1},
        {"first part without a product in hand", {}, Ask(kCompound, "cake"), "cake_:8", {}, 1},
        {"pick-or-compound without a queued product", {}, Ask(kItemOrCompound, "bun"), "bun:8", {}, 1},
        // The queued icon already ends in "_", so the key looked for has a double "_".
        {"pick-or-compound behind a product",
         {{kCompound, "bun_:7"}},
         Ask(kItemOrCompound, "meat"),
         "",
         {"bun_:7"},
         1},
        {"a timer start shows nothing",
         {{kItem, "cola:7"}},
         Ask("controllableStartTimer", "cola"),
         "",
         {"cola:7"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because `Visualise` changes the elements in place.
        std::vector<Controllable::ActionChainElement> chain;
        for (const Queued& q : c.chain) {
            Controllable::ActionChainElement element;
            element.actionData.id = q.actionId;
            element.actionId = q.visualId;
            chain.push_back(element);
        }
        ActionVisualiserHelper::Query query = c.query;
        // The cases are const, so the key list is set on a copy.
        query.keys = &keys;
        // The counter is shared by all calls. Without this reset the numbers of one case would
        // depend on the cases before it.
        ActionVisualiserHelper::UID = 7;

        EXPECT_EQ(ActionVisualiserHelper::Visualise(chain, query), c.expected);
        std::vector<std::string> after;
        for (const auto& element : chain)
            after.push_back(element.actionId);
        EXPECT_EQ(after, c.chainAfter);
        EXPECT_EQ(ActionVisualiserHelper::UID, 7 + c.numbersTaken);
    }
}

TEST(ActionVisualiserTest, RelabelsOnlyTheLastElementsGroup) {
    const std::vector<std::string> keys = {"bun_meat_sauce"};
    std::vector<Controllable::ActionChainElement> chain(4);
    // The last element has number 5, so the first and last form its group. The two between them
    // have no ":" and so belong to no group.
    const char* ids[] = {"bun_:5", "", "cola", "bun_:5"};
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i].actionData.id = kCompound;
        chain[i].actionId = ids[i];
    }
    chain[1].actionData.id = kItem;
    ActionVisualiserHelper::Query query = Ask(kCompound, "meat");
    query.keys = &keys;
    ActionVisualiserHelper::UID = 10;

    // The next number after 10 is 11. "sauce" is still to come, so the id keeps its trailing "_",
    // and both members of the group take the same new id.
    EXPECT_EQ(ActionVisualiserHelper::Visualise(chain, query), "bun_meat_:11");
    // Elements without a number are never relabelled.
    EXPECT_EQ(chain[0].actionId, "bun_meat_:11");
    EXPECT_EQ(chain[1].actionId, "");
    EXPECT_EQ(chain[2].actionId, "cola");
    EXPECT_EQ(chain[3].actionId, "bun_meat_:11");
}

}  // namespace
}  // namespace nk
