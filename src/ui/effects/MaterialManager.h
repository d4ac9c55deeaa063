#pragma once

#include "framework/core/Singleton.h"

#include "engine/render/Material.h"

#include <array>
#include <string_view>

namespace nk {

/// The shared looks that stations, characters, product slots and a few UI images
/// switch between to show their state: the normal look, a hover highlight, three
/// speeds of blinking, the pulsing "ready" look, burned, sepia and additive glow.
/// It loads the nine material assets once and hands the same material object to every
/// caller; callers assign it and never change it (the flashback alone moves the shared
/// sepia material's fill).
///
/// Every blinking material pulses from one global phase, sin(5 t) of the scaled game
/// clock, which the render system hands to the shaders each frame: two stations
/// blinking at once pulse in step, and the pulse stands still while the game is paused.
///
/// Unlike other managers it is not kept across scene loads: it lives in the scene where
/// it was found or made, and the next request after that scene is gone makes a new one.
class MaterialManager final : public Singleton<MaterialManager> {
public:
    enum class Mat : int {
        DEFAULT = 0,
        HIGHLIGHT = 1,
        BLINKING = 2,
        BLINKINGFAST = 3,
        BLINKINGSLOW = 4,
        READY = 5,
        BURNED = 6,
        SEPIA = 7,
        ADDITIVE = 8,
    };
    static constexpr int kCount = 9;
    /// Radians per second of the global pulse.
    static constexpr float kPhaseRate = 5;

    /// The shared material of that kind; never null once created (a missing asset gives
    /// the engine's default material, with the library's error logged).
    const MaterialRef& operator[](Mat kind) const { return _materials[size_t(kind)]; }
    /// The asset path of a kind ("Materials/SpriteBlinking").
    static std::string_view PathOf(Mat kind);
    /// The pulse at scaled game time `time`: sin(5 time).
    static float Phase(double time);
    /// Whether `material` draws with the additive look's shader; highlight and blink
    /// leave such renderers alone.
    bool IsAdditive(const Material* material) const;

protected:
    /// Loads the nine materials, in the order of the kinds. Does not keep the object across loads.
    void OnCreate() override;

private:
    std::array<MaterialRef, kCount> _materials;
};

template <>
struct EnumNames<MaterialManager::Mat> {
    static constexpr std::pair<std::string_view, MaterialManager::Mat> values[] = {
        {"DEFAULT", MaterialManager::Mat::DEFAULT},
        {"HIGHLIGHT", MaterialManager::Mat::HIGHLIGHT},
        {"BLINKING", MaterialManager::Mat::BLINKING},
        {"BLINKINGFAST", MaterialManager::Mat::BLINKINGFAST},
        {"BLINKINGSLOW", MaterialManager::Mat::BLINKINGSLOW},
        {"READY", MaterialManager::Mat::READY},
        {"BURNED", MaterialManager::Mat::BURNED},
        {"SEPIA", MaterialManager::Mat::SEPIA},
        {"ADDITIVE", MaterialManager::Mat::ADDITIVE}};
};

}  // namespace nk
