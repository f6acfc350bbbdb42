#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_pose.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Bounds for damaged data or absurd time steps; real animations never get near them.
constexpr long long kMaxLoopsPerAdvance = 100000;
constexpr int kMaxTransitionsPerUpdate = 1000;
constexpr int kMaxListenerRounds = 100;

const std::string kEmptyName;
const std::vector<EventData> kNoEvents;

}  // namespace

const std::string& TrackEntry::AnimationName() const {
    return m_animation ? m_animation->name : kEmptyName;
}

float TrackEntry::AnimationTime() const {
    const double d = Duration();
    if (d <= 0.0) return 0.0f;
    if (loop) return static_cast<float>(std::fmod(m_time, d));
    return static_cast<float>(std::min(m_time, d));
}

double AnimationState::CompletionAfter(const TrackEntry& e) {
    const double d = e.Duration();
    if (!e.loop || d <= 0.0) return d;
    return (std::floor(e.m_time / d) + 1.0) * d;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
    if (!m_data) {
        Log::Warn("[anim] AnimationState made without skeleton data");
        m_data = std::make_shared<const SkeletonData>();
    }
}

AnimationState::~AnimationState() = default;

bool AnimationState::ValidTrack(int track, const char* call) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Warn("[anim] ", call, ": skeleton '", m_data->name, "': track ", track,
              " is out of range 0..", kMaxTracks - 1);
    return false;
}

std::unique_ptr<TrackEntry> AnimationState::MakeEntry(int track, const AnimationData* animation,
                                                      bool loop, float delay) const {
    auto entry = std::make_unique<TrackEntry>();
    entry->m_animation = animation;
    entry->m_track = track;
    entry->loop = loop;
    entry->m_delay = delay > 0.0f ? delay : 0.0f;  // also turns NaN into 0
    return entry;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (!ValidTrack(track, "SetAnimation")) return nullptr;
    const AnimationData* animation = m_data->FindAnimation(name);
    if (!animation) {
        Log::Warn("[anim] skeleton '", m_data->name, "' has no animation '", name, "'");
        return nullptr;
    }
    return Submit(Op{OpKind::Set, track, MakeEntry(track, animation, loop, 0.0f)});
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    if (!ValidTrack(track, "AddAnimation")) return nullptr;
    const AnimationData* animation = m_data->FindAnimation(name);
    if (!animation) {
        Log::Warn("[anim] skeleton '", m_data->name, "' has no animation '", name, "'");
        return nullptr;
    }
    return Submit(Op{OpKind::Add, track, MakeEntry(track, animation, loop, delay)});
}

TrackEntry* AnimationState::SetEmptyAnimation(int track) {
    if (!ValidTrack(track, "SetEmptyAnimation")) return nullptr;
    return Submit(Op{OpKind::Set, track, MakeEntry(track, nullptr, false, 0.0f)});
}

void AnimationState::ClearTrack(int track) {
    if (!ValidTrack(track, "ClearTrack")) return;
    Submit(Op{OpKind::Clear, track, nullptr});
}

void AnimationState::ClearTracks() {
    Submit(Op{OpKind::ClearAll, 0, nullptr});
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return nullptr;
    return m_tracks[static_cast<std::size_t>(track)].current.get();
}

TrackEntry* AnimationState::Submit(Op op) {
    TrackEntry* entry = op.entry.get();
    if (!m_updating && onBeforeChange) onBeforeChange();
    if (m_dispatching) {
        m_pendingOps.push_back(std::move(op));
        return entry;
    }
    // Entries that ended before this call were handed to listeners already; now they may go.
    m_retired.clear();
    Perform(std::move(op));
    Drain();
    return entry;
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    const auto index = static_cast<std::size_t>(track);
    if (index >= m_tracks.size()) m_tracks.resize(index + 1);
    return m_tracks[index];
}

void AnimationState::Perform(Op op) {
    switch (op.kind) {
        case OpKind::Set: {
            Track& t = TrackAt(op.track);
            DiscardQueue(t);
            EndCurrent(t);
            t.current = std::move(op.entry);
            t.idleTime = 0.0;
            Notify(NoticeKind::Start, t.current.get());
            break;
        }
        case OpKind::Add: {
            Track& t = TrackAt(op.track);
            if (!t.current && t.queue.empty() && op.entry->m_delay <= 0.0f) {
                t.current = std::move(op.entry);
                Notify(NoticeKind::Start, t.current.get());
                break;
            }
            if (t.queue.empty()) {
                if (t.current) {
                    op.entry->m_startAt = CompletionAfter(*t.current) + op.entry->m_delay;
                } else {
                    t.idleTime = 0.0;
                }
            }
            t.queue.push_back(std::move(op.entry));
            break;
        }
        case OpKind::Clear:
            if (static_cast<std::size_t>(op.track) < m_tracks.size()) {
                Track& t = m_tracks[static_cast<std::size_t>(op.track)];
                DiscardQueue(t);
                EndCurrent(t);
                t.idleTime = 0.0;
            }
            break;
        case OpKind::ClearAll:
            for (Track& t : m_tracks) {
                DiscardQueue(t);
                EndCurrent(t);
                t.idleTime = 0.0;
            }
            break;
    }
}

void AnimationState::StartHead(Track& track) {
    track.current = std::move(track.queue.front());
    track.queue.pop_front();
    track.current->m_time = 0.0;
    Notify(NoticeKind::Start, track.current.get());
    if (!track.queue.empty()) {
        TrackEntry& next = *track.queue.front();
        next.m_startAt = CompletionAfter(*track.current) + next.m_delay;
    }
}

void AnimationState::EndCurrent(Track& track) {
    if (!track.current) return;
    Notify(NoticeKind::End, track.current.get());
    m_retired.push_back(std::move(track.current));
}

void AnimationState::DiscardQueue(Track& track) {
    for (auto& entry : track.queue)
        m_retired.push_back(std::move(entry));
    track.queue.clear();
}

void AnimationState::Update(float dt) {
    if (m_dispatching) {
        Log::Warn("[anim] skeleton '", m_data->name, "': Update called from a listener, ignored");
        return;
    }
    m_retired.clear();
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    const double scaled = static_cast<double>(dt) * (timeScale > 0.0f ? timeScale : 0.0f);
    m_updating = true;
    for (Track& track : m_tracks)
        AdvanceTrack(track, scaled);
    Drain();
    m_updating = false;
}

void AnimationState::AdvanceTrack(Track& track, double dt) {
    for (int transitions = 0; transitions < kMaxTransitionsPerUpdate; ++transitions) {
        if (!track.current) {
            if (track.queue.empty()) return;
            const double wait = std::max(0.0, track.queue.front()->m_delay - track.idleTime);
            if (dt < wait) {
                track.idleTime += dt;
                return;
            }
            dt -= wait;
            track.idleTime = 0.0;
            StartHead(track);
            continue;
        }
        TrackEntry& entry = *track.current;
        const double scale = entry.timeScale > 0.0f ? entry.timeScale : 0.0;
        const double from = entry.m_time;
        const double to = from + dt * scale;
        if (!track.queue.empty()) {
            const double startAt = std::max(track.queue.front()->m_startAt, from);
            if (startAt <= to) {
                Advance(entry, from, startAt, true);
                entry.m_time = startAt;
                // The rest of this step, in state time, belongs to the next entry.
                if (scale > 0.0) dt = (to - startAt) / scale;
                EndCurrent(track);
                StartHead(track);
                continue;
            }
        }
        Advance(entry, from, to, false);
        entry.m_time = to;
        return;
    }
    Log::Warn("[anim] skeleton '", m_data->name, "': too many animation changes in one update");
}

void AnimationState::Advance(TrackEntry& e, double from, double to, bool endsAtTo) {
    // Each key time belongs to exactly one step: (from, to], or [from, to] on the first step so
    // keys at time 0 fire. Steps share their bounds, so nothing fires twice or is skipped.
    const bool first = e.m_fresh;
    e.m_fresh = false;
    const auto reached = [&](double at) { return (first ? at >= from : at > from) && at <= to; };
    const double d = e.Duration();
    const std::vector<EventData>& events = e.m_animation ? e.m_animation->events : kNoEvents;

    if (!e.loop || d <= 0.0) {
        if (e.m_endReached) return;
        for (const EventData& ev : events) {
            if (reached(ev.time)) Notify(NoticeKind::Event, &e, &ev);
        }
        if (reached(d) || from > d) {
            e.m_endReached = true;
            ++e.m_loopsCompleted;
            Notify(NoticeKind::Complete, &e);
        }
        return;
    }
    if (!(to / d < 1e15)) {
        Log::Warn("[anim] '", e.AnimationName(), "': track time out of range, keys skipped");
        return;
    }
    long long firstLoop = std::max(0LL, static_cast<long long>(std::floor(from / d)) - 1);
    const auto lastLoop = static_cast<long long>(std::floor(to / d));
    if (lastLoop - firstLoop > kMaxLoopsPerAdvance) {
        Log::Warn("[anim] '", e.AnimationName(),
                  "': step spans too many loops, older ones skipped");
        firstLoop = lastLoop - kMaxLoopsPerAdvance;
    }
    for (long long loop = firstLoop; loop <= lastLoop; ++loop) {
        const double base = static_cast<double>(loop) * d;
        // When the entry is replaced right at a loop end, the loop starting there never plays.
        if (endsAtTo && base >= to) break;
        for (const EventData& ev : events) {
            if (reached(base + ev.time)) Notify(NoticeKind::Event, &e, &ev);
        }
        if (reached(base + d)) {
            ++e.m_loopsCompleted;
            Notify(NoticeKind::Complete, &e);
        }
    }
}

void AnimationState::Notify(NoticeKind kind, TrackEntry* entry, const EventData* event) {
    m_notices.push_back(Notice{kind, entry, event});
}

void AnimationState::Drain() {
    if (m_dispatching) return;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{m_dispatching};
    m_dispatching = true;

    for (int round = 0; !m_notices.empty() || !m_pendingOps.empty(); ++round) {
        if (round >= kMaxListenerRounds) {
            Log::Warn("[anim] skeleton '", m_data->name,
                      "': listeners keep changing animations, stopped");
            m_notices.clear();
            for (Op& op : m_pendingOps) {
                if (op.entry) m_retired.push_back(std::move(op.entry));
            }
            m_pendingOps.clear();
            break;
        }
        std::vector<Notice> batch;
        batch.swap(m_notices);
        for (const Notice& n : batch) {
            switch (n.kind) {
                case NoticeKind::Start:
                    if (onStart) onStart(*n.entry);
                    break;
                case NoticeKind::Event:
                    if (onEvent) onEvent(*n.entry, *n.event);
                    break;
                case NoticeKind::Complete:
                    if (onComplete) onComplete(*n.entry);
                    break;
                case NoticeKind::End:
                    if (onEnd) onEnd(*n.entry);
                    break;
            }
        }
        std::vector<Op> ops;
        ops.swap(m_pendingOps);
        for (Op& op : ops)
            Perform(std::move(op));
    }
}

void AnimationState::Apply(SkeletonPose& pose) const {
    if (&pose.Data() != m_data.get()) {
        Log::Warn("[anim] skeleton '", m_data->name, "': Apply to a pose of skeleton '",
                  pose.Data().name, "' skipped");
        return;
    }
    for (const Track& track : m_tracks) {
        const TrackEntry* entry = track.current.get();
        if (entry && entry->m_animation) {
            pose.ApplyAnimation(*entry->m_animation, entry->AnimationTime());
        }
    }
}

}  // namespace engine
