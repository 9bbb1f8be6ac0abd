// The thesaurus dialog as a user works it: the hits of the word, looking further from a hit,
// going back, and the word it gives back.
#include "ThesaurusFolder.h"

#include <features/templates/frmThesaurus.h>

#include <controls/TWXLineHover.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class ThesaurusDialog : public test::ThesaurusFolder
{
protected:
    // Copies the item texts out as plain strings, so a list can still be compared after the dialog
    // has refilled or cleared it.
    static QStringList texts(const QListWidget &list)
    {
        QStringList all;
        for (int i = 0; i < list.count(); ++i)
            all << list.item(i)->text();
        return all;
    }
};

} // namespace

TEST_F(ThesaurusDialog, ListsTheHitsLooksFurtherAndGoesBack)
{
    QStringList shown;
    QString caption;
    QStringList further;
    QString backCaption;
    QStringList back;
    // Starts as true so that the later EXPECT_FALSE fails if the steps below never ran.
    bool backAtTheStart = true;
    // The steps are handed over before Init is called: Init returns its word only once one of the
    // cmdAction buttons has ended the dialog, so whatever needs the open dialog has to happen in
    // here.
    answers.answerWith([&](QDialog &d) {
        auto &dialog = static_cast<frmThesaurus &>(d);
        shown = texts(*dialog.lstResult);
        backAtTheStart = dialog.cmdUndo->isEnabled();
        EXPECT_EQ(dialog.txtSyn->text(), u"Gebäude (Oberbegriff)"_s);
        // A hit with notes: its bare word is looked up, the caption shows the hit.
        dialog.LookUp(u"Gebäude (Oberbegriff)"_s);
        caption = dialog.windowTitle();
        further = texts(*dialog.lstResult);
        dialog.LookUp(u"Bau"_s);
        // Each LookUp adds one step to go back. The way here is Haus, Gebäude, Bau, so the first
        // click returns to Gebäude and the second to Haus, where cmdUndo is switched off again.
        dialog.cmdUndo->click();
        dialog.cmdUndo->click();
        backCaption = dialog.windowTitle();
        back = texts(*dialog.lstResult);
        EXPECT_FALSE(dialog.cmdUndo->isEnabled());
        // The word is typed with its note, and Init has to return it unchanged, note included.
        dialog.txtSyn->setText(u"(ugs.) Bude"_s);
        dialog.cmdAction[0]->click();
    });
    frmThesaurus dialog;
    EXPECT_EQ(dialog.Init(u"Haus"_s), u"(ugs.) Bude"_s);
    EXPECT_FALSE(backAtTheStart);
    EXPECT_EQ(shown.first(), u"Gebäude (Oberbegriff)"_s);
    EXPECT_EQ(caption, u"Thesaurus: Gebäude (Oberbegriff)"_s);
    EXPECT_EQ(further, (QStringList{u"Bau"_s, u"Bauwerk"_s}));
    EXPECT_EQ(backCaption, u"Thesaurus: Haus"_s);
    EXPECT_EQ(back, shown);
}

TEST_F(ThesaurusDialog, AWordWithoutHitsSaysSoAndCancelGivesNothing)
{
    answers.answerWith([](QDialog &d) {
        auto &dialog = static_cast<frmThesaurus &>(d);
        EXPECT_EQ(texts(*dialog.lstResult), QStringList{u"(No suggestions)"_s});
        // The message is an ordinary item of the list, so the list is disabled to keep it from
        // being picked as a word. cmdAction[0] stays enabled because the field still holds text.
        EXPECT_FALSE(dialog.lstResult->isEnabled());
        EXPECT_TRUE(dialog.cmdAction[0]->isEnabled());
        // Two blanks count as no word.
        dialog.txtSyn->setText(u"  "_s);
        EXPECT_FALSE(dialog.cmdAction[0]->isEnabled());
        EXPECT_TRUE(dialog.hovLink->Caption().contains(u"Search online in "_s));
        dialog.cmdAction[1]->click();
    });
    frmThesaurus dialog;
    EXPECT_EQ(dialog.Init(u"Xylophon"_s), QString());
}
