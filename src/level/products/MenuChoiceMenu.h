#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

namespace nk {

class SlotItem;

/// The side menu that opens beside a clicked product slot in the pre-level shop and
/// lists the choices of its category. The product menu makes a fresh one from a
/// template for every opened slot, sets its side, then calls Initialize and CallChoice.
///
/// This is the part the product menu drives: opening for a slot and closing. The
/// listing of choices, their locks and the info bubble belong with the menu's templates.
class MenuChoiceMenu : public Component {
public:
    static void Describe(Schema<MenuChoiceMenu>& schema);

    /// The slot being changed, or none.
    Ref<SlotItem> changable;

    bool IsRightSide() const { return _isRightSide; }
    void SetRightSide(bool value) { _isRightSide = value; }

    /// Prepares a fresh menu: no slot yet.
    void Initialize();
    /// Fills the menu for the slot and shows it.
    void CallChoice(SlotItem& targetChangable);
    /// Hides the menu, whose object then goes; nothing when its object is inactive.
    void Close();

private:
    bool _isRightSide = false;
};

}  // namespace nk
