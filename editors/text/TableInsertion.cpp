/*
 * Supplies a hidden editor to build a table in and puts the finished document into the target
 * editor. The new table is found by comparing the table ids from before and after the insertion.
 */
#include "TableInsertion.h"

#include <platform/runtime/ComError.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::TableInsertion {

namespace {

constexpr int NotEditable = 5;

} // namespace

std::unique_ptr<platform::TextControl> ScratchEditor(const platform::TextControl &target)
{
    auto scratch = std::make_unique<platform::TextControl>();
    scratch->setAttribute(Qt::WA_DontShowOnScreen);
    scratch->setUndoRecording(false);
    scratch->setPageSettings(target.pageSettings());
    if (const QString font = target.fontName(); !font.isEmpty())
        scratch->setFontName(font);
    if (const double size = target.fontSize(); size > 0)
        scratch->setFontSize(size);
    // Only the value 1 counts as bold; any other result gives plain type.
    scratch->setFontBold(target.fontBold() == 1);
    return scratch;
}

int InsertAtCaret(platform::TextControl &target, const QByteArray &document)
{
    if (target.editMode() != platform::TextControl::Editable)
        throw platform::ComError(NotEditable, u"The text cannot be changed."_s);
    // Must be taken before the insertion: with ids 1 and 2 here and 1, 2 and 3 afterwards, 3 is
    // the new table.
    const QList<int> before = target.tables().ids();
    target.setBulkUpdate(true);
    auto painted = qScopeGuard([&] { target.setBulkUpdate(false); });
    target.beginUndoGroup();
    bool inserted = false;
    {
        // Closes the undo group at the end of this inner block, also on an exception, and so
        // before the ids are read again; the outer guard ends the bulk update last.
        auto closed = qScopeGuard([&] { target.endUndoGroup(); });
        inserted = target.insertFromMemory(document);
    }
    if (!inserted)
        return 0; // the memo could not be stored with it: the editor said why
    // Qt knows the tables of an edit block only once it has ended.
    for (const int id : target.tables().ids()) {
        if (!before.contains(id))
            return id;
    }
    return 0;
}

} // namespace qx::TableInsertion
