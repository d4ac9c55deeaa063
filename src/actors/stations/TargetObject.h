#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace nk {

template <typename T>
class Schema;

/// Links a station to another object: a source station to the place-timer device it
/// feeds, a timer station to the stock it fills, a finished bar to what it shows.
class TargetObject : public Component {
public:
    static void Describe(Schema<TargetObject>& schema);

    Ref<Object> target;
};

}  // namespace nk
