/*
 * Adds seven types to the Registry, each under a string equal to its class name.
 * SatisfactionMetter also passes BubbleSpeechPrefab as a second type argument, and that type is
 * added just before it.
 */
#include "ui/hud/RegisterHud.h"

#include "engine/scene/Registry.h"
#include "ui/bubbles/Bubble.h"
#include "ui/bubbles/BubbleCanvas.h"
#include "ui/bubbles/ImageBubble.h"
#include "ui/bubbles/SatisfactionMetter.h"
#include "ui/hud/HUD.h"

namespace nk {

void RegisterHud() {
    Registry::Add<HUD>("HUD");
    Registry::Add<BubbleSpeechPrefab>("BubbleSpeechPrefab");
    Registry::Add<SatisfactionMetter, BubbleSpeechPrefab>("SatisfactionMetter");
    Registry::Add<Bubble>("Bubble");
    Registry::Add<BubbleCompound>("BubbleCompound");
    Registry::Add<ImageBubble>("ImageBubble");
    Registry::Add<BubbleCanvas>("BubbleCanvas");
}

}  // namespace nk
