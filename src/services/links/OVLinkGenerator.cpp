/*
 * Builds the link text from one link data and a context. LinkContext::Current gathers settings,
 * language, platform and device, and the constructor turns them into parts and joins these once
 * into generatedURL. Changing a part afterwards does not change the joined text.
 */
#include "services/links/OVLinkGenerator.h"

#include "framework/language/LangManager.h"

#include <cctype>

#ifndef NELKA_LINK_HOST
// Without a host from the build the text is empty, which OVLinkData::Follow takes as the sign to
// request nothing.
#define NELKA_LINK_HOST ""
#endif
#ifndef NELKA_VERSION_TEXT
#define NELKA_VERSION_TEXT ""
#endif

namespace nk {

LinkSettings LinkSettings::Built() {
    return {NELKA_LINK_HOST, NELKA_VERSION_TEXT};
}

LinkSettings& LinkSettings::Current() {
    // Filled from the build on the first call; changes made through the returned reference hold
    // for links made later.
    static LinkSettings current = Built();
    return current;
}

LinkContext LinkContext::Current() {
    LinkContext context;
    context.settings = LinkSettings::Current();
    if (const LangManager* language = LangManager::InstanceIfAny())
        context.language = language->CurrentLanguage();
    context.platform = OVLinkData::GetPlatform();
    context.deviceId = OVLinkData::GetDeviceID();
    return context;
}

OVLinkGenerator::OVLinkGenerator(const OVLinkData& data) : OVLinkGenerator(data, LinkContext::Current()) {}

OVLinkGenerator::OVLinkGenerator(const OVLinkData& data, const LinkContext& context) {
    baseUrl = "https://" + context.settings.host + "/redirect?";
    actionPart = "ac=" + std::string(OVLinkData::ActionName(data.action));
    gamePart = "&game=nk1";
    // Tests the finished action part, so "ac=support" leaves subjectPart empty and the joined link
    // has no subject.
    if (actionPart.find("support") == std::string::npos)
        subjectPart = "&subject=" + std::string(OVLinkData::GameName(data.game));
    // Every value is percent-encoded; the ones the game makes are plain already and stay
    // as they are, but the language comes from the player's settings file.
    languagePart = "&lang=" + PercentEncode(context.language);
    partnerPart = data.GetPartner();
    platformPart = "&pf=" + PercentEncode(context.platform);
    devicePart = "&udid=" + PercentEncode(context.deviceId);
    versionPart = "&version=" + PercentEncode(context.settings.version);
    generatedURL = baseUrl + actionPart + gamePart + subjectPart + languagePart + partnerPart + platformPart +
                   devicePart + versionPart;
}

std::string OVLinkGenerator::PercentEncode(std::string_view value) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : value) {
        // isalnum depends on the locale, so the test below also demands ASCII. A UTF-8 letter such
        // as é is written byte by byte, as "%C3%A9".
        bool plain = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain && c < 0x80) {
            encoded += char(c);
        } else {
            encoded += '%';
            // The high four bits come first: a blank, 0x20, becomes "%20".
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

std::string OVLinkGenerator::ForLog(std::string_view link) {
    constexpr std::string_view kDevice = "&udid=";
    size_t at = link.find(kDevice);
    if (at == std::string_view::npos)
        return std::string(link);
    // The id ends at the next '&' or at the end of the link: "&udid=7&version=2" is shown as
    // "&udid=(left out)&version=2".
    size_t end = link.find('&', at + kDevice.size());
    std::string shown(link.substr(0, at + kDevice.size()));
    shown += "(left out)";
    if (end != std::string_view::npos)
        shown += link.substr(end);
    return shown;
}

}  // namespace nk
