#pragma once

namespace nk {

/// Registers the classes of the framework's core that scene files may name: the
/// workbook managers, the settings file and the small utility components.
void RegisterFrameworkCore();

}  // namespace nk
