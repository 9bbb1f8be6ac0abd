/*
 * Looks up toolbar tools by key and picks out input fields for the parts of the text memo editor.
 * The tool helpers all go through mainTool or formatTool and treat a missing tool as unchecked,
 * hidden or nothing to set, so callers need no null test of their own. The field helpers start
 * from the host's input fields and narrow them by tag or by focus.
 */
#include "TextTools.h"
#include "TextMemoHost.h"

#include <core/Global.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx::TextTools {

namespace {
// keep-in-sync: input-field-setting (the property that stands for the control's setting)
constexpr const char *InputFieldSettingProperty = "qxInputFieldSetting";
const QString FieldTagPrefix = u"Feld"_s;
} // namespace

platform::CommandTool *mainTool(TextMemoHost &host, const QString &key)
{
    platform::CommandBars *dock = host.mainDock();
    return dock ? dock->tool(key) : nullptr;
}

platform::CommandTool *formatTool(TextMemoHost &host, const QString &key)
{
    return host.DockFormat().tool(key);
}

// The checked state is a number, and only 1 counts as checked.
bool isMainToolChecked(TextMemoHost &host, const QString &key)
{
    const platform::CommandTool *tool = mainTool(host, key);
    return tool && tool->Checked() == 1;
}

bool isMainToolVisible(TextMemoHost &host, const QString &key)
{
    const platform::CommandTool *tool = mainTool(host, key);
    return tool && tool->Visible();
}

void setMainToolEnabled(TextMemoHost &host, const QString &key, bool enabled)
{
    if (platform::CommandTool *tool = mainTool(host, key))
        tool->setEnabled(enabled);
}

void setMainToolVisible(TextMemoHost &host, const QString &key, bool visible)
{
    if (platform::CommandTool *tool = mainTool(host, key))
        tool->setVisible(visible);
}

QString inputFieldTag(int fieldId)
{
    return FieldTagPrefix + QString::number(fieldId);
}

// Only the prefix is tested: "feld12" passes, and so does "Feld" without a number.
bool isFormFieldTag(const QString &tag)
{
    return tag.startsWith(FieldTagPrefix, Qt::CaseInsensitive);
}

QList<platform::TextControl *> formFields(TextMemoHost &host)
{
    QList<platform::TextControl *> fields;
    for (platform::TextControl *field : host.txIns())
        if (field && isFormFieldTag(field->Tag))
            fields.append(field);
    return fields;
}

// The choice depends on whether there are input fields at all, not on their tags. If there are
// some but none has a form tag, the result is empty and the text editor is not used instead.
QList<platform::TextControl *> formFieldEditors(TextMemoHost &host)
{
    if (!host.txIns().isEmpty())
        return formFields(host);
    return {&host.rtfText()};
}

platform::TextControl *focusedInputField(TextMemoHost &host)
{
    if (host.activeControlName().compare(u"txIns"_s, Qt::CaseInsensitive) != 0)
        return nullptr;
    const QWidget *focus = QApplication::focusWidget();
    // The focus may sit in a child widget of the field, so ancestors count too. With no focus
    // widget nothing matches.
    for (platform::TextControl *field : host.txIns())
        if (field && (field == focus || field->isAncestorOf(focus)))
            return field;
    return nullptr;
}

bool isFormatPainterActive()
{
    return Global::FormatPainterTool && Global::FormatPainterTool->Checked() == 1;
}

// A field whose setting was never stored reads as 0, the same as one under the lock.
int inputFieldSetting(const platform::TextControl &field)
{
    return field.property(InputFieldSettingProperty).toInt();
}

void setInputFieldSetting(platform::TextControl &field, int setting)
{
    field.setProperty(InputFieldSettingProperty, setting);
}

} // namespace qx::TextTools
