/*
 * Builds the window for one archived document and handles the editing of its comment. The caller
 * constructs it, sets ArchID and Tag, fills the public labels and the history list, calls
 * fitColumns and then runs it modally. A click on the comment leads through hovInf_MouseDown to
 * editComment, which updates the entry's row, then the label, and last calls the refill callback.
 * The label's caption is the window's only copy of the comment, so setComment and editComment must
 * agree on how an empty one is shown. The session is held by reference and has to outlive the
 * window.
 */
#include "frmArchHistory.h"

#include "AttachmentRecords.h"

#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/MainWindowHook.h>
#include <database/DatabaseMessages.h>
#include <features/details/frmKommentar.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/reportlist/ReportColumn.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBFormat.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The program's report lists are light yellow.
const QColor ListColour(255, 255, 240);
// Hover link colours, 0x00BBGGRR: dark blue, a lighter blue while the pointer is over it.
constexpr quint32 CommentColour = 0x800000;
// Blue is the highest of the three bytes: 0xC0 is 192 against 128 in 0x80, with green and red at
// 0. Read as the usual RRGGBB, both would be shades of red.
constexpr quint32 CommentHoverColour = 0xC00000;

// By default QLabel guesses whether a text is rich text. With plain text forced, a memo title
// containing something like "<b>" appears as typed.
QLabel *valueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// CustomizeWindowHint switches off the default title bar buttons, leaving those named here. The
// controls must exist before the connects, which use hovInf and cmdOK.
frmArchHistory::frmArchHistory(QWidget *owner,
                               MemoSession &session,
                               std::function<void()> refillList)
    : QDialog(owner,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                      | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_session(session)
    , m_refillList(std::move(refillList))
{
    setObjectName(u"frmArchHistory"_s);
    createControls();
    connect(hovInf, &TWXLineHover::MouseDown, this, &frmArchHistory::hovInf_MouseDown);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    Global::PlaceOnMonitor(*this, true, false);
}

void frmArchHistory::createControls()
{
    setWindowTitle(u"Properties of 1"_s);
    lblDB = valueLabel(this);
    lblDB->setObjectName(u"lblDB"_s);
    lblMemo = valueLabel(this);
    lblMemo->setObjectName(u"lblMemo"_s);

    fraInf[0] = new QGroupBox(u"File Information"_s, this);
    auto *facts = new QFormLayout(fraInf[0]);
    const auto addFact = [&](const QString &caption, QWidget *value, const QString &name) {
        value->setObjectName(name);
        auto *lblInf = new QLabel(caption, fraInf[0]);
        lblInf->setTextFormat(Qt::PlainText);
        facts->addRow(lblInf, value);
    };
    lblCreateDate = valueLabel(fraInf[0]);
    lblCreateBy = valueLabel(fraInf[0]);
    lblStatus = valueLabel(fraInf[0]);
    lblFileTyp = valueLabel(fraInf[0]);
    lblFileSize = valueLabel(fraInf[0]);
    hovInf = new TWXLineHover(fraInf[0]);
    hovInf->setForeColor(CommentColour);
    hovInf->setForeColorHover(CommentHoverColour);
    hovInf->setMinimumWidth(260);
    addFact(u"Date Created:"_s, lblCreateDate, u"lblCreateDate"_s);
    addFact(u"Created by:"_s, lblCreateBy, u"lblCreateBy"_s);
    addFact(u"Status:"_s, lblStatus, u"lblStatus"_s);
    addFact(u"Data Type:"_s, lblFileTyp, u"lblFileTyp"_s);
    addFact(u"Size:"_s, lblFileSize, u"lblFileSize"_s);
    addFact(u"Comment:"_s, hovInf, u"hovInf"_s);
    // Shows the mark for no comment until the caller sets the real one.
    setComment({});

    fraInf[1] = new QGroupBox(this);
    rctRep = new platform::ReportList(fraInf[1]);
    rctRep->setObjectName(u"rctRep"_s);
    rctRep->setEmptyText(u"There are no Documents."_s);
    rctRep->setBackColour(ListColour);
    rctRep->setAllowEdit(false);
    // The program's common look of report lists: the main window's font, the themed style.
    if (QWidget *main = Global::MainWindow()) {
        // Without a main window, or a picTmp in it, the list keeps its own font.
        if (const auto *picture = main->findChild<QWidget *>(u"picTmp"_s))
            rctRep->setFont(picture->font());
    }
    rctRep->look().value = Global::ThemesActive ? 2 : 0;
    // A twip is 1/1440 inch, so 15 twips per pixel means 96 dpi; other resolutions get the wider
    // date column.
    rctRep->addColumn(0, u"Date"_s, platform::TwipsPerPixel == 15 ? 130 : 150, false);
    rctRep->addColumn(1, u"User"_s, 120, true);
    rctRep->addColumn(2, u"Action"_s, 75, false);
    rctRep->setMinimumSize(340, 150);
    auto *historyLayout = new QVBoxLayout(fraInf[1]);
    historyLayout->addWidget(rctRep);

    cmdOK = new QPushButton(u"&OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblDB);
    layout->addWidget(lblMemo);
    layout->addWidget(fraInf[0]);
    layout->addWidget(fraInf[1], 1);
    layout->addLayout(buttons);
    // Ties the dialog to its size hint. The user cannot resize it, but it grows by itself when
    // fitColumns raises the list's minimum width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmArchHistory::hovInf_MouseDown(qint16 &, qint16 &, float &, float &)
{
    editComment();
}

void frmArchHistory::setComment(const QString &comment)
{
    // The mark is only for display. editComment passes the caption through EditableComment before
    // offering it for editing.
    hovInf->setCaption(comment.isEmpty() ? QString::fromUtf16(AttachmentRecords::NoComment)
                                         : comment);
}

void frmArchHistory::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject the window on Esc. Accepting the event ends it here, so it does not
    // travel on to the parent either.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmArchHistory::fitColumns(const QStringList &actions)
{
    platform::ReportColumn *date = rctRep->column(0);
    platform::ReportColumn *action = rctRep->column(2);
    date->setWidth(rctRep->timeColumnWidth(date->width()));
    action->setWidth(rctRep->widthToShow(actions, action->width()));
    // Room for the three columns and the frame, however wide the texts are in this font.
    const int columns = date->width() + rctRep->column(1)->width() + action->width();
    // The 15 pixels are for the frame. The starting widths 130 + 120 + 75 give 325, and with the
    // frame 340, exactly the minimum set in createControls; wider columns raise it, and std::max
    // keeps narrower ones from lowering it.
    rctRep->setMinimumWidth(std::max(rctRep->minimumWidth(), columns + 15));
}

QString frmArchHistory::SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return platform::vb::Format(double(bytes), u"#,##0"_s) + u" Byte"_s;
    // The integer division drops the remainder before the conversion to double: 2047 bytes show as
    // "1 KB", 1048576 as "1,024 KB".
    return platform::vb::Format(double(bytes / 1024), u"#,##0"_s) + u" KB"_s;
}

void frmArchHistory::editComment()
{
    const QString shown = hovInf->Caption();
    const frmKommentar::Answer answer = frmKommentar::Edit(parentWidget(),
                                                           u" Comment for '"_s + Tag + u"'"_s,
                                                           AttachmentRecords::EditableComment(
                                                                   shown));
    const QString comment = answer.text.trimmed();
    // An answer equal to its tag ends the call with no write and no refill. The text is compared
    // after trimming, so added blanks at either end do not count as a change.
    if (comment == answer.tag)
        return;
    int affected = 0;
    const bool stored = Global::Trap(u"Archive Comment"_s, [&] {
        if (!m_session.DB)
            return;
        platform::ado::ExecuteWith(*m_session.DB,
                                   u"UPDATE %1_Arch SET AInf=? WHERE ID=?"_s.arg(
                                           m_session.MemoTable),
                                   {comment, ArchID},
                                   &affected);
    });
    if (!stored)
        return; // reported; the label keeps the stored comment
    // An update that matches no row throws nothing, so the count has to be checked. The label then
    // keeps the old comment.
    if (affected != 1) {
        Global::ShowMsg(u"The comment could not be saved: the document is no longer in the "
                        u"archive."_s,
                        DatabaseMessages::vbExclamation,
                        u"System Message."_s);
        return;
    }
    // The label changes only once the row is stored, and the list is refilled after that, so it
    // reads the new comment. An empty comment is stored as empty and shown as the mark.
    setComment(comment);
    // Calling an empty std::function would throw, hence the test.
    if (m_refillList)
        m_refillList();
}

} // namespace qx
