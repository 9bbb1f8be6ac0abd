// The start of the programs that make delivered files at build time: they lay out text with
// Qt's engine, which needs a platform, so they run offscreen unless one is named.
#pragma once

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

inline void UseOffscreenUnlessNamed()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The program's arguments, its own name first, when there are count of them; otherwise the
// usage line goes to the error output and the list is empty.
inline QStringList GeneratorArguments(qsizetype count, const char *usage)
{
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == count)
        return args;
    std::fprintf(stderr, "usage: %s\n", usage);
    return {};
}
