// Links, editing keys and the thesaurus in the real program's text memo: typed addresses
// become links that the database keeps, a click opens them, the context menu removes them,
// Ctrl+Delete takes a word, and the thesaurus dialog puts a synonym in place of a word.
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/shell/ShellExecute.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// While an object of this class lives, the shell hands each document to be opened to it instead of
// the desktop, and it notes the address. The opener holds this object's address, so the object has
// to outlive every click that can open a link; the destructor takes the opener out again.
class OpenedAddresses
{
public:
    OpenedAddresses()
    {
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    ~OpenedAddresses() { platform::shell::SetDocumentOpener({}); }
    QStringList opened;
};

// The one link of the editor's text: its target, or what is there instead.
QString onlyLinkTarget(TextControl &editor)
{
    // Returns a placeholder such as "<0 links>" when there is not exactly one link, so a failed
    // comparison in a test shows the count it found.
    const QList<int> ids = editor.fieldIds();
    if (ids.size() != 1)
        return u"<%1 links>"_s.arg(ids.size());
    // fieldData reads the current field, so the link is made current first. It stays current after
    // the return, and a caller may go on with fieldText.
    editor.setFieldCurrent(ids.first());
    return editor.fieldData();
}

// Text typed key by key, blanks with the space bar: its release runs the typing auto-format.
void typeWithSpaceBar(test::RunningProgram &program, const QString &text)
{
    const QStringList words = text.split(u' ');
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            program.pressKey(QKeySequence(Qt::Key_Space));
        program.typeText(words.at(i));
    }
}

} // namespace

TEST(TextMemoLinks, ATypedAddressBecomesALinkThatIsStoredClickedAndRemoved)
{
    // Declared before the program, so it is destroyed after it and the opener stays valid while
    // the program closes.
    OpenedAddresses desktop;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    typeWithSpaceBar(program, u"Grüße an www.example.org und mehr"_s);
    TextControl &editor = program.editor();
    EXPECT_EQ(onlyLinkTarget(editor), u"http://www.example.org"_s);

    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(program.storedText(id), u"Grüße an www.example.org und mehr"_s);
    // The document is read back from the database apart from the open editor, because the plain
    // text alone would not show whether the link was kept.
    const std::unique_ptr<TextControl> stored = program.storedDocument(id);
    EXPECT_EQ(onlyLinkTarget(*stored), u"http://www.example.org"_s);

    // "Grüße an " takes positions 0 to 8, so the address covers 9 to 23 and 12 is its first dot.
    program.clickText(12);
    EXPECT_EQ(desktop.opened, QStringList{u"http://www.example.org"_s});

    // The context menu on the link is the link menu; its Remove Hyperlink keeps the text.
    editor.setSelStart(12);
    program.clickText(12, Qt::RightButton);
    QMenu *links = program.mainBars().popupMenu(u"Links"_s);
    ASSERT_TRUE(links && links->isVisible());
    program.clickMenuItem(program.mainBars(), u"Links"_s, u"LinkDelete"_s);
    EXPECT_TRUE(editor.fieldIds().isEmpty());
    EXPECT_EQ(editor.text(), u"Grüße an www.example.org und mehr"_s);
    // The text is the same as before, so only the lost link can count as the change. Without it
    // Save would be disabled and the key press below would store nothing.
    ASSERT_TRUE(program.saveEnabled());
    program.pressKey(QKeySequence::Save);
    EXPECT_TRUE(program.storedDocument(id)->fieldIds().isEmpty());
}

TEST(TextMemoLinks, CtrlDeleteTakesTheNextWordInTheMemo)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Ein Wort weiter"_s);
    // Position 3 is right after "Ein", in front of the blank. The key takes " Wort " with the
    // blanks on both sides, positions 3 to 8, so "weiter" joins directly.
    program.editor().setSelStart(3);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(program.editor().text(), u"Einweiter"_s);
    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(program.storedText(id), u"Einweiter"_s);
}

TEST(TextMemoLinks, TheThesaurusDialogPutsTheChosenSynonymInPlaceOfTheWord)
{
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"a big house"_s);
    TextControl &editor = program.editor();
    // "a big " is six characters long, so the selection from 6 with length 5 is exactly "house".
    editor.setSelStart(6);
    editor.setSelLength(5);
    // The synonyms pop-up keeps the word it looked up with its Thesaurus item.
    program.mainBars().tool(u"Thesaurus"_s)->setParameter(u"house"_s);
    QStringList hits;
    // The answer is queued before the menu click that opens the dialog. An ASSERT inside it leaves
    // only the lambda, not the test, so the checks after the click still run.
    program.answers().answerWith([&hits](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>(u"lstResult"_s);
        ASSERT_TRUE(list);
        for (int i = 0; i < list->count(); ++i)
            hits << list->item(i)->text();
        // Debian's English thesaurus: "(noun) home (generic term)" and "(noun) home".
        const QList<QListWidgetItem *> home = list->findItems(u"(noun) home"_s, Qt::MatchStartsWith);
        ASSERT_FALSE(home.isEmpty()) << hits.join(u"|"_s).toStdString();
        // The prefix search finds both forms of the entry. Whichever comes first, the memo must
        // receive the bare word "home", without the word class or the remark in brackets.
        list->setCurrentItem(home.first());
        dialog.findChild<QPushButton *>(u"cmdAction0"_s)->click();
    });
    program.clickMenuItem(program.mainBars(), u"Synonyms"_s, u"Thesaurus"_s);
    EXPECT_TRUE(hits.contains(u"(noun) household"_s));
    // The word that was looked up must not be offered as its own synonym.
    EXPECT_FALSE(hits.contains(u"(noun) house"_s));
    EXPECT_EQ(editor.text(), u"a big home"_s);
    EXPECT_EQ(editor.selText(), u"home"_s);
    // Saved so that closing the program finds no open change to ask about.
    program.pressKey(QKeySequence::Save);
}

TEST(TextMemoLinks, CreateLinkTurnsTheSelectionIntoALinkThatIsStoredAndCancelChangesNothing)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Siehe Beispiel"_s);
    TextControl &editor = program.editor();
    // Queues one answer to the link dialog. The inner lambda runs after this one has returned, so
    // it copies the address and the pointer; the string behind shownTitle has to live until the
    // dialog is answered.
    const auto answerDialog = [&](const QString &address, bool ok, QString *shownTitle) {
        program.answers().answerWith([=](QDialog &dialog) {
            const QList<QLineEdit *> fields = dialog.findChildren<QLineEdit *>(u"txtLink"_s);
            ASSERT_EQ(fields.size(), 2);
            for (QLineEdit *field : fields) {
                // Both fields are called txtLink and differ only in their Index: 1 holds the
                // title, which is read, and the other takes the address.
                if (field->property("Index").toInt() == 1)
                    *shownTitle = field->text();
                else
                    field->setText(address);
            }
            for (auto *button : dialog.findChildren<QPushButton *>(u"cmdAction"_s))
                if (button->property("Index").toInt() == (ok ? 0 : 1))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
    };

    // "Siehe " takes six characters, so this selects the eight of "Beispiel".
    editor.setSelStart(6);
    editor.setSelLength(8);
    QString title;
    // The address is filled in even though the dialog is cancelled, so a link made in spite of
    // Cancel would show up.
    answerDialog(u"https://example.org/grüße"_s, /*ok*/ false, &title);
    program.clickMenuItem(program.mainBars(), u"SubLink"_s, u"LinkURL"_s);
    EXPECT_EQ(title, u"Beispiel"_s);
    EXPECT_TRUE(editor.fieldIds().isEmpty());

    editor.setSelStart(6);
    editor.setSelLength(8);
    answerDialog(u"https://example.org/grüße"_s, /*ok*/ true, &title);
    program.clickMenuItem(program.mainBars(), u"SubLink"_s, u"LinkURL"_s);
    EXPECT_EQ(onlyLinkTarget(editor), u"https://example.org/grüße"_s);
    // Reads the field that onlyLinkTarget made current in the line above, so the two lines have to
    // keep this order.
    EXPECT_EQ(editor.fieldText(), u"Beispiel"_s);
    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(onlyLinkTarget(*program.storedDocument(id)), u"https://example.org/grüße"_s);
}
