#pragma once

#include "AutoObjectives.h"

#include <optional>
#include <string>
#include <vector>

namespace nk::drive {

/// What a press on a station asks the heroine to do, read from the click action of the
/// station's current state. A starter begins making its item (a cooker, or the source
/// that fills an idle place timer); a cooking station is making it; a chore is work
/// that earns nothing by itself, done when there is nothing better. On the movie set, a
/// set prop is open for the director's order (working it delivers the prop), the set
/// waits for the heroine to call the next step, and a photo station takes the picture
/// every waiting photo customer wants. At a venue, a station may call for her: a waiting
/// station whose countdown runs, the dog's place while a customer feeds him, the theater
/// door with a ticket holder at its head while it is closed or letting people in; a fire
/// that is out or burning low wants tending; a brawling table is calmed by holding it
/// down (she stays while nothing else is asked of her) or by bursts of taps.
enum class StationRole {
    Other,
    Source,
    Restocker,
    Delivery,
    Register,
    Cleaning,
    Starter,
    Cooking,
    Chore,
    SetProp,
    Direct,
    Photo,
    Answer,
    Tend,
    CalmHold,
    CalmBurst
};

/// A station as the player sees it.
struct StationView {
    std::string name;
    StationRole role = StationRole::Other;
    /// Source: the product a pick yields; starter and cooking station: the one it makes;
    /// set prop: the prop it delivers.
    std::string item;
    /// Source with a stock: the units left; -1 when picks never run out.
    int stock = -1;
    /// Restocker: the name of the station whose stock it fills.
    std::string feeds;
};

/// A customer's order being waited for at a station.
struct OrderView {
    /// Where the heroine delivers it.
    std::string station;
    /// The units still owed, one entry per unit.
    std::vector<std::string> owed;
    /// 0 to 100; lower is more urgent.
    int patience = 100;
};

/// One request in the heroine's queue: the station pressed, its role then and, for a
/// pick, the product it will yield.
struct QueuedView {
    std::string station;
    StationRole role = StationRole::Other;
    std::string item;
};

/// Everything the automatic player decides from: the stations, the waiting orders and
/// payers, what the heroine carries and what she was asked to do already.
struct PlayView {
    std::vector<StationView> stations;
    std::vector<OrderView> orders;
    std::vector<std::string> carried;
    /// Head first; the running request included.
    std::vector<QueuedView> queued;
    int traySize = 5;
    /// Customers waiting at the cash register to pay.
    int payers = 0;
    /// The products assembled from parts, as their parts joined by "_".
    std::vector<std::string> compounds;
    /// The product the heroine is assembling: the parts so far, each followed by "_";
    /// empty when none.
    std::string assembling;
    /// The set props in the room, open or not: an order owing one is served by working
    /// its prop, never from the tray.
    std::vector<std::string> props;
    /// Customers waiting for a photo.
    int photoRequests = 0;
    /// Things shown for a moment that are tapped where they stand (the collectible mouse,
    /// a hidden object, a hiding animal peeking out), the most fleeting first.
    std::vector<std::string> taps;
    /// Stations where a courier waits with a package for her to collect.
    std::vector<std::string> couriers;
    /// What the level's side objective asks of her choices.
    ObjectiveView objective;
};

/// The press chosen: a station by name, the tray slot showing a carried product, or a
/// scene object tapped where it shows.
struct PlayPress {
    enum class Kind { Station, TraySlot, Tap };
    Kind kind = Kind::Station;
    /// The station's or object's name, or the product id of the tray slot.
    std::string target;

    bool operator==(const PlayPress&) const = default;
};

/// How many requests may wait in the heroine's queue before the player stops pressing:
/// a longer queue plans on a room that has changed by the time she gets there.
inline constexpr size_t kMaxQueuedRequests = 3;

/// The next press a good player makes, or nothing when every useful press is made.
/// In order: tap what shows for a moment (it asks nothing of the heroine, so even with
/// her queue full); calm a brawl (a tap burst even behind a queued one; while she holds a
/// brawl down nothing else is pressed, since that would make her let go); answer a station
/// that calls for her (a press there stops its clock at once); deliver an order whose every owed unit she
/// carries or will carry; call the movie set's next step when it waits for her; collect a courier's package;
/// take the photo customers wait for; work an open set prop an order owes; take the payers' money; clean a
/// dirty table; tend a fire that is out or low; fetch an owed product while the tray has room (restocking an
/// empty stock first, starting a cooker when nothing makes the product yet, taking an assembled product's
/// parts in order); deliver what she has of an order she can't complete now; drop a carried product no order
/// wants from a full tray; do a chore. While she assembles a product, only its next part is pressed, since
/// any other errand would make her give it up. A request already queued is never asked again, and nothing is
/// pressed while the queue is full. Orders owing a product the side objective wants come first among equally
/// placed ones; a full-tray goal holds deliveries back while it fetches toward a full tray (unless an order
/// grows urgent) and fetches nothing while the full tray is being emptied.
std::optional<PlayPress> ChoosePress(const PlayView& view);

}  // namespace nk::drive
