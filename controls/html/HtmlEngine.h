// The document side of the HTML view: the text as stored, its cutting into element records,
// their classification, the repair of missing end tags, the anchors and the element tree. No
// drawing: the view lays out and paints what this leaves in the records.
//
// The engine's positions and indexes are 16-bit, as its stored documents expect: a document is
// cut up to the first tag that ends past character 32767, and into at most 32767 records. A
// step that meets a value it cannot read ends there, keeping what it made.
#pragma once

#include "HtmlElement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qx::html {

class HtmlEngine
{
public:
    // --- what the view's properties give the parser --------------------------------------------
    QString DefaultFontName = QStringLiteral("Arial");
    float DefaultFontSize = 10;
    // A TEXT attribute anywhere in a document changes it, for that document and the next.
    Colour DefaultTextColor = 0;
    Colour BackColor = 0x8000000Fu;
    bool EnableAnchors = false;

    // The view's change notice ("Text"), and its full refresh after a new text.
    std::function<void(const QString &name)> PropertyChanged;
    std::function<void()> Refresh;

    // --- document text ---------------------------------------------------------------------
    QString Text() const { return mstrText; }
    // Wraps the text in BODY and HTML where missing, replaces the known named references, tabs
    // and double blanks, then parses it and asks for a refresh.
    void setText(const QString &value);
    // The text with every CR LF as "<BR>"; read back without the HTML and BODY tags and with
    // every "<BR>" as CR LF.
    QString RawText() const;
    void setRawText(const QString &value);
    // The decoded text after the first TITLE tag; "Unknown" without one.
    QString DocumentTitle() const;
    // Stores a stored document as it stands, without parsing it (a loaded view before Show).
    void restoreText(const QString &text) { mstrText = text; }
    // Parses the stored text as it stands and asks for a refresh: showing a view again must
    // not halve its runs of blanks once more.
    void parse();

    // --- the records -----------------------------------------------------------------------
    const QList<tHtmlElement> &mElements() const { return m_elements; }
    QList<tHtmlElement> &mElements() { return m_elements; }
    qint16 mintElemCount() const { return qint16(m_elements.size()); }
    qint16 mintBodyIdx() const { return m_bodyIndex; }
    QString mstrBackgroundSrc() const { return m_backgroundSource; }
    void setBackgroundSource(const QString &source) { m_backgroundSource = source; }
    // BackColor, or the BODY tag's BGCOLOR.
    Colour mlngCurBackColor() const { return m_currentBackColor; }
    void setCurrentBackColor(Colour colour) { m_currentBackColor = colour; }
    const QList<qint16> &mintAnchors() const { return m_anchors; }
    qint16 mintAnchorCount() const { return qint16(m_anchors.size()); }
    const QStringList &mstrAttrNames() const { return m_attrNames; }
    const QStringList &mstrAttrValues() const { return m_attrValues; }

    // --- parser ----------------------------------------------------------------------------
    void mTokenize();
    static bool mblnIsTag(const QString &token);
    // The upper-cased name of a tag. A text under two characters without a blank is no tag:
    // it raises error 5.
    static QString mstrTagID(const QString &strTag);
    // Splits the tag's attributes into mstrAttrNames and mstrAttrValues; their number.
    qint16 mintExtractTagAttributes(const QString &strTag);
    // Numeric references decoded through Windows-1252, line breaks and tabs as blanks. Nothing
    // for a reference the code page has no character for, or one past 32767.
    static std::optional<QString> mstrDecodeText(const QString &text);
    void mClassifyElement(tHtmlElement &rec);
    void mClassifyElements();
    void mApplyAttributes(tHtmlElement &rec);
    static Colour mlngColorFromName(const QString &name);
    // The colour of an attribute value: hexadecimal digits with or without "#", or a name.
    // Nothing for hexadecimal digits too few to read.
    static std::optional<Colour> colourOf(const QString &value);
    void mCollectAnchors();

    // --- tree ------------------------------------------------------------------------------
    void mAddMissingEndTags();
    // Opens a slot at index: the records from there move up by one, the slot keeps a copy of
    // the record that now follows it. False when the document is full.
    bool mInsertElement(qint16 index);
    void mBuildHierarchy();
    // The children of parent from after cursor on; cursor ends on the record that closed
    // parent, or at the count when the records ran out.
    qint16 mintBuildChildren(qint16 &cursor, qint16 parent);
    // Copies, never references into the records. The root counts as no parent.
    bool mblnGetParent(const tHtmlElement &element, tHtmlElement &parent) const;
    bool mblnFindAncestor(const tHtmlElement &element, tHtmlElement &ancestor, qint32 tagCode) const;
    bool mblnGetFirstChild(const tHtmlElement &element, tHtmlElement &child) const;
    bool mblnGetNextSibling(const tHtmlElement &element, tHtmlElement &sibling) const;

private:
    struct ClosingRecord
    {
        qsizetype before;
        qint32 code;
        QString text;
    };
    void insertClosers(QList<ClosingRecord> closers);
    bool applyAttribute(tHtmlElement &rec, const QString &name, const QString &value);
    bool appendRecord(tHtmlElement record);
    bool isValidIndex(qint32 index) const { return index >= 0 && index < m_elements.size(); }
    // Puts closer before the first record of endsIt that follows an opener outside nested
    // tables, unless one of closesIt comes first.
    void closeMissing(qint32 opener,
                      const QList<qint32> &closesIt,
                      const QList<qint32> &endsIt,
                      qint32 closer,
                      const QString &closerText);
    void closeParagraphs();

    QString mstrText;
    QList<tHtmlElement> m_elements;
    QStringList m_attrNames;
    QStringList m_attrValues;
    QList<qint16> m_anchors;
    qint16 m_bodyIndex = 0;
    QString m_backgroundSource;
    Colour m_currentBackColor = 0x8000000Fu;
};

} // namespace qx::html
