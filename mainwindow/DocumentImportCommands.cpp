/*
 * Brings a file from disk into the memo database, either as a new memo or at the caret of the open
 * text memo. Run gets a path from the tool's parameter or the file dialog and lets the extension
 * choose the route. Memo documents and workbooks leave early on routes of their own, a PDF is
 * converted and then joins the plain-text route, and the rest is read into memory before any memo
 * is created or changed. For a new memo the tree item is made first, then its editor or grid is
 * filled, and saving comes last.
 */
#include "DocumentImportCommands.h"

#include <core/DOSOutputs.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalTempFolder.h>
#include <editors/calc/CalcMemoEditor.h>
#include <features/exchange/DocumentEmbedding.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/WorkbookReader.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <tree/MemoTree.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::DocumentImportCommands {

namespace {

using platform::TextControl;

constexpr int ExclamationOk = 48;
constexpr int White = 0xFFFFFF;

// Each part of a dialog filter ends in a NUL character; FilterFor strings the parts together as
// pairs of description and pattern list.
QString nul(const QString &text)
{
    return text + QChar(0);
}

QString fileTitle(const QString &path)
{
    // Only the last extension is dropped: "plan.v2.docx" becomes "plan.v2".
    return QFileInfo(path).completeBaseName();
}

using DocumentEmbedding::Loaded;

// A document without a page colour, or with one outside 0 to 0xFFFFFE, gets white, so the editor
// does not keep the colour it had before.
void applyPageColour(TextControl &editor)
{
    const std::optional<int> color = editor.pageColor();
    editor.setBackColor(color && *color >= 0 && *color <= 0xFFFFFE ? *color : White);
}

bool newTextMemo(frmMemo &memo, const Loaded &document, const QString &title, bool redraw)
{
    QString id;
    if (!memo.memoTree().NeuesItem(u"NeuMemo"_s, title, id, true, redraw, 0))
        return false;
    TextControl &editor = *memo.rtfText;
    editor.setBulkUpdate(true);
    // A failed load comes back as false instead of leaving the function, so bulk update is
    // switched off and the page colour set in both cases.
    const bool loaded = platform::Attempt(
            [&] { editor.loadFromMemory(document.Bytes, document.Format); });
    editor.setBulkUpdate(false);
    applyPageColour(editor);
    if (!loaded)
        Global::ShowMsg(u"The document could not be read; the new memo stays empty."_s,
                        ExclamationOk,
                        u"Document Import"_s);
    // Also true after a failed load: the item exists by now, so Run goes on to save it.
    return true;
}

void newCalcMemo(frmMemo &memo, const QString &path, const QString &title)
{
    if (!Global::EnsureTempFolder())
        return;
    // The workbook is read before any memo is made: one that cannot be read makes none.
    QString error;
    const std::optional<QList<QStringList>> rows
            = platform::grid::WorkbookReader(Global::OfficeProgram(), Global::TempFolder)
                      .read(path, &error);
    if (!rows) {
        Global::ShowMsg(u"The Microsoft Excel Workbook could not be read.\r\r"_s + error,
                        ExclamationOk,
                        u"Data import is not possible."_s);
        return;
    }
    QString id;
    if (!memo.memoTree().NeuesItem(u"Grid"_s, title, id, true, true, 0))
        return;
    CalcMemoEditor &calc = memo.calc();
    platform::grid::Sheet &sheet = calc.sprGrid->sheet();
    int width = 0;
    // Rows may differ in length, so the widest decides the column count. The sheet grows where it
    // is too small and is not cut down where it is larger.
    for (const QStringList &row : *rows)
        width = std::max(width, int(row.size()));
    if (rows->size() > sheet.maxRows())
        sheet.setMaxRows(int(rows->size()));
    if (width > sheet.maxColumns())
        sheet.setMaxColumns(width);
    // The rows read count from 0 and the sheet from 1, column first: the third cell of the first
    // row lands in column 3, row 1. Empty cells are skipped.
    for (int r = 0; r < rows->size(); ++r)
        for (int c = 0; c < rows->at(r).size(); ++c)
            if (!rows->at(r).at(c).isEmpty())
                sheet.setText(c + 1, r + 1, rows->at(r).at(c));
    calc.GridSuchergebnis(1, 1, true);
}

QString askFile(const QString &key, bool withPdf)
{
    return FileHandling::ShowFileDialog(true,
                                        u"<LastImpPfad>"_s,
                                        {},
                                        u"Open Document..."_s,
                                        FilterFor(key, withPdf),
                                        1,
                                        false);
}

} // namespace

ImportMode ImportModeOf(const QString &path)
{
    // A missing extension gives "." and falls through to PlainText, as does an unlisted one.
    // "Notes.V2.docx" yields ".DOCX" and thus Word2007.
    const QString e = u"."_s + QFileInfo(path).suffix().toUpper();
    if (e == u".DOC" || e == u".DOT")
        return Word;
    if (e == u".DOCX" || e == u".DOTX")
        return Word2007;
    if (e == u".RTF")
        return Rtf;
    if (e == u".HTM" || e == u".HTML" || e == u".HTX")
        return Html;
    if (e == u".XLS" || e == u".XLT" || e == u".XLSX" || e == u".XLTX")
        return Workbook;
    if (e == u".PDF")
        return Pdf;
    if (e == u".QXO")
        return MemoDocument;
    return PlainText;
}

QString FilterFor(const QString &key, bool withPdf)
{
    const QString word = nul(u"Microsoft Word Document (*.doc;*.docx;*.dot;*.dotx)"_s)
                         + nul(u"*.doc;*.docx;*.dot;*.dotx"_s);
    const QString rtf = nul(u"Rich Text Format (*.rtf)"_s) + nul(u"*.rtf"_s);
    const QString txt = nul(u"Plain Text (*.txt)"_s) + nul(u"*.txt"_s);
    const QString html = nul(u"HTML Documents (*.htm;*.html;*.htx)"_s)
                         + nul(u"*.htm;*.html;*.htx"_s);
    const QString pdf = withPdf ? nul(u"Acrobat PDF Documents (*.pdf)"_s) + nul(u"*.pdf"_s)
                                : QString();
    QString filter;
    // Files for the open memo are offered without workbooks and memo documents, which Run drops
    // for this key.
    if (key == u"ImportMNU") {
        const QString all = u"*.rtf;*.doc;*.docx;*.dot;*.dotx;*.txt;*.htm;*.html;*.htx"_s;
        filter = nul(u"Supported Formats ("_s + all + u")"_s) + nul(all) + word + pdf + rtf + txt
                 + html;
    } else {
        const QString all = u"*.rtf;*.doc;*.docx;*.dot;*.dotx;*.txt;*.htm;*.html;*.htx;*.qxo;*.xls"_s;
        filter = nul(u"Supported Formats ("_s + all + u")"_s) + nul(all) + word + pdf + rtf + txt
                 + html + nul(u"Microsoft Excel Files (*.xls;*.xlsx;*.xlt;*.xltx)"_s)
                 + nul(u"*.xls;*.xlsx;*.xlt;*.xltx"_s) + nul(u"Quillbox Format (*.qxo)"_s)
                 + nul(u"*.qxo"_s);
    }
    // The trailing semicolon limits the replacement to the combined entry, in its description and
    // its pattern; in the Word entry "*.dotx" stands last and stays as it is.
    if (withPdf)
        filter.replace(u"*.dotx;"_s, u"*.dotx;*.pdf;"_s);
    return filter;
}

void Run(frmMemo *memo, platform::CommandTool &Command)
{
    if (!memo || !memo->aktNode.isValid())
        return;
    const QString key = Command.key();
    const bool intoOpenMemo = key == u"ImportMNU";
    if (intoOpenMemo && memo->aktNode.Picture != MemoContent::TextMemo)
        return;
    // A false from MemoChange ends the command before a file is asked for.
    if (!intoOpenMemo && !memo->MemoChange(memo->aktNode))
        return;
    const bool withPdf = DOSOutputs::PdfExtractorPresent();
    QString path = key == u"NeuAusDragDrop" ? Command.Parameter().toString()
                                            : askFile(key, withPdf);
    // Stops on an empty path and on anything too short for a name, a dot and a three-letter
    // extension: "a.doc" has 5 characters and passes.
    if (path.size() <= 4)
        return;
    const QString title = key == u"NeuMemoAusDok" ? QString() : fileTitle(path);
    ImportMode mode = ImportModeOf(path);
    if (mode == MemoDocument) {
        if (!intoOpenMemo)
            memo->ImportMemoDocument(path);
        return;
    }
    if (mode == Workbook) {
        if (!intoOpenMemo)
            newCalcMemo(*memo, path, title);
        // newCalcMemo reports no result, so the kind of the element that is current afterwards
        // decides whether to save.
        if (!intoOpenMemo && memo->aktNode.Picture == MemoContent::CalcMemo)
            memo->MemoSave(false);
        return;
    }
    if (mode == Pdf) {
        DOSOutputs converter;
        if (!converter.KonvertierePDF(path)) {
            // The user's own Cancel needs no message.
            if (!converter.refusal().isEmpty())
                Global::ShowMsg(converter.refusal(),
                                ExclamationOk,
                                u"PDF import is not possible."_s);
            else if (converter.lastEnd() != DOSOutputs::RunEnd::Cancelled)
                Global::ShowMsg(u"This document is not a valid PDF file or contains protected or "
                                "no text information:\r\n\r>> '"_s
                                        + path + u"'"_s,
                                ExclamationOk,
                                u"PDF import is not possible."_s);
            // An insertion leaves the open memo as it was, with what was typed into it.
            if (!intoOpenMemo)
                memo->MyNodeClick(memo->aktNode, true);
            return;
        }
        // DocumentEmbedding::Read gets path as it stands after the conversion, with the plain-text
        // format number.
        mode = PlainText;
    }
    const Loaded document = DocumentEmbedding::Read(path, mode);
    // A reading error returns here, before the cursor, the toolbar flag or the tree has been
    // touched.
    if (!document.Error.isEmpty()) {
        Global::ShowMsg(document.Error, ExclamationOk, u"Document Import"_s);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on each way out below, also when an exception passes through, so neither the wait
    // cursor nor the cleared toolbar flag outlasts the import. The flag is set to true, not to its
    // earlier value.
    const auto restore = qScopeGuard([memo] {
        memo->AllowUpdateToolbar = true;
        QGuiApplication::restoreOverrideCursor();
    });
    memo->AllowUpdateToolbar = false;
    if (intoOpenMemo) {
        // The memo stays changed and unsaved, as after typing.
        if (DocumentEmbedding::InsertAtCaret(*memo->rtfText, document))
            memo->SaveButtonStatus(true);
        else
            Global::ShowMsg(u"The document could not be inserted:\r"_s + path,
                            ExclamationOk,
                            u"Document Import"_s);
        return;
    }
    if (newTextMemo(*memo, document, title, key != u"NeuAusDragDrop"))
        memo->MemoSave(false);
}

} // namespace qx::DocumentImportCommands
