#pragma once
// Multicast events with RAII subscriptions.
//
//   static inline engine::Event<int> updateCoinEvent;
//   m_subs += updateCoinEvent.Subscribe([this](int coin) { ... });
//
// A Subscription removes its handler when reset or destroyed, so a component that keeps
// its subscriptions as members cannot leave a handler behind. Raising calls the handlers
// subscribed when the raise began, in subscription order; a handler removed during the
// raise (by itself or another handler) is not called afterwards. Raising with no
// subscriber does nothing. Main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class EventStateBase {
  public:
    virtual ~EventStateBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventStateBase> state, uint64_t id)
        : m_state(std::move(state)), m_id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : m_state(std::move(o.m_state)), m_id(o.m_id) {
        o.m_id = 0;
    }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            m_state = std::move(o.m_state);
            m_id = o.m_id;
            o.m_id = 0;
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset() {
        if (m_id != 0) {
            if (auto s = m_state.lock()) s->Remove(m_id);
        }
        m_state.reset();
        m_id = 0;
    }
    bool active() const { return m_id != 0 && !m_state.expired(); }

  private:
    std::weak_ptr<detail::EventStateBase> m_state;
    uint64_t m_id = 0;
};

// A bag of subscriptions released together.
class Subscriptions {
  public:
    Subscriptions& operator+=(Subscription s) {
        m_items.push_back(std::move(s));
        return *this;
    }
    void clear() { m_items.clear(); }
    size_t size() const { return m_items.size(); }

  private:
    std::vector<Subscription> m_items;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->id = ++m_state->nextId;
        slot->fn = std::move(handler);
        m_state->slots.push_back(slot);
        ++m_state->live;
        return Subscription(m_state, slot->id);
    }

    void Raise(Args... args) const {
        if (m_state->live == 0) return;
        auto snapshot = m_state->slots;  // handlers may subscribe or unsubscribe while raised
        struct Raising {
            std::shared_ptr<State> state;
            explicit Raising(std::shared_ptr<State> s) : state(std::move(s)) { ++state->raising; }
            ~Raising() { --state->raising; }
        } raising(m_state);
        for (auto& slot : snapshot) {
            if (slot->alive) slot->fn(args...);
        }
    }

    size_t SubscriberCount() const { return m_state->live; }

  private:
    struct Slot {
        uint64_t id = 0;
        Handler fn;
        bool alive = true;
    };
    // Slots stay in id order; a removed one is only marked and the list is compacted once
    // half of it is dead, so tens of thousands of subscribers leave in linear time.
    struct State : detail::EventStateBase {
        std::vector<std::shared_ptr<Slot>> slots;
        uint64_t nextId = 0;
        size_t live = 0;
        int raising = 0;
        void Remove(uint64_t id) override {
            auto it = std::lower_bound(
                slots.begin(), slots.end(), id,
                [](const std::shared_ptr<Slot>& s, uint64_t wanted) { return s->id < wanted; });
            if (it == slots.end() || (*it)->id != id || !(*it)->alive) return;
            (*it)->alive = false;
            // What the handler holds goes now, unless a raise may be running it.
            if (raising == 0) (*it)->fn = nullptr;
            --live;
            if (slots.size() > 16 && live < slots.size() / 2)
                std::erase_if(slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
        }
    };
    std::shared_ptr<State> m_state;
};

}  // namespace engine
