#pragma once

#include "engine/scene/Registry.h"

#include <optional>
#include <string>
#include <vector>

namespace nk {

/// A call that data binds: the handler named `handler` on the first component of
/// `target` that has it, given `argument` as text and `object` as object argument.
/// In a scene file: <item target="#menu" handler="Play" argument="3" object="#hero"/>.
struct SceneCall {
    Ref<Object> target;
    std::string handler;
    std::string argument;
    Ref<Object> object;

    /// Calls the handler. A missing target or handler is logged; returns false then.
    bool Invoke(const std::optional<std::string>& value = std::nullopt) const;

    static void Describe(Schema<SceneCall>& schema);
};

/// The calls a widget makes when something happens, in order. A call with an
/// empty argument gets the widget's value as text (toggle state, slider value,
/// field text) where the widget has one.
struct CallList {
    std::vector<SceneCall> calls;

    void Invoke(const std::optional<std::string>& value = std::nullopt) const;
    void Add(SceneCall call) { calls.push_back(std::move(call)); }
    bool Empty() const { return calls.empty(); }
};

/// Written as <onClick><item .../><item .../></onClick>.
template <>
struct FieldCodec<CallList> {
    static void Parse(CallList& field, const FieldSource& source, LoadContext& context) {
        FieldCodec<std::vector<SceneCall>>::Parse(field.calls, source, context);
    }
    static void Copy(CallList& to, const CallList& from, const CopyContext& context) {
        FieldCodec<std::vector<SceneCall>>::Copy(to.calls, from.calls, context);
    }
};

}  // namespace nk
