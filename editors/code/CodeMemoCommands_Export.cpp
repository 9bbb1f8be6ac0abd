// Exporting a code memo: its code as a file of its suffix, and the question what to open then.
#include "CodeMemoCommands.h"

#include "CodeMemoHost.h"

#include <memosession/MemoDocumentHooks.h>
#include <memosession/MemoSession.h>

#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/syntaxedit/SyntaxEdit.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

enum : int { ExclamationOk = 48 };

// The suffix as it goes into the dialog's list of file types, whose entries "|" and NUL part.
QString filterSuffix(const QString &suffix)
{
    QString s = suffix;
    s.remove(u'|');
    s.remove(QChar(0));
    return s;
}

} // namespace

void CodeMemoCommands::exportCode(bool asMemoDocument)
{
    MemoSession &session = m_host.session();
    // Exports need the export right, whatever the menus show.
    if (!session.rExp)
        return;
    if (asMemoDocument) {
        const QString path = FileHandling::ShowFileDialog(false,
                                                          u"<LastExpPfad>"_s,
                                                          session.aktNode.Text,
                                                          u"Memo Export"_s,
                                                          u"Quillbox Format (*.qxo)|*.qxo"_s,
                                                          1,
                                                          false);
        // Memo documents are written by the archive, through the memo window.
        if (path.size() > 4 && MemoDocumentHooks::ExportCurrentMemo)
            MemoDocumentHooks::ExportCurrentMemo(
                    path.right(4).toLower() == u".qxo"_s ? path : path + u".qxo"_s);
        return;
    }
    const QString suffix = filterSuffix(m_host.DockFormat().tool(u"CodeSfx"_s)->Text());
    const QString filter = u"Code file (*."_s + suffix + u")|*."_s + suffix;
    const QString path = FileHandling::ShowFileDialog(false,
                                                      u"<LastExpPfad>"_s,
                                                      session.aktNode.Text,
                                                      u"Memo Export"_s,
                                                      filter,
                                                      1,
                                                      false);
    if (path.size() <= 4)
        return;
    // The editor writes the text and keeps its own scheme: the open memo stays coloured as it
    // was, whatever the file's extension.
    QString error;
    if (!m_host.synText().SaveFile(path, &error)) {
        Global::ShowMsg(u"The Code Memo could not be exported."_s,
                        ExclamationOk,
                        u"Memo Export"_s,
                        {},
                        0,
                        0,
                        u"File: "_s + path.toHtmlEscaped() + u"<br>"_s + error.toHtmlEscaped());
        return;
    }
    if (Global::ReadSetting(u"AskAfterExport"_s, 0).toInt() != 0)
        Global::OfferToOpenExport(path);
}

} // namespace qx
