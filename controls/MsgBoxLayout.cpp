#include "MsgBoxLayout.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/VBStrings.h>

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::MsgBoxLayout {

namespace {

// The narrowest line and the lowest text the screen limits make; the room of a scroll bar.
constexpr int MinLineLimit = 2000;
constexpr double MinTextHeight = 600;
constexpr int ScrollBarPixels = 18;

[[noreturn]] void raiseOverflow()
{
    throw platform::ComError(6, u"Overflow"_s, u"TWQXkit2.msg"_s);
}

// A length stored into a whole number: nearest integer, halves to the even neighbour.
int toInt(double value)
{
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min()
        || rounded > std::numeric_limits<int>::max())
        raiseOverflow();
    return int(rounded);
}

// A sum of whole-number properties, which must fit 32 bits.
int intSum(std::initializer_list<qint64> terms)
{
    qint64 sum = 0;
    for (const qint64 term : terms) {
        sum += term;
        if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max())
            raiseOverflow();
    }
    return int(sum);
}

// "Half of" a whole number truncates toward zero.
int half(int value)
{
    return value / 2;
}

} // namespace

void Attempt(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &) {
        // The step leaves unchanged what it would have set; the box goes on without it.
    }
}

QString NormalizedLineBreaks(const QString &text)
{
    QString normalized = text;
    normalized.replace(u"\r\n"_s, u"\n"_s);
    normalized.replace(u'\r', u'\n');
    return normalized.replace(u"\n"_s, u"\r\n"_s);
}

namespace {

// How many characters of word from `from` on fit limit: at least one, and ending after a path
// separator when one lies in the second half of what fits.
qsizetype pieceLength(const QString &word, qsizetype from, int limit, const TextMeasure &measure)
{
    qsizetype fits = 1;
    qsizetype tooLong = word.size() - from + 1;
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (measure(word.mid(from, middle)).width() <= limit)
            fits = middle;
        else
            tooLong = middle;
    }
    if (from + fits < word.size()) {
        for (qsizetype length = fits; length > fits / 2; --length) {
            const QChar last = word.at(from + length - 1);
            if (last == u'/' || last == u'\\')
                return length;
        }
    }
    return fits;
}

// A word the screen cannot show in one line (a long path), as pieces on lines of their own.
QString brokenWord(const QString &word, int lineLimit, const TextMeasure &measure)
{
    if (lineLimit <= 0 || measure(word).width() <= lineLimit)
        return word;
    QStringList pieces;
    for (qsizetype from = 0; from < word.size();) {
        const qsizetype length = pieceLength(word, from, lineLimit, measure);
        pieces.append(word.mid(from, length));
        from += length;
    }
    return pieces.join(u"\r\n"_s);
}

// One line wrapped at blanks. Every wrapped line ends with a blank; a word wider than maxWidth
// stands on a line of its own, and as the caption then stays wider than maxWidth, every later
// word of the line starts a new line too.
QString wrapLine(const QString &line, int maxWidth, int lineLimit, const TextMeasure &measure)
{
    QString caption;
    const QStringList words = line.split(u' ');
    for (const QString &text : words) {
        const QString word = brokenWord(text, lineLimit, measure);
        caption += word + u' ';
        if (measure(caption).width() > maxWidth) {
            const QString trimmed = platform::vb::Trim(caption);
            const qsizetype keep = trimmed.lastIndexOf(u' ') + 1; // the last blank stays
            caption = trimmed.left(keep) + u"\r\n"_s + word + u' ';
        }
    }
    return caption;
}

} // namespace

QString WrapMessage(const QString &prompt,
                    int maxWidth,
                    int lineLimit,
                    const TextMeasure &measure)
{
    QStringList lines = NormalizedLineBreaks(prompt).split(u"\r\n"_s);
    for (QString &line : lines) {
        if (measure(line).width() > maxWidth)
            line = wrapLine(line, maxWidth, lineLimit, measure);
    }
    return lines.join(u"\r\n"_s);
}

double DetailsOpenedHeight(const Input &in)
{
    // keep-in-sync: details-opened-height (frmMsgBoxIe::cmdDetail_Click)
    double height = double(in.props->textMoreHeight) + 60 + 60;
    if (in.detailsCopier)
        height += double(in.props->cmdSendHeight) + 60;
    return height;
}

void SizeContent(const Input &in, MsgBoxGeometry &g)
{
    const MsgBoxProperties &p = *in.props;
    const bool withIcon = in.iconKind > 0;

    // Minimum content width: the title, measured in the message font, and the details.
    int W = p.formMinWidth;
    Attempt([&] {
        const double titleWidth = in.measure(in.title).width();
        if (titleWidth + 900 > W)
            W = toInt(titleWidth + 900);
    });
    if (!in.details.isEmpty() && W < 6000)
        W = 6000;

    // The message, wrapped when it is wider than formMaxWidth. On a known screen no line is
    // wider than the screen can show, and a message taller than it scrolls.
    int lineLimit = 0;
    Attempt([&] {
        if (in.workArea.isEmpty())
            return;
        const double iconColumn = withIcon ? double(g.ImIco.Width) + p.spHicon_Label : 0;
        lineLimit = std::max(MinLineLimit,
                             toInt(in.workArea.width() - g.FrameWidth - p.spHleft
                                   - p.spHrightLabel - iconColumn - ScrollBarPixels * in.px));
    });
    const int wrapWidth = lineLimit > 0 ? std::min(p.formMaxWidth, lineLimit) : p.formMaxWidth;
    Attempt([&] {
        g.lblMsgCaption = NormalizedLineBreaks(in.prompt);
        QSizeF size = in.measure(g.lblMsgCaption);
        if (size.width() > wrapWidth) {
            g.lblMsgCaption = WrapMessage(in.prompt, wrapWidth, lineLimit, in.measure);
            size = in.measure(g.lblMsgCaption);
        }
        g.lblMsg.Width = float(size.width());
        g.lblMsg.Height = float(size.height());
        g.lblMsgTextHeight = g.lblMsg.Height;
    });
    Attempt([&] {
        if (in.workArea.isEmpty())
            return;
        // The strips of the buttons, the details button and the check box below the text.
        double below = double(g.FrameHeight) + p.spVup + p.spVmiddle + p.ButtonsHeight
                       + p.spVdown + p.cmdMoreHeight + p.spVdownMore + p.CheckHeight
                       + p.spVdownCheck;
        // The details pane opens below: the box with it open fits the screen too.
        if (!in.details.isEmpty())
            below += DetailsOpenedHeight(in);
        const double room = in.workArea.height() - below;
        if (g.lblMsg.Height > room && room >= MinTextHeight) {
            g.lblMsg.Height = float(room);
            g.lblMsg.Width += ScrollBarPixels * in.px;
        }
    });
    Attempt([&] {
        if (g.lblMsg.Width > W)
            W = toInt(g.lblMsg.Width);
    });

    // Icon column.
    Attempt([&] {
        if (!withIcon) {
            g.lblMsg.Left = float(p.spHleft);
            return;
        }
        g.ImIco.Left = float(p.spHleft);
        g.lblMsg.Left = g.ImIco.Width + p.spHleft + p.spHicon_Label;
        W = toInt(double(g.ImIco.Width) + W + p.spHicon_Label);
    });

    // Button row: n buttons of the set and n - 1 gaps.
    int BT = -p.spHbuttons;
    for (int i = 0; i < 4; ++i) {
        if (!in.buttonUsed[size_t(i)])
            continue;
        Attempt([&] {
            MsgBoxRect &button = g.cmdSys[size_t(i)];
            button.Width = float(in.buttonWidth);
            button.Height = float(p.ButtonsHeight);
            BT = toInt(double(button.Width) + BT + p.spHbuttons);
        });
    }

    // Window width and message width.
    Attempt([&] {
        if (BT <= W) {
            g.lblMsg.Width = float(W);
            g.OuterWidth = g.OuterWidth + intSum({W, p.spHleft, p.spHrightLabel}) - g.innerWidth();
        } else {
            g.OuterWidth = (g.OuterWidth - g.innerWidth())
                           + intSum({BT, 2 * qint64(p.spHleftButtons)});
            g.lblMsg.Width = float(BT);
        }
    });
    if (withIcon)
        g.lblMsg.Width = g.lblMsg.Width - g.ImIco.Width - p.spHicon_Label;

    // Content height and vertical placement: the shorter of icon and text is centred.
    int H = 0;
    Attempt([&] {
        H = toInt(g.lblMsg.Height);
        if (!withIcon) {
            g.lblMsg.Top = float(p.spVup);
        } else if (g.ImIco.Height > H) {
            H = toInt(g.ImIco.Height);
            g.ImIco.Top = float(p.spVup);
            g.lblMsg.Top = float(intSum({half(toInt(H - g.lblMsg.Height)), p.spVup}));
        } else {
            g.lblMsg.Top = float(p.spVup);
            g.ImIco.Top = float(intSum({half(toInt(H - g.ImIco.Height)), p.spVup}));
        }
    });

    // Buttons right-aligned in index order, then the window height.
    int X = 0;
    Attempt([&] { X = toInt(double(g.OuterWidth) - 165 + in.px); });
    for (int i = 3; i >= 0; --i) {
        if (!in.buttonUsed[size_t(i)])
            continue;
        Attempt([&] {
            MsgBoxRect &button = g.cmdSys[size_t(i)];
            button.Top = float(intSum({p.spVup, H, p.spVmiddle}));
            X = toInt(X - (double(button.Width) + p.spHbuttons));
            button.Left = float(X);
        });
    }
    Attempt([&] {
        g.OuterHeight = g.cmdSys[0].Height + intSum({p.spVup, H, p.spVmiddle}) + p.spVdown
                        + (g.OuterHeight - g.innerHeight());
    });
}

void PlaceDetails(const Input &in, MsgBoxGeometry &g)
{
    const MsgBoxProperties &p = *in.props;
    g.cmdDetail.Height = float(p.cmdMoreHeight);
    g.cmdDetail.Width = float(p.cmdMoreWidth);
    Attempt([&] { g.OuterHeight = g.OuterHeight + intSum({p.cmdMoreHeight, p.spVdownMore}); });
    g.cmdDetail.Left = g.innerWidth() - p.spHrightMore - p.cmdMoreWidth - in.px;
    g.cmdDetail.Top = g.innerHeight() - p.spVdownMore - g.cmdDetail.Height;
    g.txtDetail.Left = 4 * in.px;
    g.txtDetail.Top = g.innerHeight() + 4 * in.py;
    g.txtDetail.Width = g.innerWidth() - 8 * in.px;
    g.txtDetail.Height = float(p.textMoreHeight);
}

void PlaceCopier(const Input &in, MsgBoxGeometry &g)
{
    const MsgBoxProperties &p = *in.props;
    g.cmdCopier.Height = float(p.cmdSendHeight);
    g.cmdCopier.Width = float(p.cmdSendWidth);
    g.cmdCopier.Top = g.txtDetail.Height + g.txtDetail.Top + 4 * in.py;
    g.cmdCopier.Left = g.innerWidth() - g.cmdCopier.Width - 4 * in.px;
}

void PlaceCheck(const Input &in, MsgBoxGeometry &g)
{
    const MsgBoxProperties &p = *in.props;
    if (in.details.isEmpty())
        g.OuterHeight = g.OuterHeight + g.chkMsg.Height + p.spVdownCheck;
    g.chkMsg.Left = float(p.spHleftCheck);
    g.chkMsg.Top = g.innerHeight() - p.spVdownCheck - g.chkMsg.Height;
    g.chkMsg.Width = float(p.CheckWidth);
}

void PlaceWindow(const MsgBoxProperties &props,
                 Placement placement,
                 const std::optional<QRectF> &owner,
                 const QRectF &screen,
                 const QRectF &available,
                 MsgBoxGeometry &g)
{
    switch (placement) {
    case Placement::CenterOwner:
        if (!owner)
            return; // the window keeps the position it was loaded with
        Attempt([&] { g.Top = float(owner->top() + half(toInt(owner->height() - g.OuterHeight))); });
        Attempt([&] { g.Left = float(owner->left() + half(toInt(owner->width() - g.OuterWidth))); });
        break;
    case Placement::Manual:
        g.Top = float(props.FormTop);
        g.Left = float(props.FormLeft);
        break;
    case Placement::CenterScreen:
        Attempt([&] { g.Top = float(screen.top() + half(toInt(screen.height() - g.OuterHeight))); });
        Attempt([&] { g.Left = float(screen.left() + half(toInt(screen.width() - g.OuterWidth))); });
        break;
    }
    // A modal box out of reach could never be answered: keep it on the work area, its top-left
    // corner first when it is larger than the screen.
    if (available.isValid()) {
        g.Left = float(std::max(std::min(double(g.Left), available.right() - g.OuterWidth),
                                available.left()));
        g.Top = float(std::max(std::min(double(g.Top), available.bottom() - g.OuterHeight),
                               available.top()));
    }
}

} // namespace qx::MsgBoxLayout
