#pragma once

namespace nk {

/// Registers every side-objective class under the name the balance workbook gives it.
void RegisterObjectives();

}  // namespace nk
