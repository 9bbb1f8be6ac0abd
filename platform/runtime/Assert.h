// A recovering assertion for programming errors: logs where it failed and runs the fallback.
#pragma once

#include <QDebug>

// Never for user or data errors; those are reported to the user.
#define QX_ASSERT(cond, action) \
    if (Q_LIKELY(cond)) { \
    } else { \
        qWarning("QX_ASSERT: \"%s\" in %s:%d", #cond, __FILE__, __LINE__); \
        action; \
    } \
    do { \
    } while (0)
