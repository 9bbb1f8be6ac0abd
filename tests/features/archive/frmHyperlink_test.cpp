// The Create Link dialog: its labels by link kind, the relative-path box of file and folder
// links, how the address and the title fill each other while the user types, and what OK hands
// to the memo window.
#include <core/Global.h>
#include <core/MemoWindowFacts.h>
#include <features/archive/frmHyperlink.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// One call of the callback given to frmHyperlink::Show, with its arguments in the same order. The
// tests read from it what OK handed over.
struct Inserted
{
    QString kind, address, title;
    bool memoLink = false;
};

class HyperlinkDialog : public testing::Test
{
protected:
    HyperlinkDialog()
    {
        // The folder of this memo file is the base of relative links: with
        // /home/anna/Daten/Memos.qxr the dialog names /home/anna/Daten/ as the base and cuts it
        // off the front of a file's path.
        MemoWindowFacts::setProvider([] {
            MemoWindowFacts f;
            f.DBPfad = u"/home/anna/Daten/Memos.qxr"_s;
            return std::optional<MemoWindowFacts>(f);
        });
    }
    ~HyperlinkDialog() override
    {
        // The provider and RelatPath are static and outlive the fixture, so both are reset here.
        // Otherwise a test that sets RelatPath would change how file links open in the tests after
        // it.
        MemoWindowFacts::setProvider({});
        Global::RelatPath = false;
    }
    // Opens the dialog for kind; work runs on it, shown, as the user sees it.
    void open(const QString &kind,
              const QString &address,
              const QString &title,
              const std::function<void(frmHyperlink &)> &work)
    {
        // The handler has to be registered before Show, as it does its work while Show is running.
        // It captures work by reference, which holds because open does not return before Show
        // does.
        answers.answerWith([&](QDialog &dialog) {
            auto &link = static_cast<frmHyperlink &>(dialog);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QCoreApplication::processEvents();
            work(link);
            // work may have closed the dialog already, for example with OK. If not, it is
            // cancelled here, so that a test can simply stop after its last check.
            if (dialog.isVisible())
                dialog.reject();
        });
        frmHyperlink::Show(kind,
                           address,
                           title,
                           [this](const QString &k, const QString &a, const QString &t, bool m) {
                               // The call is recorded before the answer is given, so a refused
                               // link is in the list too.
                               inserted.append({k, a, t, m});
                               return accept;
                           },
                           nullptr);
    }

    test::MsgBoxAnswers answers;
    QList<Inserted> inserted;
    // The callback's answer to OK: true lets the dialog close, false keeps it open. Set it before
    // calling open.
    bool accept = true;
};

} // namespace

TEST_F(HyperlinkDialog, TheDialogIsLabelledForTheKind)
{
    // SubLink stands for a kind without labels of its own and gets the general caption, which has
    // no leading blank. LinkQXkit is the one kind whose address box is hidden and disabled.
    const struct
    {
        const char *kind;
        QString caption, addressCaption;
        bool relativeBox, addressShown;
    } cases[] = {
            {"LinkURL", u" Web Address"_s, u"Web address:"_s, false, true},
            {"LinkEMail", u" E-mail Link"_s, u"E-mail Address:"_s, false, true},
            {"LinkFile", u" File Link"_s, u"File Path:"_s, true, true},
            {"LinkFolder", u" Folder Shortcut"_s, u"Path:"_s, true, true},
            {"LinkQXkit", u" Memo Link"_s, u"Address:"_s, false, false},
            {"SubLink", u"Create Link"_s, u"Address:"_s, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        open(QString::fromLatin1(c.kind), u"x"_s, u"T"_s, [&](frmHyperlink &d) {
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(d.lblInfo[1]->text(), c.addressCaption);
            EXPECT_EQ(d.chkRelPath->isVisible(), c.relativeBox);
            // isVisible is true only while the window itself is shown, so this check relies on
            // open showing the dialog before work runs.
            EXPECT_EQ(d.txtLink[0]->isVisible(), c.addressShown);
            EXPECT_EQ(d.txtLink[0]->isEnabled(), c.addressShown);
        });
    }
}

TEST_F(HyperlinkDialog, AWebAddressGetsItsSchemeAndFillsAnEmptyTitleWithout)
{
    open(u"LinkURL"_s, {}, {}, [](frmHyperlink &d) {
        EXPECT_FALSE(d.cmdAction[0]->isEnabled());
        d.txtLink[0]->setFocus();
        QTest::keyClicks(d.txtLink[0], u"www.example.org/o-neil"_s);
        EXPECT_TRUE(d.cmdAction[0]->isEnabled());
        // Enter moves on to the title, as Tab does; it closes nothing.
        QTest::keyClick(d.txtLink[0], Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.txtLink[1]->hasFocus());
        EXPECT_EQ(d.txtLink[0]->text(), u"http://www.example.org/o-neil"_s);
        EXPECT_EQ(d.txtLink[1]->text(), u"www.example.org/o-neil"_s);
        QTest::mouseClick(d.cmdAction[0], Qt::LeftButton);
    });
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0].kind, u"LinkURL"_s);
    EXPECT_EQ(inserted[0].address, u"http://www.example.org/o-neil"_s);
    EXPECT_EQ(inserted[0].title, u"www.example.org/o-neil"_s);
    EXPECT_FALSE(inserted[0].memoLink);
}

TEST_F(HyperlinkDialog, AnotherSchemeStaysAndClearingTheAddressDisablesOK)
{
    open(u"LinkEMail"_s, u"mailto:o'neil@example.org"_s, {}, [](frmHyperlink &d) {
        // With an address the title has the focus, filled with the whole address.
        EXPECT_TRUE(d.txtLink[1]->hasFocus());
        EXPECT_EQ(d.txtLink[1]->text(), u"mailto:o'neil@example.org"_s);
        d.txtLink[0]->clear();
        EXPECT_FALSE(d.cmdAction[0]->isEnabled());
        // One character is enough to enable OK; the address is not checked for a valid form here.
        d.txtLink[0]->setText(u"o"_s);
        EXPECT_TRUE(d.cmdAction[0]->isEnabled());
        // Blanks alone are no address: OK would make a link without a target.
        d.txtLink[0]->setText(u"   "_s);
        EXPECT_FALSE(d.cmdAction[0]->isEnabled());
    });
}

TEST_F(HyperlinkDialog, OKHandsOnTrimmedTextsAndStaysOpenWhenRefused)
{
    accept = false;
    bool stayed = false;
    open(u"LinkQXkit"_s, u"L|M|4|{A}||"_s, u"  Müllers Angebot  "_s, [&](frmHyperlink &d) {
        QTest::mouseClick(d.cmdAction[0], Qt::LeftButton);
        // Read between the two clicks, since Cancel closes the dialog in any case. The single
        // entry in inserted then also shows that Cancel does not call the callback.
        stayed = d.isVisible();
        QTest::mouseClick(d.cmdAction[1], Qt::LeftButton);
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0].address, u"L|M|4|{A}||"_s);
    EXPECT_EQ(inserted[0].title, u"Müllers Angebot"_s);
    EXPECT_TRUE(inserted[0].memoLink);
}

TEST_F(HyperlinkDialog, AFileLinkOpensRelativeWhenTheSettingSaysSoAndTheBoxSwitchesBack)
{
    // Has to be set before the dialog opens, which then starts with the box checked and
    // /home/anna/Daten/ removed from the address. Unchecking it brings the full path back.
    Global::RelatPath = true;
    open(u"LinkFile"_s, u"/home/anna/Daten/Anhänge/Plan.pdf"_s, u"Plan"_s, [](frmHyperlink &d) {
        EXPECT_TRUE(d.chkRelPath->isChecked());
        EXPECT_EQ(d.chkRelPath->toolTip(), u"Based on: /home/anna/Daten/"_s);
        EXPECT_EQ(d.txtLink[0]->text(), u"Anhänge/Plan.pdf"_s);
        d.chkRelPath->click();
        EXPECT_EQ(d.txtLink[0]->text(), u"/home/anna/Daten/Anhänge/Plan.pdf"_s);
    });
}
