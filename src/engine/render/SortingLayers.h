#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nk {

/// The ordered names of the sorting layers; renderers on a later layer draw over those
/// on an earlier one. Set at start-up, from data or code. A name not in the list sorts
/// as "Default" (or as the first layer when there is no "Default"), with one warning per name.
class SortingLayers {
public:
    /// Background, Default, Characters, Foreground, TransparentFX (see-through effects over
    /// the room, such as a memory), UI, HUD.
    SortingLayers();
    explicit SortingLayers(std::vector<std::string> names);

    /// Replaces the list. Duplicate names keep their first place.
    void SetNames(std::vector<std::string> names);
    const std::vector<std::string>& Names() const { return _names; }
    /// The place of the layer in the list.
    int Order(std::string_view name) const;
    /// Whether the name is in the list (no warning).
    bool Contains(std::string_view name) const;

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::vector<std::string> _names;
    std::unordered_map<std::string, int, Hash, std::equal_to<>> _orders;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> _warned;
    int _fallback = 0;
};

}  // namespace nk
