/*
 * Lets the user set how far a text memo's header and footer stand from the page border, and
 * whether the first page gets a pair of its own. Show() notes the editor's state, runs the dialog
 * modally and reports whether OK made a difference. The constructor fills the fields from the
 * editor in whole millimetres. OK runs apply(), which checks both fields and settles the
 * first-page question before it writes to the editor, so a refused input leaves the editor
 * untouched and the dialog open. Which pair the distances belong to is fixed by the part that is
 * active when the dialog is built.
 */
#include "frmHeaderFooterOptions.h"

#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <database/DatabaseMessages.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/TextControl.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::TextControl;
using namespace DatabaseMessages;

namespace {

// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";
// The title bar's icon and buttons beside its text.
constexpr int TitleButtonsTwips = 900;

constexpr int AllParts = TextControl::Header | TextControl::FirstHeader | TextControl::Footer
                         | TextControl::FirstFooter;
constexpr int NormalParts = TextControl::Header | TextControl::Footer;

// Any other value counts as the normal pair, so headerPart() and footerPart() always have an
// answer.
bool isFirstPagePart(int part)
{
    return part == TextControl::FirstHeader || part == TextControl::FirstFooter;
}

// A null document counts as empty, so a part without one never triggers the question in
// firstPagePartsMayGo().
bool holdsText(const QTextDocument *part)
{
    return part && !part->isEmpty();
}

} // namespace

frmHeaderFooterOptions::frmHeaderFooterOptions(TextControl &editor, QWidget *parent)
    : QDialog(parent)
    , m_editor(editor)
    , m_activePart(editor.headerFooterActive())
{
    setObjectName(u"frmHeaderFooterOptions"_s);
    setWindowTitle(u" Headers and Footers Properties"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The title must be set before this call, because createControls() measures windowTitle() to
    // find the dialog's least width.
    createControls();
    // Halves go to the even number, as the distances have always been rounded.
    const auto millimetres = [&](int part) {
        // At 56.7 twips per millimetre, 567 twips show as 10 and 700 twips (12.35 mm) as 12.
        return QString::number(
                qint64(std::nearbyint(m_editor.headerFooterDistance(part) / TwipsPerMillimetre)));
    };
    txtHeader->setText(millimetres(headerPart()));
    txtFooter->setText(millimetres(footerPart()));
    // One first-page part is enough to tick the box. OK then switches on both, since apply() hands
    // over a whole set of parts.
    chkFirstPageDifferent->setChecked(
            (m_editor.headerFooter() & (TextControl::FirstHeader | TextControl::FirstFooter)) != 0);
    for (int i = 0; i < int(cmdAktion.size()); ++i)
        connect(cmdAktion[i], &QPushButton::clicked, this, [this, i] { cmdAktion_Click(i); });
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

void frmHeaderFooterOptions::createControls()
{
    auto *frame = new QGroupBox(u"Distance from page border"_s, this);
    frame->setObjectName(u"Frame1"_s);
    auto *grid = new QGridLayout(frame);
    // The field pointer comes in by reference, so the call sets the dialog's own member.
    const auto row = [&](int at, const QString &name, const QString &caption, QLineEdit *&field) {
        auto *label = new QLabel(caption, frame);
        label->setObjectName(u"Label%1"_s.arg(at + 1));
        field = new QLineEdit(frame);
        field->setObjectName(name);
        label->setBuddy(field);
        grid->addWidget(label, at, 0);
        grid->addWidget(field, at, 1);
        grid->addWidget(new QLabel(u"mm"_s, frame), at, 2);
    };
    row(0, u"txtHeader"_s, u"Header"_s, txtHeader);
    row(1, u"txtFooter"_s, u"Footer"_s, txtFooter);

    chkFirstPageDifferent = new QCheckBox(u"First page different"_s, this);
    chkFirstPageDifferent->setObjectName(u"chkFirstPageDifferent"_s);

    const QString captions[] = {u"&OK"_s, u"C&ancel"_s};
    const int results[] = {int(QDialog::Accepted), int(QDialog::Rejected)};
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < int(cmdAktion.size()); ++i) {
        cmdAktion[i] = new QPushButton(captions[i], this);
        cmdAktion[i]->setObjectName(u"cmdAktion%1"_s.arg(i));
        cmdAktion[i]->setProperty(ModalResultProperty, results[i]);
        // With this off, Enter presses OK even while Cancel has the focus.
        cmdAktion[i]->setAutoDefault(false);
        buttons->addWidget(cmdAktion[i]);
    }
    cmdAktion[0]->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(chkFirstPageDifferent);
    layout->addLayout(buttons);
    // The title bar shows the whole title: its text in the desktop's title bar font beside the
    // bar's icon and buttons, the room that the message boxes leave for them too.
    layout->addStrut(QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont))
                             .horizontalAdvance(windowTitle())
                     + platform::twipsToPixels(TitleButtonsTwips));
    // The dialog keeps the size its layout asks for, so the strut above is what widens it to the
    // title.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int frmHeaderFooterOptions::headerPart() const
{
    return isFirstPagePart(m_activePart) ? int(TextControl::FirstHeader) : int(TextControl::Header);
}

int frmHeaderFooterOptions::footerPart() const
{
    return isFirstPagePart(m_activePart) ? int(TextControl::FirstFooter) : int(TextControl::Footer);
}

bool frmHeaderFooterOptions::Show(TextControl &editor, QWidget *owner)
{
    // The state is taken before the dialog exists. The lambda below holds the editor by reference,
    // so calling it again after OK reads the new distances.
    const int partsBefore = editor.headerFooter();
    const auto distances = [&] {
        QList<int> twips;
        for (const int part : {TextControl::Header,
                               TextControl::FirstHeader,
                               TextControl::Footer,
                               TextControl::FirstFooter})
            twips.append(editor.headerFooterDistance(part));
        return twips;
    };
    const QList<int> distancesBefore = distances();
    frmHeaderFooterOptions dialog(editor, owner);
    if (platform::ModalWait::Exec(dialog, u"headerfooter"_s) != QDialog::Accepted)
        return false;
    // OK with nothing changed gives false, just like Cancel.
    return editor.headerFooter() != partsBefore || distances() != distancesBefore;
}

void frmHeaderFooterOptions::cmdAktion_Click(int index)
{
    if (index != 0) {
        reject();
        return;
    }
    if (apply())
        accept();
}

// Reads the number by the user's locale: where the comma is the decimal sign, "12,5" gives 12.5 *
// 56.7 = 708.75, rounded to 709 twips.
std::optional<int> frmHeaderFooterOptions::distanceOf(const QLineEdit &field, const QString &part)
{
    bool number = false;
    const double millimetres = QLocale().toDouble(field.text().trimmed(), &number);
    const double twips = millimetres * TwipsPerMillimetre;
    // The range is tested on the double, before the conversion, so a huge number cannot overflow
    // the int; a NaN fails both comparisons and is refused too.
    if (number && twips >= 0 && twips <= platform::DocumentLimits::MaxPageTwips)
        return int(std::nearbyint(twips));
    Global::ShowMsg(u"The distance of the %1 from the page border must be a number of "
                    "millimetres from 0 to %2."_s.arg(part)
                            .arg(int(platform::DocumentLimits::MaxPageTwips / TwipsPerMillimetre)),
                    vbExclamation,
                    windowTitle().trimmed());
    return std::nullopt;
}

// Without text in either part nothing is lost and no question is asked. Otherwise No is the
// default button, so a hasty Enter keeps the text.
bool frmHeaderFooterOptions::firstPagePartsMayGo()
{
    if (!holdsText(m_editor.firstHeaderDocument()) && !holdsText(m_editor.firstFooterDocument()))
        return true;
    return Global::ShowMsg(u"The header and footer of the first page hold text, which is removed "
                           "when the first page is no longer different."_s
                                   + u"\r\nRemove them?"_s,
                           vbYesNo + vbQuestion + vbDefaultButton2,
                           windowTitle().trimmed())
           == vbYes;
}

bool frmHeaderFooterOptions::apply()
{
    // Both fields are read before anything is written. The header is checked first, so the user
    // gets one message at a time, with the focus on the field it is about.
    const std::optional<int> header = distanceOf(*txtHeader, u"header"_s);
    if (!header) {
        txtHeader->setFocus();
        return false;
    }
    const std::optional<int> footer = distanceOf(*txtFooter, u"footer"_s);
    if (!footer) {
        txtFooter->setFocus();
        return false;
    }
    const bool firstPageDifferent = chkFirstPageDifferent->isChecked();
    // A No returns false and keeps the dialog open with the box still unticked.
    if (!firstPageDifferent && !firstPagePartsMayGo())
        return false;
    m_editor.setHeaderFooterDistance(headerPart(), *header);
    m_editor.setHeaderFooterDistance(footerPart(), *footer);
    m_editor.setHeaderFooter(firstPageDifferent ? AllParts : NormalParts);
    return true;
}

} // namespace qx
