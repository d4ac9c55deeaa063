#pragma once

#include "profile/menus/PlayerProfileNew.h"

namespace nk {

/// The game's new-player dialog. When the first player is made right after the intro
/// it points the title and map screen at its map face and the start-up at the level
/// and scene that the balance workbook's Config table names "defaultLevel" and
/// "defaultScene".
class TMPlayerProfileNew final : public PlayerProfileNew {
public:
    static constexpr const char* kMapFace = "LM";

    /// Sets the map face and the first level and scene; a balance workbook that can't
    /// be read is logged and leaves the level and scene as they were.
    void SetUpInitValues() override;
};

}  // namespace nk
