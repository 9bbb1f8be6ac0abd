// Timers for cTooltips that run only when a test says so: the delays of the balloon tips pass
// without waiting, and a test can see which delay a tip asked for.
#pragma once

#include <core/cTooltips.h>

#include <functional>
#include <memory>
#include <vector>

namespace qx::test {

class ManualTipTimers
{
public:
    struct State
    {
        bool running = false;
        int ms = 0;
        std::function<void()> due;
    };

    // The factory for cTooltips: its first timer is the show delay, its second the auto-hide.
    cTooltips::TimerFactory factory()
    {
        return [this] {
            m_states.push_back(std::make_shared<State>());
            return std::unique_ptr<TipTimer>(new Timer(m_states.back()));
        };
    }
    const State &showDelay() const { return *m_states.at(m_states.size() - 2); }
    const State &autoHide() const { return *m_states.at(m_states.size() - 1); }
    // The running delay ends now; false when it was not running.
    bool passShowDelay() { return pass(m_states.size() - 2); }
    bool passAutoHide() { return pass(m_states.size() - 1); }

private:
    class Timer final : public TipTimer
    {
    public:
        explicit Timer(std::shared_ptr<State> state)
            : m_state(std::move(state))
        {}
        void start(int ms, std::function<void()> due) override
        {
            *m_state = {true, ms, std::move(due)};
        }
        void stop() override { m_state->running = false; }

    private:
        std::shared_ptr<State> m_state;
    };

    bool pass(size_t index)
    {
        State &state = *m_states.at(index);
        if (!state.running)
            return false;
        state.running = false;
        const auto due = state.due;
        due();
        return true;
    }

    std::vector<std::shared_ptr<State>> m_states;
};

} // namespace qx::test
