// The text page dialog on its own: which paper entry a page shows, the clean-up of a margin
// text, the sample page following the fields, the A3 rule and the margins that keep OK off.
#include <features/printing/frmPageDlg.h>
#include <memosession/MemoSession.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Orientation is 1 for landscape and 0 for portrait. It follows from the sides, so 16838 x 11906
// gives 1, while a square page gives 0 because the comparison is strict.
platform::PageSettings pageOf(int width, int height)
{
    platform::PageSettings page;
    page.PageWidth = width;
    page.PageHeight = height;
    page.Orientation = width > height ? 1 : 0;
    return page;
}

// Builds the dialog around a page of its own and imitates the user's input. The dialog is the last
// member, so it is destroyed first, while the session, the page and the request it was built from
// still exist.
struct OpenedDialog
{
    explicit OpenedDialog(const platform::PageSettings &start)
        : page(start)
    {
        // The request holds a pointer to the member page, not a copy, so the page has to live as
        // long as the request is in use.
        request.textPage = &page;
        request.editorShown = true;
        dialog = std::make_unique<frmPageDlg>(session, request, nullptr);
    }

    // QLineEdit::setText does not emit textEdited, which Qt keeps for input by the user. The
    // signal is therefore sent by hand, after the text is in the field.
    void typeMargin(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        Q_EMIT field->textEdited(text);
    }

    // Changing the index in code does not emit activated either, so it follows by hand with the
    // same entry. The name must be in the list, since findText returns -1 otherwise.
    void choosePaper(const QString &name)
    {
        const int entry = dialog->cboPaperSize->findText(name);
        dialog->cboPaperSize->setCurrentIndex(entry);
        Q_EMIT dialog->cboPaperSize->activated(entry);
    }

    MemoSession session;
    platform::PageSettings page;
    MemoPageSetup::PageRequest request;
    std::unique_ptr<frmPageDlg> dialog;
};

} // namespace

// Each size is checked twice: through the static look-up alone, and through a dialog opened on
// such a page. Sizes are in twips, 1440 to the inch, and 11900 x 16845 still counts as A4, being 6
// and 7 off 11906 x 16838.
TEST(TextPageDialog, APageShowsThePaperEntryWithinNineTwipsAndItsOrientation)
{
    const struct
    {
        const char *name;
        int width;
        int height;
        QString entry;
        bool landscape;
    } cases[] = {
            {"A4 portrait", 11906, 16838, u"A4"_s, false},
            {"A4 a few twips off", 11900, 16845, u"A4"_s, false},
            {"ten twips narrower than A4", 11890, 16838, u"Legal"_s, false},
            {"Legal landscape", 20160, 12240, u"Legal"_s, true},
            {"Letter landscape", 15840, 12240, u"Letter"_s, true},
            {"A5 landscape", 11906, 8418, u"A5"_s, true},
            {"a square page: no paper of the list", 10000, 10000, u"Legal"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmPageDlg::PaperList()[frmPageDlg::SelectPaperEntry(c.width, c.height)].name,
                  c.entry);
        OpenedDialog opened(pageOf(c.width, c.height));
        EXPECT_EQ(opened.dialog->cboPaperSize->currentText(), c.entry);
        // Index 2 is the landscape button and index 1 the portrait one. Both are checked, so a
        // dialog with neither button set fails.
        EXPECT_EQ(opened.dialog->optOrientation[2]->isChecked(), c.landscape);
        EXPECT_EQ(opened.dialog->optOrientation[1]->isChecked(), !c.landscape);
    }
}

TEST(TextPageDialog, ALeftMarginTextIsCleanedUpWhenTheFieldIsLeft)
{
    // Millimetres with two decimals; the comma and the locale's point both mark decimals.
    const struct
    {
        QString typed;
        QString cleaned;
    } cases[] = {
            {u"1,5"_s, u"1.50"_s},
            {u"2.5"_s, u"2.50"_s},
            {u"-2"_s, u"2.00"_s},
            {u"12 mm"_s, u"12.00"_s},
            {u"0"_s, u"0.00"_s},
            {u"abc"_s, u"0.00"_s},
            {u"450"_s, u"0.00"_s}, // 40 cm and more is no margin
            {u"399"_s, u"399.00"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(frmPageDlg::CleanMarginText(c.typed), c.cleaned);
    }
    OpenedDialog opened(pageOf(11906, 16838));
    QLineEdit *left = opened.dialog->txtLeftMargin;
    // setText does not emit editingFinished, so the signal sent next stands for leaving the field.
    // The sign is dropped and two decimals are added: -2 becomes 2.00.
    left->setText(u"-2"_s);
    Q_EMIT left->editingFinished();
    EXPECT_EQ(left->text(), u"2.00"_s);
}

TEST(TextPageDialog, TheSamplePageFollowsEveryChangeOfTheFields)
{
    OpenedDialog opened(pageOf(11906, 16838));
    frmPageDlg &d = *opened.dialog;
    EXPECT_EQ(d.txTest->pageSettings().PageWidth, 11906);

    opened.typeMargin(d.txtLeftMargin, u"30"_s);
    // 30 mm are 30 / 25.4 x 1440 = 1700.8 twips, rounded to 1701.
    EXPECT_EQ(d.txTest->pageSettings().MarginLeft, 1701);

    d.optOrientation[2]->click();
    EXPECT_EQ(d.txTest->pageSettings().PageWidth, 16838);
    EXPECT_EQ(d.txTest->pageSettings().PageHeight, 11906);

    // Letter is chosen while the page lies in landscape. The new paper arrives upright, 12240 x
    // 15840, and the margin typed before stays at 1701.
    opened.choosePaper(u"Letter"_s);
    EXPECT_EQ(d.txTest->pageSettings().PageWidth, 12240);
    EXPECT_EQ(d.txTest->pageSettings().PageHeight, 15840);
    EXPECT_TRUE(d.optOrientation[1]->isChecked());
    EXPECT_EQ(d.samplePage().MarginLeft, 1701);
}

TEST(TextPageDialog, ChoosingA3TurnsThePageUprightAndMakesTheSampleTaller)
{
    OpenedDialog opened(pageOf(16838, 11906));
    frmPageDlg &d = *opened.dialog;
    // Choosing A4 first brings the sample to its ordinary height, which is the base for the
    // comparisons below.
    opened.choosePaper(u"A4"_s);
    const int designed = d.txTest->height();
    d.optOrientation[2]->click();
    ASSERT_TRUE(d.optOrientation[2]->isChecked());

    opened.choosePaper(u"A3"_s);
    EXPECT_TRUE(d.optOrientation[1]->isChecked());
    EXPECT_EQ(d.txTest->height(), designed + 18);
    // The A3 width of 16838 equals the long side of A4, so the height of 23811 is what tells the
    // two papers apart.
    EXPECT_EQ(d.samplePage().PageWidth, 16838);
    EXPECT_EQ(d.samplePage().PageHeight, 23811);
    // A3 is never refused for its size.
    EXPECT_TRUE(d.btnOK->isEnabled());

    opened.choosePaper(u"A4"_s);
    EXPECT_EQ(d.txTest->height(), designed);

    // Letter turned: the short side is 12240 and OK stays on.
    opened.choosePaper(u"Letter"_s);
    d.optOrientation[2]->click();
    EXPECT_TRUE(d.btnOK->isEnabled());
}

TEST(TextPageDialog, AMarginThatIsNoMarginKeepsOkOff)
{
    // A4 is 210 mm wide. A margin of 300 exceeds that alone, while 150 and 150 fit singly but add
    // up to 300. Zero turns OK off without showing the error line.
    const struct
    {
        const char *name;
        QString left;
        QString right;
        bool ok;
        bool errorLine;
    } cases[] = {
            {"zero", u"0"_s, u"25"_s, false, false},
            {"negative", u"-5"_s, u"25"_s, false, true},
            {"wider than the paper", u"300"_s, u"25"_s, false, true},
            {"each narrower, together wider", u"150"_s, u"150"_s, false, true},
            {"ordinary", u"25"_s, u"25"_s, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpenedDialog opened(pageOf(11906, 16838));
        opened.typeMargin(opened.dialog->txtRightMargin, c.right);
        opened.typeMargin(opened.dialog->txtLeftMargin, c.left);
        EXPECT_EQ(opened.dialog->btnOK->isEnabled(), c.ok);
        // The dialog is not shown here, so isVisible would be false for the label in each case.
        // isHidden tells whether the label itself was hidden.
        EXPECT_EQ(!opened.dialog->lblErr->isHidden(), c.errorLine);
    }
}
