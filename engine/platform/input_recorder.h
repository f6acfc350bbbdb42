#pragma once
// Writes input events as the replay text of docs/input-replay.md:
//
//   # ballrun input v1
//   target 1080 1920
//   120 key space down
//   245 pointer down 0.500000 0.812500 0
//
// Begin (or Open, which also mirrors every line into a file, flushed per line so a crash
// keeps what was played) starts a recording; Add appends one event. Events must come in
// frame order (the input system adds them as it delivers them), with absolute frames.
// After MarkScene the recording writes `after SCENE` and counts the frames of later events
// from that scene's first frame, as a replay will. Main thread only.

#include <fstream>
#include <string>

#include "engine/platform/input_event.h"

namespace engine {

class InputRecorder {
  public:
    // Starts a fresh recording for a target of `width` x `height` pixels.
    void Begin(int width, int height);
    // Begin, writing to `path` too. False with `error` set when the file cannot be made.
    bool Open(const std::string& path, int width, int height, std::string* error);
    void Add(const InputEvent& event);
    // Scene `name` became active with its first frame at absolute frame `firstFrame`.
    void MarkScene(const std::string& name, int64_t firstFrame);
    void Close();

    bool recording() const { return m_recording; }
    const std::string& text() const { return m_text; }
    size_t eventCount() const { return m_count; }

    // One event as a line of the replay text, without the newline.
    static std::string FormatLine(const InputEvent& event);

  private:
    void Start(int width, int height);
    void Write(const std::string& line);

    std::string m_text;
    std::ofstream m_file;
    size_t m_count = 0;
    int64_t m_offset = 0;  // written frame = absolute frame - m_offset
    bool m_recording = false;
};

}  // namespace engine
