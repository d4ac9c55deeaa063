#pragma once

#include <functional>
#include <string>

namespace nk {

class Object;
class Stocker;

/// Helpers shared by the stations that send items around.
namespace flights {

/// The icon of a unit flying into `target`: its first `targetSprite` with an item, else
/// the item of its station's product slot.
std::string TargetIcon(const Stocker& target);
/// One icon from `from` into `target`; the target gains one unit when it lands.
void RestockOne(Object& from, Stocker& target);

}  // namespace flights
}  // namespace nk
