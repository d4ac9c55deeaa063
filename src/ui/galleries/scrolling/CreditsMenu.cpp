/*
 * Adds three things to the scrolling column: "#" keys in the credits text are replaced at start,
 * the screen saver is held off from start until the hide completes, and the end of the roll is
 * reported. The end hook advances the achievement and raises Finished before it hands over to the
 * base class, which leaves the screen.
 */
#include "ui/galleries/scrolling/CreditsMenu.h"

#include "engine/app/Platform.h"
#include "engine/scene/World.h"
#include "engine/widgets/Text.h"
#include "framework/language/LangManager.h"
#include "profile/AchievementManager.h"

#include <algorithm>
#include <vector>

namespace nk {
namespace {

constexpr char kKeyMark = '#';

std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return {};
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

/// The distinct "#" words of the text, split at spaces and line feeds, in order of first appearance.
std::vector<std::string> KeyWords(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    // The bound is inclusive: a text that ends in a separator gets one last pass with an empty
    // word, which the check below drops. "#a #b #a" gives "#a" and "#b".
    while (at <= text.size()) {
        size_t end = text.find_first_of(" \n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(at, end - at);
        if (!word.empty() && word.front() == kKeyMark &&
            std::find(words.begin(), words.end(), word) == words.end())
            words.push_back(std::move(word));
        at = end + 1;
    }
    return words;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains `from` is not
    // replaced again without end. `from` must not be empty, as it would match everywhere; the
    // words passed in hold at least the "#".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

void CreditsMenu::Describe(Schema<CreditsMenu>& schema) {
    schema.Field("_creditsText", &CreditsMenu::_creditsText);
}

void CreditsMenu::OnCreate() {
    if (LangManager* language = LangManager::InstanceIfAny())
        language->TranslateTextObjects(&GetObject());
    ScrollingMenu::OnCreate();
}

void CreditsMenu::OnMenuStart() {
    // The base start translates whole text objects first; the "#" words inside the credits text
    // are replaced after that.
    ScrollingMenu::OnMenuStart();
    if (Text* text = _creditsText.Get())
        TranlateText(*text);
    AllowSleep(false);
}

void CreditsMenu::OnHideComplete() {
    AllowSleep(true);
    ScrollingMenu::OnHideComplete();
}

void CreditsMenu::OnAutoScrollEnd() {
    if (AchievementManager* achievements = AchievementManager::InstanceIfAny())
        achievements->UpdateAchievementProgress(kAchievement, 1, true);
    // The base call below runs the back action, which stops the per-frame work, so one showing
    // gets here once.
    Finished.Raise();
    ScrollingMenu::OnAutoScrollEnd();
}

std::string CreditsMenu::TranslateKeys(const std::string& text) {
    LangManager* language = LangManager::InstanceIfAny();
    if (!language)
        return text;
    std::string result = text;
    // The words come from the untouched text while the copy is changed, so a translation adds no
    // keys of its own. "#title" is looked up as "title".
    for (const std::string& word : KeyWords(text))
        ReplaceAll(result, word, Trimmed(language->GetText(word.substr(1))));
    return result;
}

void CreditsMenu::TranlateText(Text& text) const {
    std::string translated = TranslateKeys(text.GetText());
    if (translated != text.GetText())
        text.SetText(std::move(translated));
}

void CreditsMenu::AllowSleep(bool allowed) {
    if (Window* window = GetWorld().GetService<Window>())
        window->SetScreenSaverAllowed(allowed);
}

}  // namespace nk
