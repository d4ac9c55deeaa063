/*
 * Carries out calls bound in data by finding the target, choosing the argument and asking the
 * registry for the handler.
 */
#include "engine/widgets/SceneCall.h"

#include "engine/base/Log.h"

namespace nk {

void SceneCall::Describe(Schema<SceneCall>& schema) {
    schema.Field("target", &SceneCall::target)
        .Field("handler", &SceneCall::handler)
        .Field("argument", &SceneCall::argument)
        .Field("object", &SceneCall::object);
}

bool SceneCall::Invoke(const std::optional<std::string>& value) const {
    Object* at = target.Get();
    if (!at) {
        Log::Warning("call of '{}': its target is gone", handler);
        return false;
    }
    // Text given in data wins, and the widget's value only fills an empty argument: with "3" bound
    // and "0.5" passed, the handler gets "3".
    HandlerArgument given{argument.empty() && value ? *value : argument, object};
    if (Registry::Call(*at, handler, given))
        return true;
    Log::Warning("call of '{}': no component of '{}' has that handler", handler, at->Path());
    return false;
}

void CallList::Invoke(const std::optional<std::string>& value) const {
    // A call that fails is logged, and the later ones still run.
    std::vector<SceneCall> snapshot = calls;  // a handler may change the list
    for (const SceneCall& call : snapshot)
        call.Invoke(value);
}

}  // namespace nk
