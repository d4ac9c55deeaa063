#pragma once

#include "engine/scene/Registry.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace nk {

class Component;
class WebRequest;

/// One link to the maker's redirect service, set up in a scene: what the player asks
/// for, about which game, through which distribution partner. The service answers a
/// request for the link with the page to open (see OVLinkGenerator for the link text).
struct OVLinkData {
    /// What the link is for. The names travel in the link as written.
    enum class Action { up = 0, fbpost = 1, like = 2, support = 3, video = 4 };
    /// The distribution partner the link names; `none` names none.
    enum class Partners { appstore = 0, orvanta = 1, palvik = 2, none = 3 };
    /// The game the link is about: `nk1` is this one, 1 to 8 the maker's other games,
    /// whose product codes the build names (see GameName).
    enum class Games { nk1 = 0, game1, game2, game3, game4, game5, game6, game7, game8 };

    Action action = Action::up;
    Games game = Games::nk1;
    Partners partner = Partners::none;

    static void Describe(Schema<OVLinkData>& schema);

    /// The names data and links use for the values.
    static std::string_view ActionName(Action action);
    static std::string_view PartnerName(Partners partner);
    /// "nk1", or the product code the build gives the game.
    static std::string_view GameName(Games game);

    /// The device's identifier for the redirect service; this desktop has none to give,
    /// so it is empty.
    static std::string GetDeviceID();
    /// The platform's name for the redirect service: "pc" on Windows, "mac" on macOS,
    /// empty on any other system (Linux among them).
    static std::string GetPlatform();
    /// "&partner=" and the partner's name; empty for `none`.
    std::string GetPartner() const;

    /// Follows `link` for the player: requests it through the world's web requests and
    /// runs GetResponse on `owner`, so the browser opens on the page the service names.
    /// When the build names no redirect host nothing is requested (logged once a run).
    static void Follow(Component& owner, std::string link);
    /// Follows the page `path` of the maker's own site, on the redirect host, as Follow
    /// does. Without a host nothing is requested or opened, and each call says so.
    static void FollowSitePage(Component& owner, std::string_view path);

    /// Waits for `request` to finish, then opens in the browser the address its answer's
    /// LOCATION header names; the request's own address when the request failed, the
    /// header is missing, or it names anything but an http or https address (logged).
    static Routine GetResponse(std::shared_ptr<const WebRequest> request);
    /// The address GetResponse opens for a finished request; logs the way there.
    static std::string TargetOf(const WebRequest& request);
};

}  // namespace nk
