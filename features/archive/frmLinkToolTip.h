// The link preview: a pop-up next to the mouse that shows what a memo link points to (the text
// of a text memo, the sheet of a calculation memo, the code of a code memo), read-only, with the
// link "Now go to this Memo..." that follows the link; or a notice why it cannot.
#pragma once

#include "LinkPreviewSource.h"

#include <QFrame>
#include <QPoint>

#include <functional>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx::platform {
class SyntaxEdit;
class TextControl;
namespace grid {
class SpreadGrid;
}
} // namespace qx::platform

namespace qx {

class TWXLineHover;

struct MemoSession;

class frmLinkToolTip final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY(frmLinkToolTip)

public:
    // The content size, twips.
    static constexpr int ContentWidth = 9780;
    static constexpr int ContentHeight = 5100;
    static constexpr int NoticeHeight = 480;

    // openSessions: the memo windows' sessions at the time of a load. follow: the memo link
    // jump (frmMDI.Jump2Bookmark).
    frmLinkToolTip(std::function<QList<MemoSession *>()> openSessions,
                   std::function<void(const QString &link)> follow,
                   QWidget *parent = nullptr);

    // Shows the preview of the memo link near the mouse and loads it.
    void Init(const QString &sLink);
    void LoadLinkTarget(const QString &text);
    // text, when given, says more than the notice's own sentence.
    void ShowNotice(LinkPreview::Notice key, const QString &text = {});
    // Moves the pop-up to the kept position (kept on the screen) with the size, twips.
    void PlacePopup(int height, int width);

    // The pop-up's top-left corner for the kept one, twips: above the mouse when the content
    // would pass the bottom of the virtual screen, shifted left when it would pass the right
    // edge of the primary screen (or of the virtual screen).
    static QPoint PlacedPosition(QPoint kept, int virtualWidth, int virtualHeight, int primaryWidth);
    // The notice's label text and width in twips.
    static QString NoticeText(LinkPreview::Notice key);
    static int NoticeWidth(LinkPreview::Notice key);

    platform::TextControl *rtfText = nullptr;
    platform::grid::SpreadGrid *sprGrid = nullptr;
    platform::SyntaxEdit *synText = nullptr;
    QLabel *lblInf = nullptr;
    TWXLineHover *hovOpen = nullptr;
    QLabel *img = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void createControls();
    void showContent(const LinkPreview &preview);
    void setBackground(int oleColor);
    void hovOpen_Click();

    std::function<QList<MemoSession *>()> m_openSessions;
    std::function<void(const QString &link)> m_follow;
    QString m_link; // the tag of hovOpen
    QPoint m_kept;  // twips, screen
};

} // namespace qx
