#pragma once
// One recorded input event: a pointer event, a key going down or up, or a tap on a named
// control, stamped with the frame at whose start it is delivered. Pointer positions are kept
// normalized to the target (0..1 across its width and height; slightly outside for the
// letterbox bars) so a recording plays back on any target size. In a replay the frame counts
// within the event's segment: from the start of the run in segment 0, from the first frame
// of a scene's activation after an `after SCENE` line. See docs/input-replay.md.

#include <cstdint>
#include <string>

#include "engine/platform/pointer_event.h"

namespace engine {

struct InputEvent {
    enum class Type { Pointer, Key, Tap };

    int64_t frame = 0;
    Type type = Type::Pointer;
    int segment = 0;  // replays: which `after` line the frame counts from (0: none)
    int line = 0;     // replays: the line it was read from, for messages
    // Pointer events.
    PointerKind pointer = PointerKind::Down;
    float nx = 0.0f;
    float ny = 0.0f;
    int pointerId = 0;
    // Key events: lower-case key names ("space", "escape", "a", "return").
    std::string key;
    bool keyDown = true;
    // Tap events: the handler the control's action runs ("PanelPause.HomeOnclick") and
    // which of the visible controls that run it (0-based, in drawing order).
    std::string handler;
    int index = 0;
};

}  // namespace engine
