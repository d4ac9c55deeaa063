/*
 * Names the values a link can carry and follows finished links to a page in the browser. The enum
 * tables serve both the scene data and the link text, with the other games' codes split from a
 * build setting at compile time. Follow starts a web request and runs GetResponse, which waits for
 * it frame by frame, lets TargetOf choose the address and opens that. Missing services are logged,
 * and without web requests the link itself is opened.
 */
#include "services/links/OVLinkData.h"

#include "engine/app/Platform.h"
#include "engine/app/WebRequests.h"
#include "engine/base/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "services/links/OVLinkGenerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

// The product codes of the maker's other eight games, separated by blanks.
#ifndef NELKA_LINK_PRODUCTS
#define NELKA_LINK_PRODUCTS "lm1 lm2 cq1 cq2 tf1 gs1 gs2 wv1"
#endif

namespace nk {
namespace {

constexpr size_t kOtherGames = 8;

// Splits at blanks, so "lm1  lm2" gives lm1 and lm2, however many blanks lie between. The array
// has one slot more than there are games, which lets the assertion below notice a ninth code.
constexpr std::array<std::string_view, kOtherGames + 1> SplitProducts(std::string_view list) {
    std::array<std::string_view, kOtherGames + 1> codes{};
    size_t count = 0;
    while (!list.empty()) {
        const size_t start = list.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        list.remove_prefix(start);
        // For the last code find returns npos, which min turns into the rest of the list.
        const size_t end = std::min(list.find(' '), list.size());
        // Codes beyond the ninth are dropped, but the loop still runs to the end of the list.
        if (count < codes.size())
            codes[count] = list.substr(0, end);
        ++count;
        list.remove_prefix(end);
    }
    return codes;
}

constexpr auto kProductCodes = SplitProducts(NELKA_LINK_PRODUCTS);
// A filled eighth slot proves at least eight codes, an empty ninth proves no more than eight.
static_assert(!kProductCodes[kOtherGames - 1].empty() && kProductCodes[kOtherGames].empty(),
              "NELKA_LINK_PRODUCTS must name exactly eight product codes, separated by blanks");

bool IsWebAddress(std::string_view url) {
    std::string scheme;
    for (char c : url.substr(0, url.find("://")))
        scheme += char(std::tolower(static_cast<unsigned char>(c)));
    return url.find("://") != std::string_view::npos && (scheme == "http" || scheme == "https");
}

void OpenInBrowser(const std::string& url) {
    World* world = World::Current();
    Window* window = world ? world->GetService<Window>() : nullptr;
    if (!window) {
        Log::Warning("No browser to open {} in", url);
        return;
    }
    window->OpenUrl(url);
}

}  // namespace

// These specializations must stand before Describe and NameOf's callers, since a template may not
// be specialized after a use has instantiated it.
template <>
struct EnumNames<OVLinkData::Action> {
    using A = OVLinkData::Action;
    static constexpr std::pair<std::string_view, A> values[] = {{"up", A::up},
                                                                {"fbpost", A::fbpost},
                                                                {"like", A::like},
                                                                {"support", A::support},
                                                                {"video", A::video}};
};

template <>
struct EnumNames<OVLinkData::Partners> {
    using P = OVLinkData::Partners;
    static constexpr std::pair<std::string_view, P> values[] = {
        {"appstore", P::appstore}, {"orvanta", P::orvanta}, {"palvik", P::palvik}, {"none", P::none}};
};

template <>
struct EnumNames<OVLinkData::Games> {
    using G = OVLinkData::Games;
    // The order of the build's codes decides which game each one names: with the default list,
    // game3 is "cq1". Reordering that list changes the links of scenes already set up.
    static constexpr std::pair<std::string_view, G> values[] = {{"nk1", G::nk1},
                                                                {kProductCodes[0], G::game1},
                                                                {kProductCodes[1], G::game2},
                                                                {kProductCodes[2], G::game3},
                                                                {kProductCodes[3], G::game4},
                                                                {kProductCodes[4], G::game5},
                                                                {kProductCodes[5], G::game6},
                                                                {kProductCodes[6], G::game7},
                                                                {kProductCodes[7], G::game8}};
};

namespace {

template <typename E>
std::string_view NameOf(E value) {
    for (const auto& [name, member] : EnumNames<E>::values) {
        if (member == value)
            return name;
    }
    // A value outside the table gives an empty name rather than an error.
    return {};
}

}  // namespace

void OVLinkData::Describe(Schema<OVLinkData>& schema) {
    schema.Field("action", &OVLinkData::action);
    schema.Field("game", &OVLinkData::game);
    schema.Field("partner", &OVLinkData::partner);
}

std::string_view OVLinkData::ActionName(Action action) {
    return NameOf(action);
}

std::string_view OVLinkData::PartnerName(Partners partner) {
    return NameOf(partner);
}

std::string_view OVLinkData::GameName(Games game) {
    return NameOf(game);
}

std::string OVLinkData::GetDeviceID() {
    return {};
}

std::string OVLinkData::GetPlatform() {
#if defined(_WIN32)
    return "pc";
#elif defined(__APPLE__)
    return "mac";
#else
    return {};
#endif
}

// The prefix belongs to the result, so `none` removes the whole part from the link; palvik gives
// "&partner=palvik".
std::string OVLinkData::GetPartner() const {
    if (partner == Partners::none)
        return {};
    return "&partner=" + std::string(PartnerName(partner));
}

void OVLinkData::Follow(Component& owner, std::string link) {
    if (LinkSettings::Current().host.empty()) {
        static bool told = false;
        // exchange returns the old value and sets the flag, so the first call logs and later ones
        // stay quiet.
        if (!std::exchange(told, true))
            Log::Info("The build names no redirect host: links are not followed");
        return;
    }
    WebRequests* web = owner.GetWorld().GetService<WebRequests>();
    if (!web) {
        // ForLog keeps the device id out of the log, while the browser gets the full link.
        Log::Warning("No web requests to follow {} with; opening it as it is", OVLinkGenerator::ForLog(link));
        OpenInBrowser(link);
        return;
    }
    owner.StartRoutine(GetResponse(web->Get(std::move(link))));
}

void OVLinkData::FollowSitePage(Component& owner, std::string_view path) {
    const std::string& host = LinkSettings::Current().host;
    if (host.empty()) {
        Log::Info("The build names no link host: the page \"{}\" is not opened", path);
        return;
    }
    Follow(owner, "https://" + host + "/" + std::string(path));
}

// Each branch yields an address, so the player gets a page even when the service fails. Failure is
// tested first, and the header is looked at only for a request that succeeded.
std::string OVLinkData::TargetOf(const WebRequest& request) {
    if (request.Failed()) {
        Log::Info("Error connecting");
        Log::Info("{}", request.Error());
        Log::Info("Trying to go to base url");
        return request.Url();
    }
    Log::Info("Connection ok");
    std::optional<std::string> location = request.Header("LOCATION");
    if (!location) {
        Log::Info("Missing header, going by base url");
        return request.Url();
    }
    // The header comes from outside the game, so its scheme is checked before it reaches the
    // browser. A relative address such as "/page" has no scheme and also falls back to the
    // request's own address.
    if (!IsWebAddress(*location)) {
        Log::Warning("The redirect names '{}', which is no http or https address; going by base url",
                     *location);
        return request.Url();
    }
    Log::Info("GoTo based on header");
    return *location;
}

// The request is taken by value: the routine's own shared pointer keeps it alive across the frames
// it waits.
Routine OVLinkData::GetResponse(std::shared_ptr<const WebRequest> request) {
    Log::Info("Start connection to {}", OVLinkGenerator::ForLog(request->Url()));
    // A request that is already done passes straight through without waiting a frame.
    while (!request->IsDone()) {
        co_await NextFrame{};
    }
    const std::string target = TargetOf(*request);
    OpenInBrowser(target);
}

}  // namespace nk
