/*
 * Inserts and deletes the form fields of a text memo and asks how new content should enter it. Run
 * sends "FieldDel" to the deletion and every other key to the insertion. A field is a text control
 * held in the text as a window object; its Tag, "Feld" and the object id, ties the two together,
 * written on insertion and read back on deletion.
 */
#include "InputFieldCommands.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/IMainWindow.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>

#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace qx::InputFieldCommands {

namespace {

using platform::TextControl;

enum : int {
    YesNoQuestion = 36,
    YesNoCancelQuestionSecond = 291,
    AnswerYes = 6,
};
constexpr int UnmarkedFieldColor = 0xFFFFFF;
constexpr int AskingButtonsWidth = 2550;
constexpr int UsualButtonsWidth = 1500;

} // namespace

QSize FieldSize(const QString &key)
{
    if (key == u"FieldInsertShort")
        return {1800, 315};
    if (key == u"FieldInsertLong")
        return {4080, 315};
    if (key == u"FieldInsertMemo")
        return {7005, 2355};
    return {};
}

void InsertDBField(TextMemoHost &host, const QString &key)
{
    Global::Trap(u"InsertDBField"_s, [&] {
        MemoSession &s = host.session();
        TextControl *field = host.loadInputField();
        if (!field)
            return;
        ++s.nTextControls;
        // An unknown key gives an empty size, and the field keeps the one it was loaded with.
        // "FieldInsertShort" with 1800 by 315 twips comes to 120 by 21 pixels at 96 dpi.
        if (const QSize size = FieldSize(key); !size.isEmpty())
            field->resize(platform::twipsToPixels(size.width()), platform::twipsToPixels(size.height()));
        field->setVisible(true);
        // A field that is not in the text is no field: it goes again, and the count with it.
        int id = 0;
        // Runs however the block is left, by return or by exception, and undoes the count and the
        // control as long as id is 0. The guard is declared after id because it reads id when it
        // is destroyed.
        auto dropField = qScopeGuard([&] {
            if (id != 0)
                return;
            --s.nTextControls;
            field->deleteLater();
        });
        id = host.rtfText().objectInsertAsWindow(field, -1);
        if (id == 0)
            return;
        field->Tag = TextTools::inputFieldTag(id);
    });
}

void DeleteSelectedField(TextMemoHost &host)
{
    Global::Trap(u"Delete Field"_s, [&] {
        for (TextControl *field : host.txIns()) {
            // The background colour is the only record of the mark, so repainting a field unmarks
            // it. The first marked field ends the loop, whatever the answer.
            if (!field->Tag.startsWith(u"Feld") || field->backColor() != MarkedFieldColor)
                continue;
            const int answer = Global::ShowMsg(u"Do you really want to delete the selected field?"_s,
                                               YesNoQuestion,
                                               u"Please confirm your deletion."_s);
            if (answer == AnswerYes) {
                // The id follows the four letters of "Feld": "Feld12" gives 12.
                host.rtfText().objectRemove(qint16(field->Tag.mid(4).toInt()));
            } else {
                field->setBackColor(UnmarkedFieldColor);
                host.rtfText().setFocus();
            }
            return;
        }
    });
}

qint16 MemoReplaceOrInsert(TextMemoHost &host, const QString &sWas)
{
    // In an empty memo replacing and inserting come to the same, so nothing is asked.
    if (host.rtfText().text().isEmpty())
        return AnswerYes;
    // Stays 0 without a main window or after a failure, which the caller can tell from 2 for
    // cancel.
    qint16 answer = 0;
    Global::Trap(u"Replace/paste Memo"_s, [&] {
        IMainWindow *main = Global::MainWindowInterface();
        if (!main)
            return;
        qx::msg &box = main->msg();
        // The message box belongs to the main window and serves other questions too, so its button
        // captions are kept here and put back after the answer.
        const QString yes = box.strYes();
        const QString no = box.strNo();
        box.setButtonsWidth(AskingButtonsWidth);
        box.setStrYes(u"Replace existing Memo"_s);
        box.setStrNo(u"Insert at Cursor Position"_s);
        const int shown = Global::ShowMsg(u"The Memo by the content "_s + sWas
                                                  + u" or replace it at the cursor position?"_s,
                                          YesNoCancelQuestionSecond,
                                          u"How would you like to proceed?"_s);
        box.setButtonsWidth(UsualButtonsWidth);
        box.setStrYes(yes);
        box.setStrNo(no);
        answer = qint16(shown);
    });
    return answer;
}

TextCommandEnd Run(TextMemoHost &host, platform::CommandTool &Command)
{
    if (Command.key() == u"FieldDel")
        DeleteSelectedField(host);
    else
        InsertDBField(host, Command.key());
    return TextCommandEnd::Common;
}

} // namespace qx::InputFieldCommands
