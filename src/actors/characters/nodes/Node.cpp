/*
 * Manages the places characters stand in: queue lines linked backwards from a station's head node,
 * follower seats, and special places. Node::Find picks a place for a tag; a character is listed as
 * incoming while it walks there, and Register makes it the occupant or sends it elsewhere. Clear
 * frees the place, after which MoveQueue pulls up the next character and a head node tells those
 * still walking to choose again. Those retries can trigger one another, so a shared round limits
 * them to one per character.
 */
#include "actors/characters/nodes/Node.h"

#include "actors/actions/Action.h"
#include "actors/characters/Character.h"
#include "actors/characters/CharacterLeader.h"
#include "actors/characters/ClassNames.h"
#include "actors/stations/Usable.h"
#include "framework/utils/Utils.h"
#include "profile/PlayerProfile.h"
#include "ui/bubbles/ImageBubble.h"

#include "engine/base/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace nk {

template <>
struct EnumNames<Node::Direction> {
    static constexpr std::pair<std::string_view, Node::Direction> values[] = {{"n", Node::Direction::n},
                                                                              {"e", Node::Direction::e},
                                                                              {"s", Node::Direction::s},
                                                                              {"w", Node::Direction::w}};
};

namespace {

// Longest line walked before a badly linked line (one that loops) is cut short.
constexpr int kMaxLineLength = 256;

/// Calls `visit` on each place of the line from `head` backwards until it returns false.
template <typename Visit>
void WalkLine(const NodeQueue* head, Visit&& visit) {
    int steps = 0;
    for (const NodeQueue* at = head; at && steps < kMaxLineLength; at = at->previousNode.Get(), ++steps) {
        if (!visit(*at))
            return;
    }
}

bool HasDigit(std::string_view text) {
    // The unsigned char parameter matters, since isdigit is undefined for negative values, which
    // plain char can hold.
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::string NameAt(const Object* object, int up) {
    for (int i = 0; i < up && object; ++i)
        object = object->Parent();
    // Climbing past the root gives an empty name, which has no digit and sorts first.
    return object ? object->Name() : std::string();
}

/// Active, enabled station nodes whose station carries the tag.
std::vector<NodeUsable*> StationNodes(std::string_view tag, const NodeUsable* except = nullptr) {
    std::vector<NodeUsable*> found;
    World* world = World::Current();
    if (!world)
        return found;
    for (NodeUsable* node : world->FindAll<NodeUsable>()) {
        if (node != except && node->IsActiveAndEnabled() && node->usable && node->StationTag() == tag)
            found.push_back(node);
    }
    return found;
}

/// Whether an active station carries the tag and has a customer node, though no such
/// node is open just now.
bool StationsClosed(const World& world, std::string_view tag) {
    for (Object* object : world.FindAllWithTag(tag)) {
        auto* station = object->GetComponent<Usable>();
        if (station && station->nodeNPC)
            return true;
    }
    return false;
}

/// The characters told to retry in the round under way. Retrying a group's leader
/// moves its followers, the seats they leave notify their lines again, and those
/// notifications would retry the same leader once more, and again, without end.
/// A round is open while any retry pass runs, nested ones included.
struct RetryRound {
    int depth = 0;
    std::vector<Ref<Character>> retried;
};

RetryRound& CurrentRound() {
    static RetryRound round;
    // One round is shared by all nodes, which is what lets nested passes on different lines see
    // who has already retried.
    return round;
}

class RetryRoundScope {
public:
    RetryRoundScope() { ++CurrentRound().depth; }
    ~RetryRoundScope() {
        RetryRound& round = CurrentRound();
        // Only the outermost scope forgets the characters. Clearing in a nested one would let them
        // retry again within the same round.
        if (--round.depth == 0)
            round.retried.clear();
    }
    // A copy would lower the depth twice for one increase.
    RetryRoundScope(const RetryRoundScope&) = delete;
    RetryRoundScope& operator=(const RetryRoundScope&) = delete;
};

/// Records the character in the round; false when it already retried in it.
bool FirstRetryInRound(Character& character) {
    std::vector<Ref<Character>>& retried = CurrentRound().retried;
    Ref<Character> ref(character);
    if (std::find(retried.begin(), retried.end(), ref) != retried.end())
        return false;
    retried.push_back(ref);
    return true;
}

NodeUsable* LongestLine(const std::vector<NodeUsable*>& nodes) {
    NodeUsable* longest = nullptr;
    // Starting at -1 lets a line of length 0 win, so the result is null only for an empty list. On
    // a tie the earlier node stays.
    int length = -1;
    for (NodeUsable* node : nodes) {
        int here = node->QueueLength();
        if (here > length) {
            longest = node;
            length = here;
        }
    }
    return longest;
}

}  // namespace

// Node ---------------------------------------------------------------------------

void Node::Describe(Schema<Node>& schema) {
    schema.Field("direction", &Node::direction);
}

// The base place keeps no record of anyone, so these three accept every character; the derived
// places add the bookkeeping.
bool Node::Clear(Character&) {
    return true;
}

bool Node::Register(Character&) {
    return true;
}

bool Node::ClearIncoming(Character&) {
    return true;
}

std::string_view Node::DirectionSuffix() const {
    switch (direction) {
        case Direction::n:
            return "_n";
        case Direction::e:
            return "_e";
        case Direction::s:
            return "_s";
        case Direction::w:
            return "_w";
    }
    return "";
}

// Prefers a free station, then one that is merely empty, then the end of the shortest line. With
// lines of 3 and 2 characters it returns the place behind the second. Null means either closed
// stations, which is not logged, or an error, which is.
Node* Node::Find(std::string_view targetTag) {
    try {
        World* world = World::Current();
        if (!world)
            throw std::runtime_error("no world");
        if (targetTag == "Exit") {
            Object* exit = world->FindWithTag("Exit");
            Usable* station = exit ? exit->GetComponent<Usable>() : nullptr;
            if (!station || !station->nodeNPC)
                throw std::runtime_error("no station tagged Exit with a customer node");
            return station->nodeNPC.Get();
        }
        std::vector<NodeUsable*> candidates = StationNodes(targetTag);
        // Closed stations are an ordinary state, so they give null quietly. A tag that no such
        // station carries is reported through the catch below.
        if (candidates.empty()) {
            if (StationsClosed(*world, targetTag))
                return nullptr;
            throw std::runtime_error("no station node for the tag");
        }
        const Object* first = &candidates.front()->GetObject();
        // The first candidate decides for all which level carries the number: the node, its parent
        // or its grandparent. A node "Place" under "Table2" gives 1. Names are compared as text,
        // and equal names keep their found order.
        int up = HasDigit(NameAt(first, 0)) ? 0 : HasDigit(NameAt(first, 1)) ? 1 : 2;
        std::stable_sort(candidates.begin(), candidates.end(), [up](NodeUsable* a, NodeUsable* b) {
            return NameAt(&a->GetObject(), up) < NameAt(&b->GetObject(), up);
        });
        for (NodeUsable* node : candidates) {
            if (node->Free())
                return node;
        }
        // Empty ignores characters on their way, so this pass accepts a place someone is already
        // walking to.
        for (NodeUsable* node : candidates) {
            if (node->Empty())
                return node;
        }
        NodeUsable* shortest = nullptr;
        for (NodeUsable* node : candidates) {
            if (!shortest || node->QueueLength() < shortest->QueueLength())
                shortest = node;
        }
        return shortest->LastNode();
    } catch (const std::exception& error) {
        Log::Error("Error when finding {}", targetTag);
        Log::Error("{}", error.what());
        return nullptr;
    }
}

// NodeFollower -------------------------------------------------------------------

void NodeFollower::Describe(Schema<NodeFollower>& schema) {
    schema.Field("parentNode", &NodeFollower::parentNode);
}

Character* NodeFollower::GetCharacter() const {
    return _current.Get();
}

bool NodeFollower::Free() const {
    return !_current;
}

bool NodeFollower::Empty() const {
    return !_current;
}

bool NodeFollower::Register(Character& character) {
    // Registering the same character again succeeds, while a different one is refused and the seat
    // stays as it is.
    if (_current && _current.Get() != &character)
        return false;
    _current = &character;
    return true;
}

bool NodeFollower::Clear(Character& character) {
    if (_current && _current.Get() != &character)
        return false;
    // Clearing an empty seat also succeeds, but the parent hears of it only when somebody really
    // left. The seat is reset before that, so the parent already sees it free.
    const bool freed = bool(_current);
    _current.Reset();
    NodeQueue* parent = parentNode.Get();
    if (freed && parent)
        parent->OnFollowerClear();
    return true;
}

// NodeQueue ----------------------------------------------------------------------

void NodeQueue::Describe(Schema<NodeQueue>& schema) {
    schema.Field("index", &NodeQueue::index)
        .Field("previousNode", &NodeQueue::previousNode)
        .Field("followerNodes", &NodeQueue::followerNodes);
}

// Gives each seat its link back, without which NodeFollower::Clear could not report to this place.
void NodeQueue::OnCreate() {
    for (const Ref<NodeFollower>& seat : followerNodes) {
        if (NodeFollower* follower = seat.Get())
            follower->parentNode = this;
    }
}

Character* NodeQueue::GetCharacter() const {
    return _current.Get();
}

// Handles of destroyed characters may remain in the list, so only live ones are counted.
int NodeQueue::IncomingCount() const {
    return int(
        std::count_if(_incoming.begin(), _incoming.end(), [](const Ref<Character>& c) { return bool(c); }));
}

bool NodeQueue::AnyFollowerSeated() const {
    return std::any_of(followerNodes.begin(), followerNodes.end(),
                       [](const Ref<NodeFollower>& seat) { return seat && seat->GetCharacter() != nullptr; });
}

// Nobody stands here, sits at a follower seat or is on the way. Empty drops the last condition, so
// a place with one walker coming is empty but not free.
bool NodeQueue::Free() const {
    return !_current && !AnyFollowerSeated() && IncomingCount() == 0;
}

bool NodeQueue::Empty() const {
    return !_current && !AnyFollowerSeated();
}

void NodeQueue::Incoming(Character& character) {
    Ref<Character> ref(character);
    // A character is listed once however often it is announced, and one cancel therefore removes
    // it.
    if (std::find(_incoming.begin(), _incoming.end(), ref) == _incoming.end())
        _incoming.push_back(ref);
}

void NodeQueue::IncomingCancel(Character& character) {
    std::erase(_incoming, Ref<Character>(character));
}

bool NodeQueue::ClearIncoming(Character& character) {
    auto before = _incoming.size();
    IncomingCancel(character);
    return _incoming.size() != before;
}

void NodeQueue::GlobalIncomingCancel(Character& character) {
    World* world = World::Current();
    if (!world)
        return;
    for (NodeQueue* node : world->FindAll<NodeQueue>())
        node->IncomingCancel(character);
}

void NodeQueue::DropIncoming() {
    RetryRoundScope round;
    // The list is taken away before the loop, because a retry may choose this same place and add
    // to `_incoming` while the others are still being told.
    std::vector<Ref<Character>> waiting = std::move(_incoming);
    _incoming.clear();
    for (const Ref<Character>& character : waiting) {
        Character* retrying = character.Get();
        if (!retrying)
            continue;
        if (FirstRetryInRound(*retrying))
            retrying->MoveRetry();
        else
            Incoming(*retrying);  // its retry in this round sent it here
    }
}

void NodeQueue::RetryIncoming() {
    DropIncoming();
}

void NodeQueue::TakePlace(Character& character) {
    _current = &character;
    // The arriving character leaves the list before DropIncoming runs, or it would be told to
    // retry the place it has just taken.
    IncomingCancel(character);
    // Only the head node stands at the station; places further back do not register their
    // character with it.
    if (auto* head = dynamic_cast<NodeUsable*>(this); head && head->usable)
        head->usable->RegisterCharacter(character);
    DropIncoming();
}

bool NodeQueue::Register(Character& character) {
    Character* standing = _current.Get();
    if (standing && standing != &character) {
        // With places behind it, the newcomer can look for another spot, so the occupant stays.
        if (previousNode) {
            character.MoveRetry();
            return false;
        }
        // The last place of a full line: the one waiting longest there gives way.
        _current.Reset();
        // The place is already reset, so if leaving makes this character call Clear here, it is no
        // longer the occupant and the line does not move.
        standing->ForceLeave("Exit");
    }
    TakePlace(character);
    return true;
}

bool NodeQueue::Clear(Character& character) {
    // A character that is not the occupant changes nothing, so a late or repeated Clear cannot
    // free the place under someone else.
    if (_current.Get() != &character)
        return false;
    _current.Reset();
    MoveQueue();
    return true;
}

void NodeQueue::MoveQueue() {
    NodeQueue* behind = previousNode.Get();
    // Follower seats count too: the line waits until the whole group has left, not just its
    // leader.
    if (!Empty() || !behind)
        return;
    // The occupant directly behind comes first, then characters walking to that place. Only when
    // there are neither is someone fetched from another line.
    if (Character* next = behind->GetCharacter()) {
        next->MoveToNode(this);
    } else if (behind->IncomingCount() == 0) {
        if (Character* foreigner = FindForeigner(index))
            foreigner->MoveToNode(this);
    } else {
        // A copy, since redirecting a character can change the list behind during the loop.
        std::vector<Ref<Character>> walking = behind->_incoming;
        for (const Ref<Character>& character : walking) {
            if (Character* redirected = character.Get())
                redirected->MoveToNode(this);
        }
    }
}

Usable* NodeQueue::OwningUsable() const {
    // A place that is neither under a station nor a head node has no owner, and FindForeigner then
    // returns null.
    if (auto* station = GetObject().GetComponentInParent<Usable>())
        return station;
    auto* head = dynamic_cast<const NodeUsable*>(this);
    return head ? head->usable.Get() : nullptr;
}

Character* NodeQueue::FindForeigner(int placeIndex) const {
    try {
        Usable* station = OwningUsable();
        if (!station)
            return nullptr;
        NodeUsable* longest =
            LongestLine(StationNodes(station->GetObject().Tag(), dynamic_cast<const NodeUsable*>(this)));
        if (!longest)
            return nullptr;
        int length = longest->QueueLength();
        // Moves somebody only if it brings them nearer a head. For place 0 and a line of 3 the
        // last character, at index 2, comes over; for place 1 and a line of 2 the test 2 < 2
        // fails.
        if (length > 1 && placeIndex + 1 < length)
            return longest->LastCharacter();
        return nullptr;
    } catch (const std::exception& error) {
        Log::Warning("{}", error.what());
        return nullptr;
    }
}

// NodeUsable ---------------------------------------------------------------------

void NodeUsable::Describe(Schema<NodeUsable>& schema) {
    schema.Field("usable", &NodeUsable::usable).Field("_isExit", &NodeUsable::_isExit);
}

void NodeUsable::OnCreate() {
    // Still needed for the seats' back links, which the base sets up.
    NodeQueue::OnCreate();
    int number = 0;
    WalkLine(this, [&](const NodeQueue& place) {
        // Numbers the line from the head, 0, 1, 2 and so on. FindForeigner compares these numbers
        // with the length of other lines.
        const_cast<NodeQueue&>(place).index = number++;
        return true;
    });
}

void NodeUsable::OnEnable() {
    // A newly enabled station lets characters bound for its tag choose again. The handle is
    // checked because the node may be gone a frame later.
    Utils::WaitFrame(this, [self = Ref<NodeUsable>(this)] {
        if (NodeUsable* node = self.Get())
            node->NotifyAllIncoming();
    });
}

bool NodeUsable::IsStationBusy() const {
    Usable* station = usable.Get();
    return station && station->isBusy;
}

std::string NodeUsable::StationTag() const {
    Usable* station = usable.Get();
    return station ? station->GetObject().Tag() : std::string();
}

bool NodeUsable::Free() const {
    // A busy station is neither free nor empty even with nobody at it, so Find passes it over in
    // its first two passes and MoveQueue brings no one up.
    return !IsStationBusy() && NodeQueue::Free();
}

bool NodeUsable::Empty() const {
    return !IsStationBusy() && NodeQueue::Empty();
}

bool NodeUsable::Register(Character& character) {
    // An exit takes everyone and records no one, so it can never be full.
    if (_isExit)
        return true;
    Character* standing = _current.Get();
    // Unlike the last place of a line, the head never makes its occupant give way; the newcomer
    // retries instead.
    if (standing && standing != &character) {
        character.MoveRetry();
        return false;
    }
    TakePlace(character);
    return true;
}

bool NodeUsable::Clear(Character& character) {
    // The station drops the character even if it is not the occupant here; the base call then
    // decides whether the line moves.
    if (Usable* station = usable.Get())
        station->UnregisterCharacter(character);
    return NodeQueue::Clear(character);
}

void NodeUsable::MoveQueue() {
    if (!GetObject().IsActive())
        return;
    NodeQueue::MoveQueue();
    // Runs after the line has moved, so those told to retry choose with the new occupancy in view.
    NotifyAllIncoming();
}

void NodeUsable::OnFollowerClear() {
    const std::int64_t frame = GetWorld().GetTime().frameCount;
    // A group leaving together frees several seats in one frame. The first schedules the move and
    // the rest return here, so the line is moved once.
    if (_seatFreedFrame == frame)
        return;
    _seatFreedFrame = frame;
    Utils::WaitFrame(this, [self = Ref<NodeUsable>(this)] {
        if (NodeUsable* node = self.Get())
            node->MoveQueue();
    });
}

// Counts up to the first empty place: taken, taken, empty, taken gives 2.
int NodeUsable::QueueLength() const {
    int length = 0;
    WalkLine(this, [&](const NodeQueue& place) {
        if (place.Empty())
            return false;
        ++length;
        return true;
    });
    return length;
}

NodeQueue* NodeUsable::LastNode() const {
    const NodeQueue* last = this;
    const NodeQueue* firstEmpty = nullptr;
    WalkLine(this, [&](const NodeQueue& place) {
        last = &place;
        if (place.Empty()) {
            firstEmpty = &place;
            return false;
        }
        return true;
    });
    // With the first two places taken it returns the third. In a full line it returns the last
    // place, where Register makes the occupant give way.
    return const_cast<NodeQueue*>(firstEmpty ? firstEmpty : last);
}

Character* NodeUsable::LastCharacter() const {
    Character* last = nullptr;
    WalkLine(this, [&](const NodeQueue& place) {
        Character* here = place.GetCharacter();
        // Stops at a place without a character even if its follower seats are still taken, so it
        // can end earlier than QueueLength.
        if (!here)
            return false;
        last = here;
        return true;
    });
    return last;
}

void NodeUsable::NotifyAllIncoming() {
    // Opened around all lines of the tag, so a character moved from one line to another by its
    // retry is not retried again there.
    RetryRoundScope round;
    for (NodeUsable* head : StationNodes(StationTag())) {
        // The line is collected as handles first, because retries run other code that may destroy
        // places during the loop.
        std::vector<Ref<NodeQueue>> line;
        WalkLine(head, [&](const NodeQueue& place) {
            line.emplace_back(const_cast<NodeQueue*>(&place));
            return true;
        });
        for (const Ref<NodeQueue>& place : line) {
            if (NodeQueue* node = place.Get())
                node->RetryIncoming();
        }
    }
}

// NodeBrawl ----------------------------------------------------------------------

void NodeBrawl::Describe(Schema<NodeBrawl>& schema) {
    schema.Field("nodeUsable", &NodeBrawl::nodeUsable);
}

bool NodeBrawl::Register(Character& character) {
    NodeUsable* table = nodeUsable.Get();
    Character* seated = table ? table->GetCharacter() : nullptr;
    Action* order = seated ? Utils::GetActiveComponent<Action>(seated) : nullptr;
    // Needs an empty place and a seated character whose active action is the brawl order. With
    // nobody seated the order is null, for which IsA gives false, and the newcomer leaves.
    if (_current || !ClassNames::IsA(order, "ActionRequireItemBrawl")) {
        character.ForceLeave("Exit");
        return false;
    }
    auto* group = seated->GetComponent<CharacterLeader>();
    if (!group)
        group = seated->GetObject().AddComponent<CharacterLeader>();
    group->followers.emplace_back(character);
    character.isFollower = true;
    character.leader = seated;
    // Called once the newcomer is in the group, so the handler already finds it among the
    // followers.
    ClassNames::Call(*order, "StartBrawl");
    _current = &character;
    return true;
}

void NodeBrawl::ForceLeave() {
    Character* brawler = _current.Get();
    if (!brawler)
        return;
    Character* seated = nodeUsable ? nodeUsable->GetCharacter() : nullptr;
    // Taken out of the group before leaving, since a follower still listed would be destroyed
    // along with the leader.
    if (auto* group = seated ? seated->GetComponent<CharacterLeader>() : nullptr)
        std::erase(group->followers, Ref<Character>(brawler));
    brawler->leader.Reset();
    brawler->isFollower = false;
    brawler->ForceLeave("Exit");
    _current.Reset();
}

// NodeQueueTheater ---------------------------------------------------------------

void NodeQueueTheater::Describe(Schema<NodeQueueTheater>& schema) {
    schema.Field("imageBubble", &NodeQueueTheater::imageBubble);
}

void NodeQueueTheater::OnUpdate() {
    ImageBubble* bubble = imageBubble.Get();
    // Closes the bubble as soon as nobody stands at this place.
    if (bubble && bubble->IsActiveAndEnabled() && !_current)
        bubble->CloseBubble(true);
}

// NodeListener -------------------------------------------------------------------

void NodeListener::Describe(Schema<NodeListener>& schema) {
    schema.Field("Destroyer", &NodeListener::Destroyer)
        .Field("InvokedFunction", &NodeListener::InvokedFunction)
        .Field("InvokingUsable", &NodeListener::InvokingUsable)
        .Field("OnlyOnce", &NodeListener::OnlyOnce)
        .Field("Cooldown", &NodeListener::Cooldown);
}

bool NodeListener::HintSeen() const {
    // Without a hint name there is nothing to look up, so the listener is not removed on that
    // ground.
    if (Destroyer.empty())
        return false;
    auto profile = PlayerProfile::Data();
    return profile && profile->WasHintSeen(Destroyer);
}

void NodeListener::OnStart() {
    if (HintSeen()) {
        GetWorld().Destroy(*this);
        return;
    }
    _myNode = GetComponent<NodeQueue>();
}

void NodeListener::OnUpdate() {
    // With `OnlyOnce` there is no waiting: the node is checked on every update until someone
    // stands there.
    if (!OnlyOnce && _cooldown < Cooldown) {
        _cooldown += float(GetWorld().GetTime().deltaTime);
        return;
    }
    NodeQueue* node = _myNode.Get();
    if (node && node->GetCharacter()) {
        if (Usable* station = InvokingUsable.Get())
            Registry::Broadcast(station->GetObject(), InvokedFunction);
        // The listener also goes when no station is set, since only the broadcast depends on it.
        if (OnlyOnce || HintSeen()) {
            GetWorld().Destroy(*this);
            return;
        }
    }
    // Restarts the wait whether or not anyone stood here. With a cooldown of 2 seconds the node is
    // checked about once every 2 seconds, and a character who comes and goes in between is not
    // noticed.
    if (_cooldown >= Cooldown)
        _cooldown = 0;
}

}  // namespace nk
