#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "ui/galleries/pages/PagerMenu.h"
#include "ui/menus/ScreenLinks.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

class Text;
class UiImage;
class World;

/// One how-to-play page: the picture "Prefabs/HowToPlay/NN" and the text of the key
/// "gui_howToPlayNN", NN being the page index plus one in two digits.
struct HowToPlayData : PageData {
    static constexpr const char* kSpriteFolder = "Prefabs/HowToPlay/";
    static constexpr const char* kTextKey = "gui_howToPlay";

    /// Page `index` of the world's pictures and the current language; a missing text
    /// reads "!" and its key.
    static HowToPlayData Make(const World& world, int index);
};

/// A slot of the how-to-play pages: a picture and a text.
class HowToPlayContent final : public PageContent {
public:
    /// Shows the page; nothing for null.
    void Bind(const HowToPlayData* page);
    const std::optional<HowToPlayData>& Data() const { return _data; }

private:
    std::optional<HowToPlayData> _data;
};

/// The illustrated how-to-play pages, opened from the title, the map and the pause window.
class HowToPlay final : public PagerMenu<HowToPlayData, HowToPlayContent, HowToPlayLinks> {
protected:
    HowToPlayData MakePage(int index) override { return HowToPlayData::Make(GetWorld(), index); }
};

/// Lights the dot of the page shown: bound to a pager's OnIndexChange.
class PageDots final : public Component {
public:
    /// The lit marks, one a page, in page order.
    std::vector<Ref<Object>> _lit;

    /// Shows the mark of page `index` and hides the others.
    void Light(int index);

    static void Describe(Schema<PageDots>& schema);
};

}  // namespace nk
