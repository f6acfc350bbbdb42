#pragma once
// Reads the replay text written by InputRecorder (format in docs/input-replay.md) and hands
// out its events frame by frame.
//
// Load parses the whole text up front. A bad line (unknown word, bad number, frame going
// backwards, missing header) makes Load return false with an error naming the line; the
// events before it are kept, so a caller may still play them and stop there. Nothing throws.
//
// `after SCENE` lines split the events into segments. Events before the first one count
// frames from the start of the run. Each `after` line waits for the next activation of its
// scene after the previous `after` line was bound (SceneActivated), and its events count
// from that activation's first frame (frame 1). When it binds, events of the segment before
// it that were never taken are dropped: that scene is gone.
//
// Take(frame) returns the events due at absolute frame `frame` and moves past them; events
// of earlier frames that were never taken (the replay started late) are skipped, and events
// of a segment whose scene has not come yet wait. Main thread only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/input_event.h"

namespace engine {

class InputReplay {
  public:
    static constexpr std::string_view kHeader = "# ballrun input v1";
    // Hours of play at one event a frame; a larger file is refused, not read.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    bool Load(std::string_view text, std::string* error);
    void Clear();

    const std::vector<InputEvent>& events() const { return m_events; }
    struct AfterLine {
        std::string scene;
        int line = 0;
    };
    // Each `after` line, in order (events of segment i + 1 follow the i-th).
    std::vector<AfterLine> afterLines() const;
    // The scene the next events wait for; empty when none wait (finished, or due by frame).
    std::string waitingFor() const;
    // The target size the recording was made for (0 before Load).
    int targetWidth() const { return m_width; }
    int targetHeight() const { return m_height; }

    // Scene `name` became active; `firstFrame` is the absolute number of its first frame.
    void SceneActivated(std::string_view name, int64_t firstFrame);
    std::span<const InputEvent> Take(int64_t frame);
    bool finished() const { return m_next >= m_events.size(); }
    void Rewind();

  private:
    struct Segment {
        std::string scene;      // empty for the events before any `after` line
        size_t firstEvent = 0;  // index of its first event
        int64_t offset = 0;     // absolute frame = offset + the event's frame, once bound
        int line = 0;           // of its `after` line
    };
    int64_t AbsoluteFrame(const InputEvent& e) const {
        return m_segments[static_cast<size_t>(e.segment)].offset + e.frame;
    }

    std::vector<InputEvent> m_events;
    std::vector<Segment> m_segments{Segment{}};
    size_t m_next = 0;
    int m_bound = 0;  // the last segment whose frames are known
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
