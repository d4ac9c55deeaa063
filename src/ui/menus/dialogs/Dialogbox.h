#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Registry.h"

#include <functional>
#include <string>

namespace nk {

class Button;
class UiImage;
class Object;
class Text;

/// The question panel of in-level hints and of the tutorial's offer: a question, an
/// optional icon and up to three answers. Each answer runs its caller's action on
/// press and then closes the panel, unless the caller keeps it open.
class Dialogbox : public Component {
public:
    using Action = std::function<void()>;

    Ref<Text> question;
    Ref<UiImage> iconImage;
    /// Filled by callers that show an icon.
    std::string iconName;
    Ref<Button> confirmButton;
    Ref<Button> discardButton;
    Ref<Button> cancelButton;
    Ref<Object> dialogBoxObject;
    /// Keeps the panel open after an answer.
    bool overrideClose = false;

    /// The cached panel, else the first active one of the loaded scenes (then cached);
    /// null, with an error logged, when there is none.
    static Dialogbox* Instance();

    /// Opens the panel with `questionText` (kept when empty). The confirm button always
    /// answers with `confirmEvent`; the discard and cancel buttons show only when their
    /// action is given, and a button whose action is not given keeps its old one. A
    /// false `isImageActive` hides the icon; a true one leaves it as it is.
    void Choice(const std::string& questionText, Action confirmEvent, Action discardEvent, Action cancelEvent,
                bool isImageActive);
    /// Switches the panel off unless `overrideClose` is set.
    virtual void ClosePanel();

    static void Describe(Schema<Dialogbox>& schema);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Makes a press on `button` run `action`, then ClosePanel, replacing what it did.
    void Bind(Button& button, Action action);

    static inline Ref<Dialogbox> _instance;
};

}  // namespace nk
