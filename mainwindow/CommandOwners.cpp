/*
 * Keeps a table from command owner to the function that runs its commands, and runs a command
 * through it. Features fill the table with setEntryPoint, and run looks the owner up at the moment
 * of the command, so an entry point can be replaced at any time. An owner without an entry is
 * reported and the command does nothing more. The two free functions list and name the owners.
 */
#include "CommandOwners.h"

#include <core/GlobalMessages.h>
#include <platform/commandbars/CommandTool.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// There is no default case, so a compiler that checks enum switches can point out a new owner
// without a name. Count and values outside the enum give an empty string.
QString ownerName(CommandOwner owner)
{
    switch (owner) {
    case CommandOwner::DatabaseFiles:
        return u"DatabaseFiles"_s;
    case CommandOwner::WindowCommands:
        return u"WindowCommands"_s;
    case CommandOwner::Tree:
        return u"Tree"_s;
    case CommandOwner::TextEditor:
        return u"TextEditor"_s;
    case CommandOwner::GridEditor:
        return u"GridEditor"_s;
    case CommandOwner::CodeEditor:
        return u"CodeEditor"_s;
    case CommandOwner::MemoWindow:
        return u"MemoWindow"_s;
    case CommandOwner::ServerDatabases:
        return u"ServerDatabases"_s;
    case CommandOwner::Options:
        return u"Options"_s;
    case CommandOwner::UpdateCheck:
        return u"UpdateCheck"_s;
    case CommandOwner::WritingAids:
        return u"WritingAids"_s;
    case CommandOwner::VatCalculator:
        return u"VatCalculator"_s;
    case CommandOwner::Dialling:
        return u"Dialling"_s;
    case CommandOwner::FormatPainter:
        return u"FormatPainter"_s;
    case CommandOwner::ViewSwitches:
        return u"ViewSwitches"_s;
    case CommandOwner::ClipboardWatch:
        return u"ClipboardWatch"_s;
    case CommandOwner::HeaderFooter:
        return u"HeaderFooter"_s;
    case CommandOwner::Printing:
        return u"Printing"_s;
    case CommandOwner::MailSending:
        return u"MailSending"_s;
    case CommandOwner::Attachments:
        return u"Attachments"_s;
    case CommandOwner::Favourites:
        return u"Favourites"_s;
    case CommandOwner::AttachmentPane:
        return u"AttachmentPane"_s;
    case CommandOwner::Archive:
        return u"Archive"_s;
    case CommandOwner::ImportExport:
        return u"ImportExport"_s;
    case CommandOwner::ExportWizard:
        return u"ExportWizard"_s;
    case CommandOwner::DocumentImport:
        return u"DocumentImport"_s;
    case CommandOwner::Pictures:
        return u"Pictures"_s;
    case CommandOwner::MemoLinks:
        return u"MemoLinks"_s;
    case CommandOwner::ElementDetails:
        return u"ElementDetails"_s;
    case CommandOwner::Templates:
        return u"Templates"_s;
    case CommandOwner::QuickSearch:
        return u"QuickSearch"_s;
    case CommandOwner::Count:
        break;
    }
    return {};
}

QList<CommandOwner> allCommandOwners()
{
    QList<CommandOwner> owners;
    // Relies on the owners being numbered from 0 without gaps and on Count being last; an explicit
    // value in the enum would break the list.
    for (int i = 0; i < int(CommandOwner::Count); ++i)
        owners.append(CommandOwner(i));
    return owners;
}

CommandOwners::CommandOwners() = default;

void CommandOwners::setEntryPoint(CommandOwner owner, EntryPoint entry)
{
    // An empty function is never stored. That is why hasEntryPoint can test the key alone and run
    // can call what it finds without another check.
    if (entry)
        m_entries.insert(owner, std::move(entry));
    else
        m_entries.remove(owner);
}

bool CommandOwners::hasEntryPoint(CommandOwner owner) const
{
    return m_entries.contains(owner);
}

// const covers this table only; the command itself is passed on as changeable, and the entry point
// may alter it.
void CommandOwners::run(CommandOwner owner, platform::CommandTool &Command) const
{
    const auto it = m_entries.constFind(owner);
    if (it == m_entries.cend()) {
        // The start-up registers every owner: one that is missing is the program's fault.
        Global::ReportUnsetHook(Command.commandName());
        return;
    }
    // A copy: the entry point may register owners while it runs.
    const EntryPoint entry = it.value();
    entry(Command);
}

} // namespace qx
