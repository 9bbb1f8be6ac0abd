/*
 * Shows, in one pop-up beside the mouse, either a short notice or the read-only content a memo
 * link leads to. Init stores the mouse position and the link, puts up the waiting notice and
 * starts the load, whose result goes to ShowNotice or showContent. The three content widgets share
 * one rectangle, while the notice label covers the whole window. Both ways size the window through
 * PlacePopup, which works from the stored position, so Init has to come first. A click on the link
 * row hides the pop-up and hands the stored link to the follow callback.
 */
#include "frmLinkToolTip.h"

#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <memosession/MemoContent.h>
#include <platform/grid/GridUnits.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using Notice = LinkPreview::Notice;
using platform::pixelsToTwips;
using platform::twipsToPixels;

// OLE colours carry red in the lowest byte: 0xE2FFFF is red FF, green FF and blue E2. They have to
// pass through colour() before Qt can use them.
constexpr int WaitingColor = 0xE2FFFF;
constexpr int NoticeColor = 0xEAE9FF;
constexpr int ContentColor = 0xEFFCFF;
// The mouse sits a little right of and above the pop-up's top-left corner.
constexpr int MouseOffsetX = 450;
constexpr int MouseOffsetY = 120;
// Twips from the bottom edge: the content ends at 240 and the link row starts at 225, which leaves
// a gap of 15.
constexpr int LinkRowHeight = 240;
constexpr int LinkRowOffset = 225;
constexpr int NoticeMargin = 8; // pixels on either side of a notice's text

// One notice with its default sentence. The width is in twips and is a minimum, since ShowNotice
// widens the pop-up for a longer text.
struct NoticeRow
{
    Notice key;
    const char16_t *text;
    int width;
};

// keep-in-sync: link-preview-notices
constexpr NoticeRow Notices[] = {
        {Notice::Wait, u"Moment please...", 1500},
        {Notice::IsPW, u"Preview for password-protected Databases not possible.", 4845},
        {Notice::QXDelted, u"The Destination Memo was deleted in the meantime.", 3795},
        {Notice::DBDelted, u"The database, to which this link refers, has been deleted or moved.", 4860},
        {Notice::NotAFile, u"The database, to which this link refers, is no file.", 4860},
        {Notice::Error, u"Access error!", 1530},
        {Notice::NoSQLConnect, u"There is no connection to the SQL Server.", 4110},
};

const NoticeRow &rowOf(Notice key)
{
    for (const NoticeRow &row : Notices)
        if (row.key == key)
            return row;
    // A key without a row, such as None, ends here. The index is fixed, so a row inserted before
    // the sixth would change the fallback.
    return Notices[5]; // "Access error!"
}

QColor colour(int oleColor)
{
    return platform::grid::colorOf(platform::grid::OleColor(oleColor));
}

} // namespace

// Either callback may be empty: the load then gets an empty session list, and a click on the link
// row only hides the pop-up. As a Qt::Popup the window also closes on a click outside it.
frmLinkToolTip::frmLinkToolTip(std::function<QList<MemoSession *>()> openSessions,
                               std::function<void(const QString &link)> follow,
                               QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_openSessions(std::move(openSessions))
    , m_follow(std::move(follow))
{
    setObjectName(u"frmLinkToolTip"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    createControls();
}

void frmLinkToolTip::createControls()
{
    rtfText = new platform::TextControl(this);
    rtfText->setObjectName(u"rtfText"_s);
    rtfText->setEditMode(platform::TextControl::ReadAndSelect);
    sprGrid = new platform::grid::SpreadGrid(this);
    sprGrid->setObjectName(u"sprGrid"_s);
    sprGrid->setOperationMode(platform::grid::SpreadGrid::OperationReadOnly);
    synText = new platform::SyntaxEdit(this);
    synText->setObjectName(u"synText"_s);
    synText->setReadOnly(true);
    // The casts give the list one element type, since the three pointers differ. All start hidden
    // because showContent shows only the one that fits the memo.
    for (QWidget *content : {static_cast<QWidget *>(rtfText),
                             static_cast<QWidget *>(sprGrid),
                             static_cast<QWidget *>(synText)})
        content->hide();
    lblInf = new QLabel(u"Moment please..."_s, this);
    // Plain text keeps a character such as < in a notice from being read as markup.
    lblInf->setTextFormat(Qt::PlainText);
    lblInf->setObjectName(u"lblInf"_s);
    lblInf->setAlignment(Qt::AlignCenter);
    hovOpen = new TWXLineHover(this);
    hovOpen->setObjectName(u"hovOpen"_s);
    hovOpen->setCaption(u"Now go to this Memo..."_s);
    hovOpen->hide();
    connect(hovOpen, &TWXLineHover::Click, this, [this] { hovOpen_Click(); });
    img = new QLabel(this);
    img->setObjectName(u"img"_s);
    img->setPixmap(style()->standardIcon(QStyle::SP_ArrowForward).pixmap(16, 16));
    img->hide();
}

void frmLinkToolTip::Init(const QString &sLink)
{
    // Takes one cursor off the application's override stack; with an empty stack it does nothing.
    QGuiApplication::restoreOverrideCursor();
    const QPoint mouse = QCursor::pos();
    // Held in twips until the next Init, so the waiting notice and whatever replaces it are placed
    // from the same point. A mouse at 6000, 3000 twips gives 5550, 3120.
    m_kept = {pixelsToTwips(mouse.x()) - MouseOffsetX, pixelsToTwips(mouse.y()) + MouseOffsetY};
    m_link = sLink;
    hovOpen->hide();
    img->hide();
    rtfText->clear();
    // Set here because ShowNotice leaves the background alone for Wait.
    setBackground(WaitingColor);
    // Content from an earlier link must go before the notice appears, also because mousePressEvent
    // tells a notice from content by whether one of these three is visible.
    rtfText->hide();
    sprGrid->hide();
    synText->hide();
    ShowNotice(Notice::Wait);
    LoadLinkTarget(sLink);
}

void frmLinkToolTip::LoadLinkTarget(const QString &text)
{
    const LinkPreview preview = LinkPreviewSource::Load(text,
                                                        m_openSessions ? m_openSessions()
                                                                       : QList<MemoSession *>());
    // The notice that Init put up simply stays.
    if (preview.notice == Notice::Wait)
        return;
    if (preview.notice != Notice::None) {
        ShowNotice(preview.notice, preview.noticeText);
        return;
    }
    // A content the controls cannot read is an access error like any other.
    if (!platform::IgnoreErrors([&] { showContent(preview); }))
        ShowNotice(Notice::Error);
}

void frmLinkToolTip::showContent(const LinkPreview &preview)
{
    setBackground(-1);
    QWidget *shown = nullptr;
    switch (preview.kind) {
    case LinkPreview::Kind::Text:
        // Loading happens while the widget is still hidden. If it throws, the rest of this method
        // is skipped and LoadLinkTarget replaces the waiting notice with the access error.
        rtfText->loadFromMemory(preview.content,
                                MemoContent::TextStorageFormat(Global::StorageFormat));
        rtfText->setBackColor(ContentColor);
        shown = rtfText;
        break;
    case LinkPreview::Kind::Code:
        synText->setPaper(colour(ContentColor));
        synText->setText(preview.code);
        shown = synText;
        break;
    case LinkPreview::Kind::Calc: {
        platform::grid::Workbook &book = sprGrid->workbook();
        book.load(preview.content);
        sprGrid->setGridColor(0xC0C0C0);
        // The position is split at underscores: "2_5_3" selects sheet 2, if the book has it, and
        // passes 3 and then 5 to setActiveCell. With fewer than three parts the book keeps the
        // sheet and cell it was loaded with.
        const QStringList at = preview.position.split(u'_');
        if (at.size() >= 3) {
            const int sheet = at.at(0).toInt();
            if (book.hasSheet(sheet))
                book.setActiveSheet(sheet);
            sprGrid->setActiveCell(at.at(2).toInt(), at.at(1).toInt());
        }
        QPalette p = sprGrid->palette();
        p.setColor(QPalette::Base, colour(ContentColor));
        p.setColor(QPalette::Window, colour(ContentColor));
        sprGrid->setPalette(p);
        shown = sprGrid;
        break;
    }
    // No widget fits this kind, so the pop-up has the content size but only the link row in it.
    // With no content visible, a click beside the link hides it.
    case LinkPreview::Kind::Other:
        break;
    }
    hovOpen->show();
    img->show();
    lblInf->hide();
    PlacePopup(ContentHeight, ContentWidth);
    if (shown)
        shown->show();
    show();
    // Laid out and shown first, so that the anchor's line can be scrolled into view.
    if (preview.kind == LinkPreview::Kind::Text && !preview.position.isEmpty())
        rtfText->fieldGoTo(platform::TextControl::FieldLinkTarget, preview.position);
}

void frmLinkToolTip::ShowNotice(Notice key, const QString &text)
{
    const NoticeRow &row = rowOf(key);
    lblInf->setText(text.isEmpty() ? QString::fromUtf16(row.text) : text);
    lblInf->show();
    if (key != Notice::Wait)
        setBackground(NoticeColor);
    // The widths were made for a narrower font: a longer text widens the notice.
    const int needed = pixelsToTwips(lblInf->sizeHint().width() + 2 * NoticeMargin);
    // At 15 twips to the pixel, a text 380 pixels wide needs 396 pixels with its margins, or 5940
    // twips, which beats a row width of 4860.
    PlacePopup(NoticeHeight, std::max(row.width, needed));
    show();
}

QString frmLinkToolTip::NoticeText(Notice key)
{
    return QString::fromUtf16(rowOf(key).text);
}

// The table's width alone, without the widening that ShowNotice may add.
int frmLinkToolTip::NoticeWidth(Notice key)
{
    return rowOf(key).width;
}

QPoint frmLinkToolTip::PlacedPosition(QPoint kept, int virtualWidth, int virtualHeight, int primaryWidth)
{
    // The content size decides, also for a notice: a notice and the content that follows it
    // stand in the same place.
    QPoint at = kept;
    if (virtualHeight < at.y() + ContentHeight)
        at.setY(at.y() - ContentHeight - MouseOffsetX);
    // Applies only when the pop-up starts left of the primary screen's right edge and would cross
    // it. With a primary width of 28800, a kept x of 25000 would reach 34780 and moves to 19020;
    // an x of 19020 fits exactly and stays. A pop-up starting beyond that edge is held against the
    // virtual screen.
    if (primaryWidth > at.x() && primaryWidth < at.x() + ContentWidth)
        at.setX(primaryWidth - ContentWidth);
    else if (virtualWidth < at.x() + ContentWidth)
        at.setX(virtualWidth - ContentWidth);
    return at;
}

void frmLinkToolTip::PlacePopup(int height, int width)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QRect virtualArea = primary ? primary->virtualGeometry() : QRect(0, 0, 1280, 800);
    const int primaryWidth = primary ? primary->geometry().width() : virtualArea.width();
    // QRect::right() and bottom() name the last pixel inside, hence the added one: an area 1920
    // pixels wide from 0 has right() 1919 and its edge at 1920.
    const QPoint at = PlacedPosition(m_kept,
                                     pixelsToTwips(virtualArea.right() + 1),
                                     pixelsToTwips(virtualArea.bottom() + 1),
                                     pixelsToTwips(primaryWidth));
    setGeometry(twipsToPixels(at.x()), twipsToPixels(at.y()), twipsToPixels(width), twipsToPixels(height));
}

// A negative number stands for the application's button colour, which showContent uses behind the
// link row.
void frmLinkToolTip::setBackground(int oleColor)
{
    QPalette p = palette();
    p.setColor(QPalette::Window,
               oleColor < 0 ? QGuiApplication::palette().color(QPalette::Button) : colour(oleColor));
    setPalette(p);
    hovOpen->setAutoBackColor(true); // the link row takes the window's colour
}

void frmLinkToolTip::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // There is no layout object, so the children follow the window's size only through this
    // handler. The three content widgets get the same rectangle.
    const QRect content(0, 0, width(), height() - twipsToPixels(LinkRowHeight));
    for (QWidget *w : {static_cast<QWidget *>(rtfText),
                       static_cast<QWidget *>(sprGrid),
                       static_cast<QWidget *>(synText)})
        w->setGeometry(content);
    lblInf->setGeometry(0, 0, width(), height());
    const int linkTop = height() - twipsToPixels(LinkRowOffset);
    img->setGeometry(4, linkTop, 16, 16);
    // The arrow covers pixels 4 to 20, the link starts at 24, and taking 28 off the width leaves 4
    // free on the right.
    hovOpen->setGeometry(24, linkTop, width() - 28, twipsToPixels(TWXLineHover::NewHeightTwips));
}

void frmLinkToolTip::mousePressEvent(QMouseEvent *event)
{
    // A notice goes with a click on it; the content stays.
    if (!rtfText->isVisible() && !sprGrid->isVisible() && !synText->isVisible()) {
        hide();
        return;
    }
    QFrame::mousePressEvent(event);
}

void frmLinkToolTip::hovOpen_Click()
{
    // Copied first, so that nothing set off by hiding or by the jump, such as another Init, can
    // change the link being followed. The pop-up goes before the jump because it would otherwise
    // hold the mouse and keyboard.
    const QString link = m_link;
    hide();
    if (m_follow)
        m_follow(link);
}

} // namespace qx
