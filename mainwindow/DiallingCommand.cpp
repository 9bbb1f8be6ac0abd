/*
 * Finds a phone number at the user's current position in a memo window and hands it to the
 * contact-management companion as a request string. CRMDial takes a candidate text from the
 * focused input field, the text editor or the calculation grid, and in each of them a selection
 * wins over the surrounding text. IsPhoneNumber then judges the candidate as a whole, so a lookup
 * that finds nothing can simply return an empty string and ends in the same warning as unsuitable
 * text.
 */
#include "DiallingCommand.h"

#include <core/GlobalCompanions.h>
#include <core/GlobalMessages.h>
#include <editors/calc/CalcMemoEditor.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/VBStrings.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx::DiallingCommand {

namespace {

constexpr int MaxDigits = 29;

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\n';
}

bool isAllowed(QChar c)
{
    static const QString signs = u"\r #()*+-/"_s;
    return (c >= u'0' && c <= u'9') || signs.contains(c);
}

QString trimSpaces(const QString &text)
{
    return platform::vb::Trim(text);
}

platform::TextControl *focusedInputField(const frmMemo &memo)
{
    if (memo.activeControlName() != u"txIns")
        return nullptr;
    const QWidget *focus = QApplication::focusWidget();
    // The keyboard focus may sit on a child widget inside a field, so a field also matches when it
    // contains the focus widget. Null sends textCandidate on to the main editor.
    for (const auto &field : memo.txIns) {
        if (field && focus && (field == focus || field->isAncestorOf(focus)))
            return field;
    }
    return nullptr;
}

QString textCandidate(const frmMemo &memo)
{
    if (platform::TextControl *field = focusedInputField(memo)) {
        const QString selected = trimSpaces(field->selText());
        return selected.isEmpty() ? field->text() : selected;
    }
    const platform::TextControl &editor = *memo.rtfText;
    const QString selected = trimSpaces(editor.selText());
    if (!selected.isEmpty())
        return selected;
    return WordAtCaret(editor.text(), editor.selStart());
}

QString gridCandidate(const frmMemo &memo)
{
    const CalcMemoEditor *calc = memo.calcIfMade();
    if (!calc || !calc->sprGrid)
        return {};
    const platform::grid::SpreadGrid &grid = *calc->sprGrid;
    const QString selected = trimSpaces(grid.editSelectedText());
    if (!selected.isEmpty())
        return selected;
    return grid.sheet().text(grid.activeCol(), grid.activeRow());
}

} // namespace

QString WordAtCaret(const QString &text, int caret)
{
    caret = std::clamp(caret, 0, int(text.size()));
    // The separator before the caret (0-based start), searched from the character before it.
    int start = -1;
    for (int i = caret - 1; i >= 0; --i) {
        if (isSeparator(text.at(i))) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return {};
    int end = int(text.size());
    // Starts at the character before the caret, so a caret right behind a separator finds that
    // same separator, end equals start and the result is empty. In "Tel 0123 x" with the caret at
    // 6, start is 3 and end is 8, which gives "0123" after trimming.
    for (int j = caret - 1; j < int(text.size()); ++j) {
        if (j >= 0 && isSeparator(text.at(j))) {
            end = j;
            break;
        }
    }
    if (end <= start)
        return {};
    return trimSpaces(text.mid(start, end - start));
}

bool IsPhoneNumber(const QString &candidate)
{
    int digits = 0;
    // A line feed is not among the allowed characters, so text spanning paragraphs fails. "+49
    // (30) 1234-56" passes with 10 digits, while "()" fails for having none.
    for (const QChar c : candidate) {
        if (!isAllowed(c))
            return false;
        if (c.isDigit())
            ++digits;
    }
    return digits >= 1 && digits <= MaxDigits;
}

QString DialRequest(const QString &candidate)
{
    return u"~OfficeAddIn~QX|Dial|"_s + trimSpaces(candidate);
}

void CRMDial(frmMemo *memo)
{
    if (!memo || !memo->aktNode.isValid())
        return;
    // Every kind other than a text memo goes to the grid, which yields an empty string while no
    // grid editor exists.
    const QString candidate = memo->aktNode.Picture == MemoContent::TextMemo ? textCandidate(*memo)
                                                                             : gridCandidate(*memo);
    if (!IsPhoneNumber(candidate)) {
        Global::ShowMsg(u"There is no valid phone number at the current position.\rPlease select "
                        "the number and try again."_s,
                        /*vbExclamation*/ 48,
                        u"No valid phone number!"_s);
        return;
    }
    Global::SendToLedgerly(DialRequest(candidate));
}

} // namespace qx::DiallingCommand
