// The markup label: a label whose caption carries inline tags for bold, italic, underlined and
// struck-out text, line breaks and text colour, drawn part by part, optionally wrapped at blanks
// and sized to its text.
#pragma once

#include "TwxControl.h"

#include <QList>
#include <QPixmap>
#include <QString>

#include <array>
#include <optional>

namespace qx {

// One run of equally styled text of a markup caption.
struct TextPart
{
    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool NewLine = false; // the run begins a new line
    qint32 Color = 0;     // OLE colour
    bool operator==(const TextPart &) const = default;
};

// The result of one tag search; positions are 1-based in the searched text.
struct TagInfo
{
    enum : qint32 { NoTag = 1, BoldTag, ItalicTag, UnderlineTag, StrikeTag, ColorTag, BreakTag };
    qint32 Kind = NoTag;
    QString Value;
    qint16 StartPos = 0;
    qint16 EndPos = 0;
};

class TWXColorLabel final : public TwxControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWXColorLabel)
    // Read and written by name by the caption editor.
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    // Size of a newly placed label, twips.
    static constexpr int NewWidthTwips = 3030;
    static constexpr int NewHeightTwips = 1245;
    static constexpr quint32 DefaultForeColor = 0x80000008u; // window text
    static constexpr quint32 DefaultBackColor = 0x8000000Fu; // button face
    // The flag of SplitPartToFit: not even the first word fits the room.
    static constexpr QStringView NoRoomFlag = u"novyradek";

    explicit TWXColorLabel(QWidget *parent = nullptr);
    ~TWXColorLabel() override;

    // "TWQXkit2.TWXColorLabel".
    static QString ProgID();
    // The names of the design-time editors of the label.
    static QStringList PropertyPages();

    void InitProperties() override;
    void ReadProperties(const platform::PropertyBag &PropBag) override;
    void WriteProperties(platform::PropertyBag &PropBag) const override;

    quint32 BackColor() const { return surfaceBackColor(); }
    void setBackColor(quint32 value);
    quint32 ForeColor() const { return m_ForeColor; }
    void setForeColor(quint32 value);
    QString Caption() const { return m_Caption; }
    void setCaption(const QString &value);
    bool Autosize() const { return m_Autosize; }
    void setAutosize(bool value);
    bool WordWrap() const { return m_WordWrap; }
    void setWordWrap(bool value);
    QFont Font() const { return font(); }
    void setFont(const QFont &value);
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);
    QPixmap MouseIcon() const { return m_MouseIcon; }
    void setMouseIcon(const QPixmap &value);
    qint16 MousePointer() const { return m_MousePointer; }
    void setMousePointer(qint16 value);

    // Markup: the parts of the caption as the last drawing left them (index 0 is part 1).
    const QList<TextPart> &TextParts() const { return m_TextParts; }
    // The first recognised tag in the Text of part Index (1-based), or NoTag.
    TagInfo FindNextTag(qint16 Index) const;
    // The first recognised tag in text; nothing when a position passes the 16-bit range.
    static std::optional<TagInfo> FindTag(QStringView text);
    // Rebuilds the parts from the caption, the font's style flags and ForeColor, and wraps them
    // when WordWrap is set. False when a colour number beyond 32 bits or a position or part
    // index beyond 16 bits ended the parse early, leaving the parts as they stood, unwrapped.
    bool ParseCaption();

    // Drawing: parses, prints the parts, widens the label under Autosize and sets its height
    // to its lines under Autosize or WordWrap.
    void DrawCaption();
    // Breaks the parts into lines at blanks to fit the inner width. False when the part limit,
    // or more split lines than the tallest label shows, ended it early.
    bool WrapParts();
    // Head that stays on the line, tail that moves on, and the flag ("" or NoRoomFlag), for
    // part Index (1-based) and the room left on its line in twips.
    std::array<QString, 3> SplitPartToFit(qint16 Index, qint32 left) const;
    // Makes part Index + 1 a copy of part Index, the later parts moving up one place.
    bool InsertPartCopy(qint16 Index);
    // "ABCD" and a line break for every line after the first.
    QString LineSample() const;

    // True only while a drawing widens the label.
    bool ResizeLock() const { return m_ResizeLock; }

    // Sizes in twips, as the container sets them.
    int widthTwips() const;
    void setWidthTwips(int twips);
    int heightTwips() const;
    void setHeightTwips(int twips);

Q_SIGNALS:
    void Click();
    void DblClick();
    void Resize();
    // X and Y in twips from the label's top left corner.
    void MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseMove(qint16 &Button, qint16 &Shift, float &X, float &Y);
    void MouseUp(qint16 &Button, qint16 &Shift, float &X, float &Y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // The markup's base colour: ForeColor with a system colour resolved.
    qint32 baseColor() const;
    // Draws, and once more when an Autosize drawing widened the label.
    void redrawWithWidthCheck();
    void applyPointer();
    void notify(const QString &name) { Q_EMIT propertyChanged(name); }

    QString m_Caption;
    quint32 m_ForeColor = DefaultForeColor;
    bool m_Autosize = false;
    bool m_WordWrap = false;
    QPixmap m_MouseIcon;
    qint16 m_MousePointer = 0;
    QList<TextPart> m_TextParts{TextPart{}};
    bool m_ResizeLock = false;
    qint32 LastWidth = 0;
    bool m_pressedInside = false;
};

} // namespace qx
