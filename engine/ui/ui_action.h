#pragma once
// A handler bound in content: "call method M of object O" when a control fires (a Button's
// m_onClick, a Toggle's or Slider's m_onValueChanged). Written in content as
//
//   "m_onClick": ["PlayOnclick"]                                   // on the control's object
//   "m_onClick": [{"target": {"ref": "main"}, "method": "PlayOnclick"}]
//
// with an optional "component": "MainScene" to pick among several components that have the
// method, and an optional "argument": {"ref": ...}, the object handed to a method that takes
// one (by default the control's own object, so a row of chests can share one handler). Methods are
// found through UiActions (ui_actions.h), where components register them.

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace engine::ui {

struct UiAction {
    Handle<GameObject> target;  // the object whose component has the method
    std::string component;      // registered type name; empty: any
    std::string method;
    Handle<GameObject> argument = {};  // for methods taking a GameObject*
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldReader<ui::UiAction> {
    static bool Read(const nlohmann::json& v, ui::UiAction& out, const FieldContext& ctx,
                     std::string* e) {
        out.argument = ctx.self;
        if (v.is_string()) {
            out.target = ctx.self;
            out.method = v.get<std::string>();
            return !out.method.empty() || (*e = "empty method name", false);
        }
        if (!v.is_object() || !v.contains("method") || !v["method"].is_string())
            return *e = "expected \"Method\" or {\"target\": {\"ref\": ...}, \"method\": ...}",
                   false;
        out.method = v["method"].get<std::string>();
        if (out.method.empty()) return *e = "empty method name", false;
        if (v.contains("component")) {
            if (!v["component"].is_string()) return *e = "\"component\" must be a string", false;
            out.component = v["component"].get<std::string>();
        }
        if (v.contains("argument")) {
            GameObject* argument = ctx.Resolve(v["argument"], e);
            if (!argument) return false;
            out.argument = argument;
        }
        if (!v.contains("target")) {
            out.target = ctx.self;
            return true;
        }
        GameObject* o = ctx.Resolve(v["target"], e);
        if (!o) return false;
        out.target = o;
        return true;
    }
};

}  // namespace engine
