// The format bar's router (frmMemo.DockFormat_CommandClick and its combo and drop-down events)
// for what the memo window's own views do not take: the current element's editor by its type
// code, the search scope and assistant, the memo tab bar and the style dialog.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::platform {
class CommandTool;
class TextControl;
} // namespace qx::platform

namespace qx {

class FormatBarHost;
class TextFormatCommands;
class TextMemoHost;
class TextToolbarState;

class FormatBarRouter final
{
public:
    FormatBarRouter(TextMemoHost &host,
                    FormatBarHost &bar,
                    TextFormatCommands &format,
                    TextToolbarState &toolbar);

    // Keys are compared without regard to case. Failures are reported as "Action click".
    void DockFormat_CommandClick(platform::CommandTool &Command);
    // A value chosen or entered in a combo of the bar.
    void ComboChange(platform::CommandTool &Command, const QString &value);
    // The list of a combo is about to open: the styles of the document, the font completion.
    void ComboDropDown(platform::CommandTool &Command);
    // The drop-down menu of a tool is about to open: the colour palette, the numbering styles.
    void PopupOpening(platform::CommandTool &Command);

    // "[Normal]", then each other paragraph style of the document once, sorted without regard
    // to case.
    static QStringList StyleList(const platform::TextControl &editor);
    // The first entry that begins with the typed text, without regard to case; empty when the
    // text is an entry already or none begins with it.
    static QString FontCompletion(const QStringList &entries, const QString &typed);

private:
    void route(platform::CommandTool &Command);
    void routeByElementType(platform::CommandTool &Command);
    void routeByCategory(platform::CommandTool &Command);
    void chooseSearchScope(const QString &key);
    void textComboChange(platform::CommandTool &Command, const QString &value);

    TextMemoHost &m_host;
    FormatBarHost &m_bar;
    TextFormatCommands &m_format;
    TextToolbarState &m_toolbar;
};

} // namespace qx
