#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"
#include "services/links/OVLinkData.h"
#include "ui/galleries/pages/PagerMenu.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

class Text;
class UiImage;
class World;

/// The carousel's opened-from flag. Nothing opens the carousel from a level, so it stays
/// clear and back always sends "OnComplete".
struct LumenfoldLinks {
    static inline bool fromLevel = false;
};

/// One page of the carousel: one of the maker's games, with the picture
/// "Prefabs/Lumenfold/NN", the texts of the keys "gui_lumenfoldDesc", "gui_lumenfoldHeader"
/// and "gui_lumenfoldSub" followed by NN (the page index plus one, two digits), and the
/// game's download link to the redirect service.
struct LumenfoldData : PageData {
    static constexpr const char* kSpriteFolder = "Prefabs/Lumenfold/";
    static constexpr const char* kTextKey = "gui_lumenfoldDesc";
    static constexpr const char* kHeaderKey = "gui_lumenfoldHeader";
    static constexpr const char* kSubHeaderKey = "gui_lumenfoldSub";

    /// The link made from the page's link record with the current language and settings;
    /// empty when the page has no record.
    std::string link;
    std::string header;
    std::string subHeader;

    /// Page `index` with its link record `game` (none: no link); a missing text reads "!"
    /// and its key.
    static LumenfoldData Make(const World& world, int index, const OVLinkData* game);
};

/// A slot of the carousel: the game's picture, header, sub-header and description.
class LumenfoldContent final : public PageContent {
public:
    Ref<Text> _header;
    Ref<Text> _subHeader;

    /// Shows the page; nothing for null.
    void Bind(const LumenfoldData* page);
    const std::optional<LumenfoldData>& Data() const { return _data; }

    static void Describe(Schema<LumenfoldContent>& schema);

private:
    std::optional<LumenfoldData> _data;
};

/// The carousel of the maker's other games, one page a game, paged like the how-to-play
/// pages. Each page's download button opens the game's page through the redirect service.
class Lumenfold final : public PagerMenu<LumenfoldData, LumenfoldContent, LumenfoldLinks> {
public:
    /// The link record of each page, entry i for page i: `_count` + 1 of them.
    std::vector<OVLinkData> Games;

    /// The download button: follows the link of the page in view (see OVLinkData::Follow).
    void DownloadGame();

    static void Describe(Schema<Lumenfold>& schema);

protected:
    LumenfoldData MakePage(int index) override;
};

}  // namespace nk
