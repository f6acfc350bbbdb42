#include "engine/platform/input_recorder.h"

#include <charconv>

#include "engine/platform/input_replay.h"

namespace engine {
namespace {

// Locale-independent, so a recording made under any locale reads back the same.
std::string Fixed(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

const char* PointerWord(PointerKind kind) {
    switch (kind) {
        case PointerKind::Down:
            return "down";
        case PointerKind::Up:
            return "up";
        case PointerKind::Move:
            return "move";
    }
    return "move";
}

}  // namespace

std::string InputRecorder::FormatLine(const InputEvent& e) {
    std::string line = std::to_string(e.frame);
    if (e.type == InputEvent::Type::Key) {
        line += " key " + e.key + (e.keyDown ? " down" : " up");
    } else if (e.type == InputEvent::Type::Tap) {
        line += " tap " + e.handler;
        if (e.index != 0) line += " " + std::to_string(e.index);
    } else {
        line += std::string(" pointer ") + PointerWord(e.pointer) + " " + Fixed(e.nx) + " " +
                Fixed(e.ny) + " " + std::to_string(e.pointerId);
    }
    return line;
}

void InputRecorder::Begin(int width, int height) {
    Close();
    Start(width, height);
}

bool InputRecorder::Open(const std::string& path, int width, int height, std::string* error) {
    Close();
    m_file.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_file) {
        if (error) *error = "cannot write the input recording '" + path + "'";
        return false;
    }
    Start(width, height);
    return true;
}

void InputRecorder::Start(int width, int height) {
    m_text.clear();
    m_count = 0;
    m_offset = 0;
    m_recording = true;
    Write(std::string(InputReplay::kHeader));
    Write("target " + std::to_string(width) + " " + std::to_string(height));
}

void InputRecorder::Add(const InputEvent& event) {
    if (!m_recording) return;
    ++m_count;
    InputEvent written = event;
    written.frame -= m_offset;
    Write(FormatLine(written));
}

void InputRecorder::MarkScene(const std::string& name, int64_t firstFrame) {
    if (!m_recording) return;
    m_offset = firstFrame - 1;
    Write("after " + name);
}

void InputRecorder::Close() {
    if (m_file.is_open()) m_file.close();
    m_recording = false;
}

void InputRecorder::Write(const std::string& line) {
    m_text += line;
    m_text += '\n';
    if (m_file.is_open()) {
        m_file << line << '\n';
        m_file.flush();
    }
}

}  // namespace engine
