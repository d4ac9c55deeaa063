#pragma once

namespace nk {

/// Registers every widget class with the class registry, under the names scene
/// files use ("RectTransform", "Image", "Text", "Button", ...). Needs the render
/// classes registered first (Canvas derives from Renderer). Safe to call more than once.
void RegisterWidgets();

}  // namespace nk
