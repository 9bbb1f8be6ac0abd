// Small look-ups that the text memo editor's parts share: tools by key, the input fields, the
// format painter and the focused input field.
#pragma once

#include <QList>
#include <QString>

namespace qx::platform {
class CommandTool;
class TextControl;
} // namespace qx::platform

namespace qx {

class TextMemoHost;

namespace TextTools {

// A tool of the main window's host or of the memo window's format bar; null when either is
// missing.
platform::CommandTool *mainTool(TextMemoHost &host, const QString &key);
platform::CommandTool *formatTool(TextMemoHost &host, const QString &key);
bool isMainToolChecked(TextMemoHost &host, const QString &key);
bool isMainToolVisible(TextMemoHost &host, const QString &key);
void setMainToolEnabled(TextMemoHost &host, const QString &key, bool enabled);
void setMainToolVisible(TextMemoHost &host, const QString &key, bool visible);

// The tag of an input field of the form: "Feld" and the field id, in any case.
QString inputFieldTag(int fieldId);
bool isFormFieldTag(const QString &tag);
// The input fields whose tag marks a field of the form (others are left alone).
QList<platform::TextControl *> formFields(TextMemoHost &host);
// The editors that hold what a form's user typed into its fields: the input fields of the
// form, or the text editor itself while the fields stand in its text (no window of their own).
QList<platform::TextControl *> formFieldEditors(TextMemoHost &host);
// The input field that has the focus; null when the focus is not in one.
platform::TextControl *focusedInputField(TextMemoHost &host);

// The format painter is on (its tool checked).
bool isFormatPainterActive();

// The input fields' display setting: 3 the look of an unlocked document, 0 under the lock.
int inputFieldSetting(const platform::TextControl &field);
void setInputFieldSetting(platform::TextControl &field, int setting);

} // namespace TextTools
} // namespace qx
