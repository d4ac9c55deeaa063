#pragma once

#include "actors/actions/Action.h"
#include "actors/service/ActionSimple.h"

#include "engine/scene/Handle.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nk {

class SideObjectiveInfoHolder;

/// The helper looking at a poster about the objective. His start blocks the poster's
/// station and drops his repeated requests for it; at his end he queues a look
/// ("actionLookAtPoster") and a remark ("actionZeradPoster") behind himself, says a line
/// fitting the objective's count a second later and, with little else to do, walks back
/// to his home station after four seconds. For any other character it is a plain action.
class ActionPoster : public Action {
public:
    static constexpr const char* kLookRow = "actionLookAtPoster";
    static constexpr const char* kRemarkRow = "actionZeradPoster";
    static constexpr const char* kHomeTag = "HelperHome";
    static constexpr double kSayDelay = 1;       // seconds from the end to the line
    static constexpr double kSayFor = 3;         // seconds the line stays
    static constexpr double kHomeDelay = 4;      // seconds from the end to the walk home
    static constexpr size_t kIdleChainSize = 3;  // requests at most for the walk home

    static void Describe(Schema<ActionPoster>& schema);

    using TextLookup = std::function<std::optional<std::string>(std::string_view key)>;
    /// The remark for an objective `base` that has counted `counter`: the text of the
    /// first key `base` + n that exists for n from counter + 1 down to 1, else the text
    /// of `base`, else `base` itself. Texts beginning with "!" count as missing.
    static std::string PosterComment(const std::string& base, int counter, const TextLookup& lookup);

    void Init(const ActionData& data) override;
    void OnComplete() override;
};

/// A character saying the objective's line for the level: "TextBubble" and the level
/// id, followed for others than the heroine by the objective's count + 1. The heroine's
/// line blocks her station, drops her repeated requests and queues her listening
/// ("actionObjectiveQuestionListen") behind it. A character without a chain of its own
/// takes the pose the objective keeps in its item.
class ActionTextBubble : public Action {
public:
    static constexpr const char* kKeyPrefix = "TextBubble";
    static constexpr const char* kListenRow = "actionObjectiveQuestionListen";

    static void Describe(Schema<ActionTextBubble>& schema);

    /// The key of the line: `levelId` and, for others, `counter` + 1 when above 0.
    static std::string Key(const std::string& levelId, bool forPlayer, int counter);

    void Init(const ActionData& data) override;
    void Fire() override;
    void Timeout() override;
};

/// The heroine's call to stop at a station: she calls out while it lasts, and at its end
/// the action waiting at the station is served when it can be, and her further requests
/// for that station are dropped.
class ActionStop : public Action {
public:
    static constexpr const char* kCallKey = "TextBubble1_8";

    static void Describe(Schema<ActionStop>& schema);

    void Fire() override;
    void OnComplete() override;
};

/// A timed stay that ends the character's part once the objective is completed: then it
/// removes the character at once. Otherwise it frees the character's station and, with
/// an "#item", leaves it in the objective for the lines others say.
class ActionSimpleLeave : public ActionSimple {
public:
    static void Describe(Schema<ActionSimpleLeave>& schema);

    void Init(const ActionData& data) override;
};

/// A leave that fails an unfinished objective. A character that stands on no node (not
/// yet come in) simply vanishes and fails nothing.
class ActionFailDestroy : public ActionDestroy {
public:
    static void Describe(Schema<ActionFailDestroy>& schema);

    void Init(const ActionData& data) override;
};

/// Tells the station named by "#item" that it was served. Once the objective is
/// completed it does nothing at all and waits until its character is sent away.
class ActionForceService : public Action {
public:
    static void Describe(Schema<ActionForceService>& schema);

    void Init(const ActionData& data) override;
};

/// A customer's timed wait. Each wait of a character counts in its holder; the words of
/// the objective's "disable" clause name, wait by wait, an object that goes away when
/// the wait runs out ("none" for nothing), and the third word of its "emot" clause is the
/// wait's pose. Once a character has waited more often than the objective's target, its
/// next waits are served at once. The end of the working day fails an unfinished objective.
class ActionDisableItemTimeout : public ActionSimple {
public:
    static constexpr int kWaitEmotWord = 2;  // "emot A B": B is the wait's pose

    static void Describe(Schema<ActionDisableItemTimeout>& schema);

    std::string toBeDisabled;
    Ref<SideObjectiveInfoHolder> holder;

    void Init(const ActionData& data) override;
    void Timeout() override;
    /// Handler of the level's day end.
    void FailOnDayEnd();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
};

}  // namespace nk
