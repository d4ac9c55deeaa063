#pragma once

namespace nk {

/// Registers the language classes that scene files may name: the language manager,
/// the translating texts, images and fonts, the language buttons and the text fitter.
void RegisterLanguage();

}  // namespace nk
