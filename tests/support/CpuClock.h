// The processor time the calling thread has used: a measure of what a piece of work costs that
// does not grow when other programs keep the machine busy, as wall-clock time does.
#pragma once

#include <ctime>

namespace qx::test {

class CpuClock final
{
public:
    CpuClock() { start(); }
    void start() { m_start = now(); }
    // Milliseconds since start().
    double elapsed() const { return (now() - m_start) / 1e6; }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
    }

    double m_start = 0;
};

} // namespace qx::test
