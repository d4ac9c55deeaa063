#pragma once

namespace nk {

void RegisterArtGalleries();

}  // namespace nk
