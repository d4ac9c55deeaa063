#pragma once

#include "engine/scene/Handle.h"

#include <memory>
#include <string>
#include <string_view>

namespace nk {

class Animator;
class Component;
class Object;
class PlayerProfileData;

/// What the achievement room and the trophy room share: their texts, their framed
/// windows' closing, and the way out.
namespace rooms {

/// Seconds after a frame's back action until its room takes Escape again.
inline constexpr double kFrameFlagDelay = 0.1;
/// Seconds after leaving until the room's scene is unloaded.
inline constexpr double kUnloadDelay = 1.0;
/// Seconds a room fades in.
inline constexpr float kShowTime = 0.1f;

inline constexpr const char* kWindowHidden = "WindowHidden";
inline constexpr const char* kWindowIn = "WindowIn";
inline constexpr const char* kWindowOut = "WindowOut";

/// The current language's text of `key`; "!" and the key when it has none.
std::string TextOf(std::string_view key);
/// The number in the current language's digit grouping.
std::string NumberText(long long number);
/// The current player's profile; null when there is none.
std::shared_ptr<PlayerProfileData> Profile();

/// Shows or hides an optional object.
void SetShown(const Ref<Object>& object, bool shown);
/// Plays `state` on an optional animator.
void Play(const Ref<Animator>& animator, const char* state);

/// The way out of a room: sends the menu machine "OnCEBtn" while the bonus content is
/// open, else "OnComplete", and unloads `sceneName` a second later. The unload is
/// timed by the scene manager, so it happens although the room is switched off first.
void Leave(const char* sceneName);

}  // namespace rooms
}  // namespace nk
