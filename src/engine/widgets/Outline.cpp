/*
 * Binds the outline's two settings to their names in data.
 */
#include "engine/widgets/Outline.h"

namespace nk {

void Outline::Describe(Schema<Outline>& schema) {
    schema.Field("effectColor", &Outline::effectColor).Field("effectDistance", &Outline::effectDistance);
}

}  // namespace nk
