#pragma once

namespace nk {

/// Registers the screen bases, the menu manager, the scene linker and the language menu.
void RegisterMenus();

}  // namespace nk
