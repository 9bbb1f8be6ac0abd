// The desktop's file types and login entries in memory, for tests of what the program
// registers. Header-only.
#pragma once

#include <platform/shell/SystemIntegration.h>

#include <QHash>

namespace qx::test {

class FakeSystemIntegration final : public platform::shell::SystemIntegration
{
public:
    // The program every file type opens with; empty when none owns them.
    QString fileTypesOwner;
    QHash<QString, platform::shell::DesktopEntry> autostart;
    // An error every change gives instead of changing anything.
    QString refusal;
    int fileTypeChanges = 0;
    int autostartChanges = 0;

    bool ownsFileTypes(const QString &program) const override
    {
        return !fileTypesOwner.isEmpty() && fileTypesOwner == program;
    }
    QString registerFileTypes(const QString &program) override
    {
        ++fileTypeChanges;
        if (refusal.isEmpty())
            fileTypesOwner = program;
        return refusal;
    }
    QString removeFileTypes() override
    {
        ++fileTypeChanges;
        if (refusal.isEmpty())
            fileTypesOwner.clear();
        return refusal;
    }
    std::optional<QStringList> autostartCommand(const QString &name) const override
    {
        const auto entry = autostart.constFind(name);
        if (entry == autostart.cend())
            return std::nullopt;
        return QStringList{entry->program} + entry->arguments;
    }
    QString writeAutostart(const QString &name, const platform::shell::DesktopEntry &entry) override
    {
        ++autostartChanges;
        if (refusal.isEmpty())
            autostart.insert(name, entry);
        return refusal;
    }
    QString removeAutostart(const QString &name) override
    {
        ++autostartChanges;
        if (refusal.isEmpty())
            autostart.remove(name);
        return refusal;
    }
};

} // namespace qx::test
