#pragma once

namespace nk {

void RegisterRooms();

}  // namespace nk
