// "CRMPhone": the phone number at the caret of the current memo (or the selected text) dialled
// by the contact-management companion.
#pragma once

#include <QString>

namespace qx {

class frmMemo;

namespace DiallingCommand {

// The word around the caret (0-based caret, the number of characters before it) of a text
// whose paragraphs end in line feeds, between the separators (space or line feed) before and
// after it, without surrounding spaces; "" when no separator stands before the caret.
QString WordAtCaret(const QString &text, int caret);

// Whether the whole candidate looks like a phone number: only digits, spaces, carriage
// returns and "#()*+-/", with 1 to 29 digits.
bool IsPhoneNumber(const QString &candidate);

// What the companion is asked: the request text around the candidate without surrounding
// spaces.
QString DialRequest(const QString &candidate);

// frmMDI.CRMDial on the memo window: the candidate by the kind of the current element, the
// check, then the request or the warning.
void CRMDial(frmMemo *memo);

} // namespace DiallingCommand
} // namespace qx
