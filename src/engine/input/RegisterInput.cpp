/*
 * Adds the base collider type to the registry first, then three shapes that each name it as their
 * base.
 */
#include "engine/input/RegisterInput.h"

#include "engine/input/Collider2D.h"

namespace nk {

void RegisterInput() {
    Registry::Add<Collider2D>("Collider2D");
    Registry::Add<BoxCollider2D, Collider2D>("BoxCollider2D");
    Registry::Add<CircleCollider2D, Collider2D>("CircleCollider2D");
    Registry::Add<PolygonCollider2D, Collider2D>("PolygonCollider2D");
}

}  // namespace nk
