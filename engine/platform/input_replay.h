#pragma once
// Reads the replay text written by InputRecorder (format in docs/input-replay.md) and hands
// out its events frame by frame.
//
// Load parses the whole text up front. A bad line (unknown word, bad number, frame going
// backwards, missing header) makes Load return false with an error naming the line; the
// events before it are kept, so a caller may still play them and stop there. Nothing throws.
//
// Take(frame) returns the events stamped with `frame` and moves past them; events of earlier
// frames that were never taken (the replay started late) are skipped. Main thread only.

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
    // The target size the recording was made for (0 before Load).
    int targetWidth() const { return m_width; }
    int targetHeight() const { return m_height; }

    std::span<const InputEvent> Take(int64_t frame);
    bool finished() const { return m_next >= m_events.size(); }
    void Rewind() { m_next = 0; }

  private:
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace engine
