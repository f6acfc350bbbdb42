#include "engine/platform/input_replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace engine {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class T>
bool Number(std::string_view word, T& out) {
    auto r = std::from_chars(word.data(), word.data() + word.size(), out);
    return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Parses one event line; returns an empty string or what is wrong with it.
std::string ParseEvent(const std::vector<std::string_view>& w, InputEvent& e) {
    if (!Number(w[0], e.frame) || e.frame < 0)
        return "bad frame number '" + std::string(w[0]) + "'";
    if (w.size() < 2) return "missing event type after the frame";
    if (w[1] == "key") {
        if (w.size() != 4) return "expected 'FRAME key NAME down|up'";
        e.type = InputEvent::Type::Key;
        e.key = std::string(w[2]);
        if (w[3] == "down")
            e.keyDown = true;
        else if (w[3] == "up")
            e.keyDown = false;
        else
            return "expected 'down' or 'up', got '" + std::string(w[3]) + "'";
        return {};
    }
    if (w[1] == "tap") {
        if (w.size() != 3 && w.size() != 4) return "expected 'FRAME tap Component.Handler [N]'";
        e.type = InputEvent::Type::Tap;
        e.handler = std::string(w[2]);
        const size_t dot = e.handler.find('.');
        if (dot == 0 || dot == std::string::npos || dot + 1 == e.handler.size() ||
            e.handler.find('.', dot + 1) != std::string::npos)
            return "expected a handler 'Component.Handler', got '" + e.handler + "'";
        e.index = 0;
        if (w.size() == 4 && (!Number(w[3], e.index) || e.index < 0))
            return "bad control number '" + std::string(w[3]) + "'";
        return {};
    }
    if (w[1] == "pointer") {
        if (w.size() != 5 && w.size() != 6) return "expected 'FRAME pointer down|up|move X Y [ID]'";
        e.type = InputEvent::Type::Pointer;
        if (w[2] == "down")
            e.pointer = PointerKind::Down;
        else if (w[2] == "up")
            e.pointer = PointerKind::Up;
        else if (w[2] == "move")
            e.pointer = PointerKind::Move;
        else
            return "unknown pointer action '" + std::string(w[2]) + "'";
        if (!Number(w[3], e.nx) || !Number(w[4], e.ny) || !std::isfinite(e.nx) ||
            !std::isfinite(e.ny))
            return "bad pointer position '" + std::string(w[3]) + " " + std::string(w[4]) + "'";
        e.pointerId = 0;
        if (w.size() == 6 && (!Number(w[5], e.pointerId) || e.pointerId < 0))
            return "bad pointer id '" + std::string(w[5]) + "'";
        return {};
    }
    return "unknown event type '" + std::string(w[1]) + "'";
}

}  // namespace

void InputReplay::Clear() {
    m_events.clear();
    m_segments.assign(1, Segment{});
    m_next = 0;
    m_bound = 0;
    m_width = m_height = 0;
}

void InputReplay::Rewind() {
    m_next = 0;
    m_bound = 0;
}

std::vector<InputReplay::AfterLine> InputReplay::afterLines() const {
    std::vector<AfterLine> out;
    for (size_t i = 1; i < m_segments.size(); ++i)
        out.push_back(AfterLine{m_segments[i].scene, m_segments[i].line});
    return out;
}

std::string InputReplay::waitingFor() const {
    if (finished() || m_events[m_next].segment <= m_bound) return {};
    return m_segments[static_cast<size_t>(m_bound) + 1].scene;
}

void InputReplay::SceneActivated(std::string_view name, int64_t firstFrame) {
    const size_t next = static_cast<size_t>(m_bound) + 1;
    if (next >= m_segments.size() || m_segments[next].scene != name) return;
    m_segments[next].offset = firstFrame - 1;
    m_bound = static_cast<int>(next);
    m_next = std::max(m_next, m_segments[next].firstEvent);
}

bool InputReplay::Load(std::string_view text, std::string* error) {
    Clear();
    auto fail = [&](int line, const std::string& why) {
        if (error) *error = "input replay line " + std::to_string(line) + ": " + why;
        return false;
    };
    int lineNo = 0;
    bool sawHeader = false;
    bool sawTarget = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!sawHeader) {
            if (line != kHeader) return fail(lineNo, "expected '" + std::string(kHeader) + "'");
            sawHeader = true;
            continue;
        }
        auto w = Words(line);
        if (w.empty() || w[0].front() == '#') continue;
        if (!sawTarget) {
            int width = 0, height = 0;
            if (w.size() != 3 || w[0] != "target" || !Number(w[1], width) ||
                !Number(w[2], height) || width <= 0 || height <= 0)
                return fail(lineNo, "expected 'target WIDTH HEIGHT'");
            m_width = width;
            m_height = height;
            sawTarget = true;
            continue;
        }
        if (w[0] == "after") {
            if (w.size() != 2) return fail(lineNo, "expected 'after SCENE'");
            m_segments.push_back(Segment{std::string(w[1]), m_events.size(), 0, lineNo});
            continue;
        }
        InputEvent e;
        if (std::string why = ParseEvent(w, e); !why.empty()) return fail(lineNo, why);
        e.segment = static_cast<int>(m_segments.size()) - 1;
        e.line = lineNo;
        if (e.segment > 0 && e.frame < 1)
            return fail(lineNo, "frame " + std::to_string(e.frame) + " after 'after " +
                                    m_segments.back().scene + "': its first frame is 1");
        if (!m_events.empty() && m_events.back().segment == e.segment &&
            e.frame < m_events.back().frame)
            return fail(lineNo, "frame " + std::to_string(e.frame) + " comes after frame " +
                                    std::to_string(m_events.back().frame));
        m_events.push_back(std::move(e));
    }
    if (!sawHeader) return fail(1, "empty replay, expected '" + std::string(kHeader) + "'");
    if (!sawTarget) return fail(lineNo + 1, "missing 'target WIDTH HEIGHT'");
    return true;
}

std::span<const InputEvent> InputReplay::Take(int64_t frame) {
    auto due = [&](auto compare) {
        if (m_next >= m_events.size()) return false;
        const InputEvent& e = m_events[m_next];
        return e.segment <= m_bound && compare(AbsoluteFrame(e), frame);
    };
    while (due(std::less<int64_t>()))
        ++m_next;
    size_t first = m_next;
    while (due(std::equal_to<int64_t>()))
        ++m_next;
    return std::span<const InputEvent>(m_events.data() + first, m_next - first);
}

}  // namespace engine
