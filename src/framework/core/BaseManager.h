#pragma once

#include "framework/core/Singleton.h"

namespace nk {

/// The singleton base of the game's managers; it adds nothing to Singleton and exists so
/// that managers share one ancestor.
template <typename T>
class BaseManager : public Singleton<T> {
protected:
    BaseManager() = default;
};

}  // namespace nk
