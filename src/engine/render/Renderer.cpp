/*
 * Ties the data fields for sorting to the members that hold them.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/Registry.h"

namespace nk {

void Renderer::Describe(Schema<Renderer>& schema) {
    schema.Field("sortingLayer", &Renderer::_sortingLayer).Field("sortingOrder", &Renderer::_sortingOrder);
}

}  // namespace nk
