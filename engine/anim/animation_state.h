#pragma once
// Plays animations of one SkeletonData on numbered tracks and tells listeners when they start,
// pass event keys, complete a loop and end.
//
// Tracks: 0 .. kMaxTracks-1. Apply writes tracks in ascending order, so a higher track overrides
// a lower one for whatever it keys and leaves the rest alone (e.g. track 0 "roll", track 1
// "blink" keying only the eye channel).
//
// Time: Update(dt) takes seconds of game time, scaled by `timeScale` and by each entry's own
// `timeScale`. Timing is exact for any dt: an event key fires once per pass of the animation over
// it (a large dt that spans several loops fires it once per loop, in time order), onComplete
// fires at every loop end of a looping entry and once at the end of a non-looping one (which then
// holds its last frame until replaced). A key fires when the entry's time reaches it; keys at
// time 0 fire on the entry's first Update. A queued entry (AddAnimation) starts exactly when the
// entry before it completes its current loop (non-looping: its end) plus its delay; the time left
// over in that Update carries into the new entry. Animations of duration 0 count as non-looping.
//
// Listeners (onStart, onEvent, onComplete, onEnd) run at the end of Update, in the order the
// things happened, and at the end of SetAnimation/AddAnimation/SetEmptyAnimation/ClearTrack/
// ClearTracks for the starts and ends those cause. While listeners run, those same calls are
// recorded and carried out after the current batch of listeners, in call order (their own
// onStart/onEnd then follow); SetAnimation still returns the new entry at once. Everything that
// happened during an Update is delivered even if a listener replaced the entry meanwhile.
// Do not call Update or destroy the state from inside a listener.
//
// Entries are referenced by plain TrackEntry pointers, valid while the entry is current or queued
// and after it ends until the next Update or track call made outside a listener (so through its
// onEnd, and a pointer returned by a call stays usable at least until the next one). An entry
// ends when it is replaced (SetAnimation, SetEmptyAnimation), when the next queued entry starts,
// or when its track is cleared. Queued entries discarded before they start (SetAnimation,
// SetEmptyAnimation, ClearTrack) get no callbacks. Do not keep a TrackEntry* past its onEnd.
//
// Unknown animation names and bad track indices return nullptr and log a line prefixed
// "[anim] "; nothing else changes. Not thread-safe: use from the thread that owns the object.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine {

class SkeletonPose;

class TrackEntry {
  public:
    bool loop = false;
    float timeScale = 1.0f;  // multiplies the state's timeScale for this entry; < 0 acts as 0

    const AnimationData* Animation() const { return m_animation; }  // nullptr: empty animation
    const std::string& AnimationName() const;                       // "" for the empty animation
    int TrackIndex() const { return m_track; }
    float Delay() const { return m_delay; }
    float Duration() const { return m_animation ? m_animation->duration : 0.0f; }
    // Seconds on this entry's clock since it started (grows past Duration for looping entries).
    float TrackTime() const { return static_cast<float>(m_time); }
    // The position inside the animation Apply uses.
    float AnimationTime() const;
    int CompletedLoops() const { return m_loopsCompleted; }
    // A non-looping entry that reached its end.
    bool IsComplete() const { return m_endReached; }

  private:
    friend class AnimationState;

    const AnimationData* m_animation = nullptr;
    int m_track = 0;
    float m_delay = 0.0f;
    double m_time = 0.0;
    double m_startAt = 0.0;  // queue head only: start time on the clock of the entry before it
    bool m_fresh = true;     // the first advance includes time 0
    bool m_endReached = false;
    int m_loopsCompleted = 0;
};

class AnimationState {
  public:
    static constexpr int kMaxTracks = 16;

    // `data` must not be null.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    float timeScale = 1.0f;  // < 0 acts as 0

    std::function<void(TrackEntry&)> onStart;
    std::function<void(TrackEntry&, const EventData&)> onEvent;
    std::function<void(TrackEntry&)> onComplete;
    std::function<void(TrackEntry&)> onEnd;
    // Called before a track call changes what Apply would write, unless the call comes from a
    // listener during Update (a pose applied lazily catches up with the state first).
    std::function<void()> onBeforeChange;

    // Replaces the track's current entry (it ends) and discards its queue.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of the track; starts `delay` seconds (>= 0) after that entry
    // completes. On an empty track it starts after `delay` seconds, at once when delay is 0.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    // Like SetAnimation with an animation that keys nothing (lower tracks show through).
    TrackEntry* SetEmptyAnimation(int track);
    void ClearTrack(int track);
    void ClearTracks();

    void Update(float dt);
    // Writes the current entries of all tracks into the pose (see the order in skeleton_pose.h).
    // The pose must be made from the same SkeletonData.
    void Apply(SkeletonPose& pose) const;

    // nullptr when the track is empty or out of range.
    TrackEntry* GetCurrent(int track);
    const SkeletonData& Data() const { return *m_data; }

  private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
        double idleTime = 0.0;  // time the track has been without a current entry
    };
    enum class OpKind { Set, Add, Clear, ClearAll };
    struct Op {
        OpKind kind = OpKind::Set;
        int track = 0;
        std::unique_ptr<TrackEntry> entry;
    };
    enum class NoticeKind { Start, Event, Complete, End };
    struct Notice {
        NoticeKind kind = NoticeKind::Start;
        TrackEntry* entry = nullptr;
        const EventData* event = nullptr;
    };

    // The loop end (or the end) of `e` after which the entry queued behind it may start.
    static double CompletionAfter(const TrackEntry& e);
    TrackEntry* Submit(Op op);
    void Perform(Op op);
    void Drain();
    Track& TrackAt(int track);
    void StartHead(Track& track);
    void EndCurrent(Track& track);
    void DiscardQueue(Track& track);
    void AdvanceTrack(Track& track, double dt);
    // Fires what the entry passes from `from` to `to`; `endsAtTo`: the entry ends at `to`.
    void Advance(TrackEntry& entry, double from, double to, bool endsAtTo);
    void Notify(NoticeKind kind, TrackEntry* entry, const EventData* event = nullptr);
    std::unique_ptr<TrackEntry> MakeEntry(int track, const AnimationData* animation, bool loop,
                                          float delay) const;
    bool ValidTrack(int track, const char* call) const;

    std::shared_ptr<const SkeletonData> m_data;
    std::vector<Track> m_tracks;
    std::vector<Op> m_pendingOps;
    std::vector<Notice> m_notices;
    std::vector<std::unique_ptr<TrackEntry>> m_retired;  // ended entries, freed after delivery
    bool m_dispatching = false;
    bool m_updating = false;
};

}  // namespace engine
