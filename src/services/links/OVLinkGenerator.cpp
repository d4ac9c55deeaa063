#include "services/links/OVLinkGenerator.h"

#include "framework/language/LangManager.h"

#ifndef NELKA_LINK_HOST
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
    if (actionPart.find("support") == std::string::npos)
        subjectPart = "&subject=" + std::string(OVLinkData::GameName(data.game));
    languagePart = "&lang=" + context.language;
    partnerPart = data.GetPartner();
    platformPart = "&pf=" + context.platform;
    devicePart = "&udid=" + context.deviceId;
    versionPart = "&version=" + context.settings.version;
    generatedURL = baseUrl + actionPart + gamePart + subjectPart + languagePart + partnerPart + platformPart +
                   devicePart + versionPart;
}

}  // namespace nk
