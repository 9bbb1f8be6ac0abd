// Texts that come from a database, a file, the clipboard or the network, shown as typed: never
// read as markup by a label or a tooltip, never as a mnemonic by a menu, button or tab.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx::platform {

// The label shows text as typed, whatever the label showed before.
void setPlainText(QLabel &label, const QString &text);

// A tooltip text that QToolTip shows as typed: a text that Qt would take for rich text comes
// back as markup that shows it literally (its line breaks kept).
QString plainToolTip(const QString &text);

// A caption for a menu entry, button or tab: an ampersand shows as one instead of underlining
// the next character.
QString plainCaption(const QString &text);
// The text that plainCaption made the caption of.
QString typedCaption(const QString &caption);
// A caption as a screen reader reads it: its mnemonic marks gone, a doubled ampersand one.
QString readableCaption(const QString &caption);

} // namespace qx::platform
