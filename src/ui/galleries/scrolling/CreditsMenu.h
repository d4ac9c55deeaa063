#pragma once

#include "engine/scene/Handle.h"
#include "ui/galleries/scrolling/ScrollingMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <string>

namespace nk {

class Text;

/// The credits: a column that rolls up by itself. Its text may hold translation keys,
/// words that begin with "#", each replaced by its text in the current language. Once
/// the column has rolled past its end the credits' achievement advances and Finished
/// is raised, once per showing; leaving earlier counts nothing. The screen never
/// sleeps while the credits run.
class CreditsMenu final : public ScrollingMenu, public CreditsMenuLinks {
public:
    static constexpr const char* kAchievement = "achi_watch_credits";

    /// Optional: the credits text whose "#" words are keys.
    Ref<Text> _creditsText;

    void OnMenuStart() override;
    void OnHideComplete() override;
    void OnAutoScrollEnd() override;
    /// Replaces every "#key" word of the text (split at spaces and line feeds) by the
    /// key's translation, trimmed; a text without keys is left as it is.
    void TranlateText(Text& text) const;
    /// The same on a string.
    static std::string TranslateKeys(const std::string& text);

    static void Describe(Schema<CreditsMenu>& schema);

protected:
    void OnCreate() override;

private:
    void AllowSleep(bool allowed);
};

}  // namespace nk
