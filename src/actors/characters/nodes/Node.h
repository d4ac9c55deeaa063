#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nk {

class Character;
class Usable;
class ImageBubble;
template <typename T>
class Schema;

/// A place a character can stand on. A plain node is a waypoint: it takes anybody and
/// records nothing. Its direction is the way a character standing here faces.
///
/// The character calls, in this order: Incoming (queue places) when it sets out,
/// ClearIncoming on its former target when it changes target, Register on arrival
/// (a refused character has already been sent elsewhere) and Clear when it leaves.
class Node : public Component {
public:
    enum class Direction { n = 0, e = 1, s = 2, w = 3 };

    Direction direction = Direction::s;

    /// The place can take a new character now.
    virtual bool Free() const { return true; }
    /// Nobody occupies the place (characters walking here do not count).
    virtual bool Empty() const { return true; }
    /// The character leaves the place; false when it did not stand here.
    virtual bool Clear(Character& character);
    /// The character arrived; false when it was refused (and sent to retry or away).
    virtual bool Register(Character& character);
    /// The character no longer walks here; tells whether it was announced.
    virtual bool ClearIncoming(Character& character);

    /// "_n", "_e", "_s" or "_w" for the node's direction.
    std::string_view DirectionSuffix() const;

    /// Where a customer should walk for a target tag: for "Exit" the customer node of the
    /// station tagged "Exit"; otherwise, among the active station nodes of stations with
    /// that tag (ordered by the digits in their names), the first free one, else the first
    /// empty one, else the end of the shortest line. Null, with an error logged, when
    /// there is no such station. Null without an error while such stations exist but
    /// every one has its customer node closed (a brawling or wrecked tavern table): in
    /// play that is an ordinary moment.
    static Node* Find(std::string_view targetTag);

    static void Describe(Schema<Node>& schema);
};

class NodeQueue;

/// A seat for one follower of a group, beside a queue place.
class NodeFollower : public Node {
public:
    Ref<NodeQueue> parentNode;

    Character* GetCharacter() const;

    bool Free() const override;
    bool Empty() const override;
    /// False when another character sits here; else empties the seat and, when the
    /// character sat here, lets the parent place move its line up. Clearing a seat that
    /// is already empty (a follower that left it earlier and is still walking) tells
    /// nobody: nothing was freed.
    bool Clear(Character& character) override;
    /// False when occupied; else the character takes the seat.
    bool Register(Character& character) override;

    static void Describe(Schema<NodeFollower>& schema);

private:
    Ref<Character> _current;
};

/// One place of a waiting line. `previousNode` is the place behind it; `index` its
/// number in the line (0 for the station node at its head).
class NodeQueue : public Node {
public:
    int index = 0;
    Ref<NodeQueue> previousNode;
    std::vector<Ref<NodeFollower>> followerNodes;

    Character* GetCharacter() const;
    int IncomingCount() const;

    /// Nobody stands here, no follower seat is taken and nobody is walking here.
    bool Free() const override;
    /// Nobody stands here and no follower seat is taken.
    bool Empty() const override;
    bool Clear(Character& character) override;
    bool Register(Character& character) override;
    bool ClearIncoming(Character& character) override;

    /// Records a character that set out for this place (once).
    void Incoming(Character& character);
    void IncomingCancel(Character& character);
    /// Removes the character from the incoming list of every active queue place.
    static void GlobalIncomingCancel(Character& character);
    /// Empties the incoming list and tells each character on it, in order, to retry.
    /// Within one round of retries (this call, or a NotifyAllIncoming, and all that they
    /// set off) a character retries once: one that already retried stays announced where
    /// that retry sent it, and tries again when it arrives or at the next round.
    void RetryIncoming();

    /// A customer from another line of the same station tag for this place: the last of
    /// the longest such line when that line is longer than 1 and than index + 1.
    Character* FindForeigner(int index) const;

    /// Moves the line up into this place when it is empty and has a place behind it.
    virtual void MoveQueue();
    /// A follower seat of this place was freed.
    virtual void OnFollowerClear() {}

    /// The station this place belongs to: the nearest one above it in the hierarchy.
    Usable* OwningUsable() const;

    static void Describe(Schema<NodeQueue>& schema);

protected:
    void OnCreate() override;
    /// Step 2 of a registration: the newcomer takes the place, the others retry.
    void TakePlace(Character& character);
    bool AnyFollowerSeated() const;
    void DropIncoming();

    Ref<Character> _current;
    std::vector<Ref<Character>> _incoming;
};

/// The head of a station's line, where a customer is served. An exit place takes
/// anybody without recording them.
class NodeUsable : public NodeQueue {
public:
    Ref<Usable> usable;
    bool _isExit = false;

    /// False while the station is busy, else as a queue place.
    bool Free() const override;
    bool Empty() const override;
    bool Clear(Character& character) override;
    bool Register(Character& character) override;
    void MoveQueue() override;
    /// Moves the line up one frame later; the seats freed within one frame share that
    /// one move.
    void OnFollowerClear() override;

    /// Places from the head that are not empty, up to the first empty one.
    int QueueLength() const;
    /// The first empty place from the head, else the last place of the line.
    NodeQueue* LastNode() const;
    /// The character at the end of the unbroken run of occupied places from the head.
    Character* LastCharacter() const;
    /// Every place of every line of this station tag (this one included) lets its
    /// incoming characters retry, heads first, as one round of retries.
    void NotifyAllIncoming();

    /// Whether the station served from here is working.
    bool IsStationBusy() const;
    /// The tag of the station served from here; "" without one.
    std::string StationTag() const;

    static void Describe(Schema<NodeUsable>& schema);

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    /// The frame in which the move after a freed seat was last scheduled.
    std::int64_t _seatFreedFrame = -1;
};

/// A place beside a seated tavern customer where a brawler joins that customer's group.
class NodeBrawl : public NodeQueue {
public:
    Ref<NodeUsable> nodeUsable;

    bool Register(Character& character) override;
    /// Sends the brawler standing here to the exit and empties the place.
    void ForceLeave();

    static void Describe(Schema<NodeBrawl>& schema);
};

/// A theater place whose bubble closes when nobody stands on it.
class NodeQueueTheater : public NodeQueue {
public:
    Ref<ImageBubble> imageBubble;

    static void Describe(Schema<NodeQueueTheater>& schema);

protected:
    void OnUpdate() override;
};

/// Beside a queue place: calls a method of a station's object by name while a character
/// stands on the place, once or at most every `Cooldown` seconds. It removes itself
/// once the current profile has seen the hint `Destroyer`.
class NodeListener : public Component {
public:
    std::string Destroyer;
    std::string InvokedFunction;
    Ref<Usable> InvokingUsable;
    bool OnlyOnce = true;
    float Cooldown = 0;

    static void Describe(Schema<NodeListener>& schema);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool HintSeen() const;

    Ref<NodeQueue> _myNode;
    float _cooldown = 0;
};

}  // namespace nk
