// The arithmetic that sizes a message box to its content and places it, in twips. It works
// on a model of the window's geometry so that it runs, and is tested, without a window.
#pragma once

#include "MsgBoxProperties.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace qx {

struct MsgBoxRect
{
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// The window and its controls in twips, single precision as the window reports them.
struct MsgBoxGeometry
{
    float Left = 0;
    float Top = 0;
    float OuterWidth = 0;
    float OuterHeight = 0;
    // Outer minus inner size: the window frame.
    float FrameWidth = 0;
    float FrameHeight = 0;

    float innerWidth() const { return OuterWidth - FrameWidth; }
    float innerHeight() const { return OuterHeight - FrameHeight; }

    std::array<MsgBoxRect, 4> cmdSys;
    MsgBoxRect lblMsg;
    MsgBoxRect ImIco;
    MsgBoxRect cmdDetail;
    MsgBoxRect cmdCopier;
    MsgBoxRect chkMsg;
    MsgBoxRect txtDetail;
    // The caption of the message label, with the line breaks that wrapping inserted.
    QString lblMsgCaption;
    // The height of the whole message. lblMsg is the part of it that the box shows; it is
    // smaller only when the message is taller than the screen allows, and then scrolls.
    float lblMsgTextHeight = 0;
    bool lblMsgScrolls() const { return lblMsgTextHeight > lblMsg.Height; }
};

namespace MsgBoxLayout {

// Width and height in twips of a text in the message label, one line per line break.
using TextMeasure = std::function<QSizeF(const QString &text)>;

struct Input
{
    const MsgBoxProperties *props = nullptr;
    std::array<bool, 4> buttonUsed{}; // a cmdSys button of the set (its Tag not empty)
    int iconKind = 0;                 // 0: no icon column
    int buttonWidth = 0;
    QString title;
    QString prompt;
    QString details;
    bool detailsCopier = false; // the copy/send button under the details pane
    float px = 15; // twips per pixel
    float py = 15;
    TextMeasure measure;
    // The screen's work area the box must fit, in twips; empty: no screen is known.
    QRectF workArea;
};

enum class Placement { CenterScreen, CenterOwner, Manual };

// Runs body; an overflow or other failure of it skips just that assignment or step.
void Attempt(const std::function<void()> &body);

// Every line break of a message (CR LF, a lone CR, a lone LF) as CR LF: CR CR is two breaks.
QString NormalizedLineBreaks(const QString &text);

// The message with each of its lines that is wider than maxWidth wrapped at blanks. A word
// wider than lineLimit (what the screen can show; 0: no limit) is broken into pieces, after a
// path separator where one fits.
QString WrapMessage(const QString &prompt,
                    int maxWidth,
                    int lineLimit,
                    const TextMeasure &measure);

// How much taller the box grows when its details pane opens, in twips.
double DetailsOpenedHeight(const Input &in);
// Message, icon and button row, and the window's size from them.
void SizeContent(const Input &in, MsgBoxGeometry &g);
// The details button and, under the visible area, the details pane.
void PlaceDetails(const Input &in, MsgBoxGeometry &g);
// The copy/send button under the details pane.
void PlaceCopier(const Input &in, MsgBoxGeometry &g);
// The do-not-show-again check box, in a strip of its own unless details share theirs.
void PlaceCheck(const Input &in, MsgBoxGeometry &g);
// The window's position. owner is unknown when the control sits on no window: the window then
// keeps its position. The result is kept inside available (the screen's work area).
void PlaceWindow(const MsgBoxProperties &props,
                 Placement placement,
                 const std::optional<QRectF> &owner,
                 const QRectF &screen,
                 const QRectF &available,
                 MsgBoxGeometry &g);

} // namespace MsgBoxLayout

} // namespace qx
