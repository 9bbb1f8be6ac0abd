/*
 * Fills a small dialog with counts taken once from a text control, either of its whole text or of
 * the selected part. The constructor builds the labels, counts and places the window, so the
 * numbers are ready before Init shows it modally, and later edits do not change them. Words,
 * characters and paragraphs come from WordCounts; pages and lines come from the control itself and
 * are shown for the whole text only.
 */
#include "frmWordCount.h"

#include "WordCounts.h"

#include <core/GlobalSettings.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBFormat.h>
#include <platform/textcontrol/TextControl.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

QString grouped(int number)
{
    // The last 0 of the pattern keeps a zero visible, while a count such as 1234567 is split into
    // 1, 234 and 567.
    return platform::vb::Format(double(number), u"#,##0"_s);
}

} // namespace

frmWordCount::frmWordCount(const platform::TextControl &editor, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmWordCount"_s);
    setWindowTitle(u" Word Count"_s);
    createControls();
    // Needs the labels that createControls makes, as it writes into them and hides some.
    count(editor);
    platform::IgnoreErrors(
            [&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
}

frmWordCount::~frmWordCount() = default;

void frmWordCount::createControls()
{
    static const char *const captions[] = {"Pages",
                                           "Words",
                                           "Characters (no spaces)",
                                           "Characters (with spaces)",
                                           "Paragraphs",
                                           "Lines"};
    static const char *const valueNames[] = {"lblS", "lblW", "lblZO", "lblZM", "lblA", "lblZ"};
    std::array<QLabel *, 6> values{};
    GroupBox1 = new QGroupBox(u"Statistics: "_s, this);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    fra = new QWidget(GroupBox1);
    fra->setObjectName(u"fra"_s);
    // The pages row has a grid of its own, directly in the group box; the other five share the one
    // in fra, so label 1 is in row 0 and label 5 in row 4.
    auto *pagesRow = new QGridLayout;
    auto *rows = new QGridLayout(fra);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) {
        QWidget *owner = i == 0 ? static_cast<QWidget *>(GroupBox1) : fra;
        lblInf[i] = new QLabel(QString::fromLatin1(captions[i]), owner);
        lblInf[i]->setObjectName(u"lblInf%1"_s.arg(i));
        lblInf[i]->setTextFormat(Qt::PlainText);
        values[i] = new QLabel(u"0"_s, owner);
        values[i]->setObjectName(QString::fromLatin1(valueNames[i]));
        values[i]->setTextFormat(Qt::PlainText);
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QGridLayout *layout = i == 0 ? pagesRow : rows;
        const int row = i == 0 ? 0 : i - 1;
        layout->addWidget(lblInf[i], row, 0);
        layout->addWidget(values[i], row, 1);
    }
    // The ties pair by position, so captions, valueNames and these members must keep the same
    // order.
    std::tie(lblS, lblW, lblZO, lblZM, lblA, lblZ)
            = std::tie(values[0], values[1], values[2], values[3], values[4], values[5]);
    auto *groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addLayout(pagesRow);
    groupLayout->addWidget(fra);

    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
}

void frmWordCount::count(const platform::TextControl &editor)
{
    const bool selection = editor.selLength() != 0;
    QString counted;
    if (selection) {
        // Appended to the title set before: a second call would append it again.
        setWindowTitle(windowTitle() + u" (Selection)"_s);
        counted = editor.selText();
        // Over the pages row: a selection has neither pages nor lines.
        lblInf[0]->hide();
        lblS->hide();
        lblInf[5]->hide();
        lblZ->hide();
    } else {
        // Only the whole text gets a closing line feed; a selection is counted exactly as selText
        // returns it.
        counted = editor.text() + u'\n';
        lblS->setText(QString::number(editor.pageCount()));
        // The number of the line at the very end of the text serves as the line count.
        lblZ->setText(grouped(editor.lineFromPosition(editor.textLength())));
    }
    const WordCounts counts = WordCounts::Of(counted);
    lblW->setText(grouped(counts.Words));
    lblZO->setText(grouped(counts.CharactersNoSpaces));
    lblZM->setText(grouped(counts.CharactersWithSpaces));
    lblA->setText(grouped(counts.Paragraphs));
}

void frmWordCount::Init()
{
    platform::ModalWait::Exec(*this, u"frmWordCount"_s);
}

} // namespace qx
