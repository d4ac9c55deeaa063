#pragma once

#include "services/links/OVLinkData.h"

#include <string>
#include <string_view>

namespace nk {

/// What a link says beside its data: where the redirect service lives and which build
/// of the game asks.
struct LinkSettings {
    /// The redirect service's host; empty when the build names none, and then links are
    /// built but never requested.
    std::string host;
    /// The game's version text.
    std::string version;

    /// The settings the build names.
    static LinkSettings Built();
    /// The settings links are made with: the build's unless changed.
    static LinkSettings& Current();
};

/// What a link names about the player's system, taken when a link is made.
struct LinkContext {
    LinkSettings settings;
    /// The language manager's current culture ("en-US"); empty without one.
    std::string language;
    std::string platform;
    std::string deviceId;

    /// The current settings, language, platform and device.
    static LinkContext Current();
};

/// Turns one link data into the text of its link to the redirect service:
///     https://HOST/redirect?ac=ACTION&game=nk1&subject=GAME&lang=LANG[&partner=P]&pf=PF&udid=ID&version=V
/// Values are percent-encoded (the game's own are plain and stay as they are); a support
/// link names no subject. A link is always made: a missing value leaves its part empty.
class OVLinkGenerator {
public:
    /// Builds the link at once, with the current context.
    explicit OVLinkGenerator(const OVLinkData& data);
    OVLinkGenerator(const OVLinkData& data, const LinkContext& context);

    const std::string& ToString() const { return generatedURL; }

    /// `value` fit for a query: every byte but letters, digits and "-._~" as "%XX".
    static std::string PercentEncode(std::string_view value);
    /// `link` with its device id left out, for the log.
    static std::string ForLog(std::string_view link);

    // The parts, in the order they are joined.
    std::string baseUrl;
    std::string actionPart;
    std::string gamePart;
    std::string subjectPart;
    std::string languagePart;
    std::string partnerPart;
    std::string platformPart;
    std::string devicePart;
    std::string versionPart;
    std::string generatedURL;
};

}  // namespace nk
