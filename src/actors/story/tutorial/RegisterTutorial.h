#pragma once

namespace nk {

/// Registers the scripted tutorial and its timeline actions (the offer, the forced click,
/// the end and the forced restocking). Registers the action base first; safe to call
/// more than once.
void RegisterTutorial();

}  // namespace nk
