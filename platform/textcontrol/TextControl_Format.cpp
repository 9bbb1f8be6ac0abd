// Character and paragraph attributes of the selection, and lists.
#include "TextControl.h"

#include "DocumentLimits.h"
#include "OleColor.h"
#include "TextProperties.h"

#include <platform/runtime/Twips.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// Indexes into the list attributes. The two switches say how a numbering starts and are stored
// with the paragraph; the other attributes are stored with the list. The text indent has a
// different index in numberings than in bullet lists.
constexpr int ContinueSwitch = 0;
constexpr int RestartSwitch = 7;
constexpr int NumberStyle = 1;
constexpr int NumberTextIndent = 9;
constexpr int BulletTextIndent = 5;

bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
           || style == QTextListFormat::ListSquare;
}

// Accepts null, so a block's textList() can be passed straight in. A list with none of the three
// bullet styles counts as numbered.
int listTypeOf(const QTextList *list)
{
    if (!list)
        return TextControl::NoList;
    return isBulletStyle(list->format().style()) ? TextControl::BulletList
                                                 : TextControl::NumberedList;
}

// Only 4 to 7 choose letters or Roman numerals; other values, 0 included, number in decimals.
QTextListFormat::Style numberStyle(int style)
{
    switch (style) {
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 5:
        return QTextListFormat::ListUpperAlpha;
    case 6:
        return QTextListFormat::ListUpperRoman;
    case 7:
        return QTextListFormat::ListLowerRoman;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// The same two indexes are ordinary attributes in a bullet list, so the type has to be tested as
// well.
bool isSwitch(int type, int index)
{
    return type == TextControl::NumberedList && (index == ContinueSwitch || index == RestartSwitch);
}

// The list's visible parts that follow from an attribute: the number style and the indent of
// the text, in whole indent steps of the document.
void applyVisibleAttribute(
        QTextListFormat &format, int type, int index, const QVariant &value, qreal indentWidth)
{
    if (type == TextControl::NumberedList && index == NumberStyle)
        format.setStyle(numberStyle(value.toInt()));
    // The other type's index has no visible effect: 5 in a numbering or 9 in a bullet list is
    // merely stored by the callers.
    const int textIndent = type == TextControl::NumberedList ? NumberTextIndent : BulletTextIndent;
    if (index == textIndent && indentWidth > 0) {
        const double pixels = value.toDouble() / TwipsPerPixel;
        // Rounds to the nearest step but keeps at least one. With steps of 40 pixels, 60 pixels
        // give 1.5 and so 2 steps, while 10 pixels give 0.25, which rounds to 0 and is raised to
        // 1.
        format.setIndent(std::max(1, int(std::lround(pixels / indentWidth))));
    }
}

// Whatever the format leaves unset comes from the document's font, so text without a family or
// size of its own reports the one it is shown in.
QFont effectiveFont(const QTextCharFormat &format, const QFont &documentFont)
{
    return format.font().resolve(documentFont);
}

} // namespace

// Returns one format for each fragment that the selection touches, or the caret's format when
// nothing is selected. The list has at least one entry, which the attribute getters build on.
QList<QTextCharFormat> TextControl::selectionFormats() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {cursor.charFormat()};
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QList<QTextCharFormat> formats;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Both bounds are strict, so fragments that only touch the selection stay out: for a
            // selection from 5 to 10, a fragment from 0 to 5 is skipped and one from 5 to 8 is
            // taken.
            if (fragment.position() < end && fragment.position() + fragment.length() > start)
                formats.append(fragment.charFormat());
        }
    }
    if (formats.isEmpty())
        formats.append(cursor.charFormat()); // only paragraph ends selected
    return formats;
}

// Counts the formats that pass the test: none is off, all is on, anything between is mixed. Two
// bold runs out of three give mixed. The list is not empty, so off and on cannot coincide.
int TextControl::attributeState(bool (*test)(const QTextCharFormat &)) const
{
    const QList<QTextCharFormat> formats = selectionFormats();
    const auto on = std::count_if(formats.cbegin(), formats.cend(), test);
    if (on == 0)
        return AttributeOff;
    return on == formats.size() ? AttributeOn : AttributeMixed;
}

// The common path of the character setters. Without a selection the word around the caret is
// formatted as well, unless m_formatSelection is set; the last call then covers the selection or
// the format for further typing.
void TextControl::mergeSelectionFormat(const QTextCharFormat &modifier)
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() && !m_formatSelection) {
        // Selecting the word on a copy leaves the user's own caret and selection as they are.
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        // The caret must be strictly inside the word. For a word from 4 to 9, a caret at 6 formats
        // it, but one at 4 or 9 changes only what is typed next.
        if (word.selectionStart() < cursor.position() && cursor.position() < word.selectionEnd())
            word.mergeCharFormat(modifier);
    }
    mergeCurrentCharFormat(modifier);
}

int TextControl::fontBold() const
{
    // Weights from DemiBold up count as bold, so text with a weight other than the two that the
    // setter writes is reported too.
    return attributeState(
            [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::DemiBold; });
}

void TextControl::setFontBold(bool on)
{
    // The modifier carries the weight alone, so merging it leaves the other attributes of a mixed
    // selection untouched. The setters that follow build theirs in the same way.
    QTextCharFormat modifier;
    modifier.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeSelectionFormat(modifier);
}

int TextControl::fontItalic() const
{
    return attributeState([](const QTextCharFormat &f) { return f.fontItalic(); });
}

void TextControl::setFontItalic(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontItalic(on);
    mergeSelectionFormat(modifier);
}

int TextControl::fontStrikeout() const
{
    return attributeState([](const QTextCharFormat &f) { return f.fontStrikeOut(); });
}

void TextControl::setFontStrikeout(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontStrikeOut(on);
    mergeSelectionFormat(modifier);
}

int TextControl::fontUnderline() const
{
    return attributeState([](const QTextCharFormat &f) { return f.fontUnderline(); });
}

void TextControl::setFontUnderline(bool on)
{
    QTextCharFormat modifier;
    modifier.setFontUnderline(on);
    mergeSelectionFormat(modifier);
}

// Returns the family that the whole selection shares, or an empty string when families differ.
QString TextControl::fontName() const
{
    const QFont base = document()->defaultFont();
    QString name;
    for (const QTextCharFormat &format : selectionFormats()) {
        const QString family = effectiveFont(format, base).family();
        // The null name marks the first round, when there is nothing to compare with yet.
        if (!name.isNull() && family != name)
            return {};
        name = family;
    }
    return name;
}

void TextControl::setFontName(const QString &family)
{
    QTextCharFormat modifier;
    modifier.setFontFamilies({family});
    mergeSelectionFormat(modifier);
}

// Returns the common size in points, or 0 when sizes differ: 12 and 12 give 12, 12 and 10 give 0.
double TextControl::fontSize() const
{
    const QFont base = document()->defaultFont();
    double size = -1;
    for (const QTextCharFormat &format : selectionFormats()) {
        const double points = effectiveFont(format, base).pointSizeF();
        if (size >= 0 && !qFuzzyCompare(points, size))
            return 0;
        size = points;
    }
    // A font sized in pixels has a point size of -1, which is reported as 0 as well.
    return std::max(size, 0.0);
}

void TextControl::setFontSize(double points)
{
    // Written as a negation so that NaN is turned away too; a plain test for zero or less would
    // let it through.
    if (!(points > 0))
        return;
    // The stored document keeps sizes in this range: the text shows what it will be saved as.
    QTextCharFormat modifier;
    modifier.setFontPointSize(
            std::clamp(points, DocumentLimits::MinPointSize, DocumentLimits::MaxPointSize));
    mergeSelectionFormat(modifier);
}

// Text without a foreground brush counts as having the palette's text colour, so it matches text
// that was given that colour explicitly. Differing colours give 0, which is also the number for
// black.
int TextControl::foreColor() const
{
    const int text = oleFromColor(palette().color(QPalette::Text));
    // The optional tells "no colour seen yet" from the colour value 0.
    std::optional<int> color;
    for (const QTextCharFormat &format : selectionFormats()) {
        const QBrush brush = format.foreground();
        const int value = brush.style() == Qt::NoBrush ? text : oleFromColor(brush.color());
        if (color && *color != value)
            return 0;
        color = value;
    }
    return color.value_or(text);
}

void TextControl::setForeColor(int color)
{
    QTextCharFormat modifier;
    modifier.setForeground(colorFromOle(color));
    mergeSelectionFormat(modifier);
}

// Text without a background counts as white, 0xFFFFFF. As with foreColor, differing colours give
// 0.
int TextControl::textBackColor() const
{
    constexpr int none = 0xFFFFFF;
    std::optional<int> color;
    for (const QTextCharFormat &format : selectionFormats()) {
        const QBrush brush = format.background();
        const int value = brush.style() == Qt::NoBrush ? none : oleFromColor(brush.color());
        if (color && *color != value)
            return 0;
        color = value;
    }
    return color.value_or(none);
}

void TextControl::setTextBackColor(int color)
{
    QTextCharFormat modifier;
    modifier.setBackground(colorFromOle(color));
    mergeSelectionFormat(modifier);
}

// ---- paragraphs ----

QList<QTextBlock> TextControl::selectedBlocks() const
{
    // Without a selection both ends are the caret, and its paragraph alone is returned. With
    // paragraphs starting at 0 and 10, a selection from 3 to 10 takes the first one only, and one
    // from 3 to 11 takes both.
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QList<QTextBlock> blocks;
    for (QTextBlock block = document()->findBlock(start); block.isValid(); block = block.next()) {
        // A selection that ends at the start of a paragraph does not take that paragraph in.
        if (!blocks.isEmpty()
            && (block.position() > end || (block.position() == end && end > start)))
            break;
        blocks.append(block);
        if (block.position() + block.length() > end)
            break;
    }
    return blocks;
}

// Reads the paragraph of the caret only, while the setter changes all selected ones. An alignment
// with none of the tested flags counts as left.
int TextControl::paragraphAlignment() const
{
    const Qt::Alignment alignment = textCursor().blockFormat().alignment();
    if (alignment & Qt::AlignJustify)
        return AlignJustify;
    if (alignment & Qt::AlignHCenter)
        return AlignCenter;
    if (alignment & Qt::AlignRight)
        return AlignRight;
    return AlignLeft;
}

void TextControl::setParagraphAlignment(int alignment)
{
    QTextBlockFormat modifier;
    switch (alignment) {
    case AlignRight:
        // AlignAbsolute keeps right on the right: without it Qt swaps left and right in
        // right-to-left paragraphs. The default case needs it for the same reason.
        modifier.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        break;
    case AlignCenter:
        modifier.setAlignment(Qt::AlignHCenter);
        break;
    case AlignJustify:
        modifier.setAlignment(Qt::AlignJustify);
        break;
    default:
        modifier.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        break;
    }
    QTextCursor cursor = textCursor();
    // Merging touches only the alignment, so the selected paragraphs keep their own margins, tabs
    // and lists.
    cursor.mergeBlockFormat(modifier);
}

int TextControl::paragraphFrame() const
{
    return textCursor().blockFormat().intProperty(TextProperty::ParagraphFrame);
}

void TextControl::setParagraphFrame(int frameValue)
{
    // The line below a paragraph is Qt's horizontal rule behind the block.
    const bool line = (frameValue & FrameLineBelow) && !(frameValue & FrameNone);
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks()) {
        // The whole format is rewritten, because a merge only sets properties and the rule may
        // have to be taken out here.
        QTextBlockFormat format = block.blockFormat();
        // The full value is stored even though only the line below is turned into something
        // visible, so paragraphFrame returns what was set.
        format.setProperty(TextProperty::ParagraphFrame, frameValue);
        if (line)
            format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                               QTextLength(QTextLength::PercentageLength, 100));
        else
            format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        edit.setPosition(block.position());
        edit.setBlockFormat(format);
    }
    edit.endEditBlock();
}

QString TextControl::styleName() const
{
    return textCursor().blockFormat().stringProperty(TextProperty::StyleName);
}

// Looks the style up without regard to case and merges its paragraph format into the selected
// paragraphs. An unknown name is still stored, exactly as given, but brings no formatting with it.
void TextControl::setStyleName(const QString &name)
{
    const auto style = std::find_if(m_styles.cbegin(), m_styles.cend(), [&](const TextStyle &s) {
        return s.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    QTextBlockFormat modifier = style != m_styles.cend() ? style->Paragraph : QTextBlockFormat();
    modifier.setProperty(TextProperty::StyleName, name);
    QTextCursor cursor = textCursor();
    // Edit blocks belong to the document, so the character change made below through a second
    // cursor falls into the same undo step.
    cursor.beginEditBlock();
    cursor.mergeBlockFormat(modifier);
    if (style != m_styles.cend() && !style->Characters.properties().isEmpty()) {
        // A style is a paragraph's: its characters change from the first to the last.
        const QList<QTextBlock> blocks = selectedBlocks();
        QTextCursor text(document());
        text.setPosition(blocks.first().position());
        // A block's length includes its paragraph separator, which is left out: a last paragraph
        // at 20 with length 8 is selected up to 27.
        text.setPosition(blocks.last().position() + blocks.last().length() - 1,
                         QTextCursor::KeepAnchor);
        text.mergeCharFormat(style->Characters);
    }
    cursor.endEditBlock();
}

// ---- indents and tab stops ----

namespace {

// Pixels of indent that come from the paragraph's list or indent level, not its margin.
qreal levelIndent(const QTextBlock &block, qreal indentWidth)
{
    // For a paragraph in a list the list's level is used in place of the paragraph's own. Level 2
    // with steps of 40 pixels gives 80.
    const int level = block.textList() ? block.textList()->format().indent()
                                       : block.blockFormat().indent();
    return level * indentWidth;
}

int toTwips(qreal pixels)
{
    return int(std::lround(pixels * TwipsPerPixel));
}

} // namespace

// The left indent is the whole distance, margin plus level. With a level of 40 pixels and a margin
// of 10 it reports 50 pixels in twips; setParagraphIndents takes the 40 off again, so writing back
// what was read keeps the paragraph in place.
TextControl::Indents TextControl::paragraphIndents() const
{
    const QTextBlock block = textCursor().block();
    const QTextBlockFormat format = block.blockFormat();
    return Indents{toTwips(format.leftMargin() + levelIndent(block, document()->indentWidth())),
                   toTwips(format.rightMargin()),
                   toTwips(format.textIndent())};
}

void TextControl::setParagraphIndents(const Indents &indents)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks()) {
        QTextBlockFormat format = block.blockFormat();
        const qreal level = levelIndent(block, document()->indentWidth());
        // The margin may go negative to cancel the level, but no further. With a level of 40
        // pixels, a left indent of 0 gives a margin of -40, and so does an indent of -10.
        format.setLeftMargin(std::max(-level, indents.Left / double(TwipsPerPixel) - level));
        format.setRightMargin(std::max(0.0, indents.Right / double(TwipsPerPixel)));
        // Left unbounded on purpose of the format: a negative value makes a hanging first line.
        format.setTextIndent(indents.FirstLine / double(TwipsPerPixel));
        QTextCursor at(block);
        at.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

// Takes the stops of the caret's paragraph and sorts them, since tabPosition numbers them in this
// order.
QList<TextControl::TabStop> TextControl::tabStops() const
{
    QList<TabStop> tabs;
    for (const QTextOption::Tab &tab : textCursor().blockFormat().tabPositions())
        tabs.append({toTwips(tab.position), tab.type});
    std::sort(tabs.begin(), tabs.end(), [](const TabStop &a, const TabStop &b) {
        return a.Position < b.Position;
    });
    return tabs;
}

void TextControl::setTabStops(const QList<TabStop> &tabs)
{
    QList<QTextOption::Tab> positions;
    // The list is cut to MaxTabs before negative positions are dropped, so those use up places
    // too.
    for (const TabStop &tab : tabs.mid(0, MaxTabs)) {
        // A delimiter tab aligns at a comma; the other types need no delimiter character.
        if (tab.Position >= 0)
            positions.append(QTextOption::Tab(tab.Position / double(TwipsPerPixel), tab.Type,
                                              tab.Type == QTextOption::DelimiterTab ? u','
                                                                                   : QChar()));
    }
    std::sort(positions.begin(), positions.end(), [](const QTextOption::Tab &a,
                                                     const QTextOption::Tab &b) {
        return a.position < b.position;
    });
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks()) {
        QTextBlockFormat format = block.blockFormat();
        format.setTabPositions(positions);
        QTextCursor(block).setBlockFormat(format);
    }
    cursor.endEditBlock();
}

// Counts tab stops from 1. An index outside the list gives 0.
int TextControl::tabPosition(int index) const
{
    const QList<TabStop> tabs = tabStops();
    return index >= 1 && index <= tabs.size() ? tabs.at(index - 1).Position : 0;
}

// ---- lists ----

int TextControl::listType() const
{
    return listTypeOf(textCursor().block().textList());
}

// Any value other than the two list types takes the paragraphs out of their lists.
void TextControl::setListType(int type)
{
    if (type == BulletList || type == NumberedList)
        applyList(type);
    else
        removeList();
}

// Starts from plain defaults, a disc or decimals with a full stop, and lays the remembered
// attributes over them.
QTextListFormat TextControl::listFormatFromAttributes(int type) const
{
    const QHash<int, QVariant> &attributes = type == NumberedList ? m_numberingAttributes
                                                                  : m_bulletAttributes;
    QTextListFormat format;
    format.setStyle(type == NumberedList ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    format.setIndent(1);
    if (type == NumberedList)
        format.setNumberSuffix(u"."_s);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        // The switches belong to single paragraphs; applyList writes them into the block formats
        // instead.
        if (isSwitch(type, it.key()))
            continue;
        // The raw value is stored beside its visible effect so that it can be read back unchanged.
        // Number style 6, for example, is kept as 6 and also sets upper-case Roman numerals.
        format.setProperty(TextProperty::ListAttributeBase + it.key(), it.value());
        applyVisibleAttribute(format, type, it.key(), it.value(), document()->indentWidth());
    }
    return format;
}

// Puts the selected paragraphs into one list where possible. The target is either the numbering
// just above, the first selected paragraph's existing list of this type, or a new list made from
// the remembered attributes.
void TextControl::applyList(int type)
{
    const QList<QTextBlock> blocks = selectedBlocks();
    if (blocks.isEmpty())
        return;
    // Held by reference, because the removals at the end have to reach the member itself.
    QHash<int, QVariant> &attributes = type == NumberedList ? m_numberingAttributes
                                                            : m_bulletAttributes;
    const QTextListFormat format = listFormatFromAttributes(type);
    QTextCursor edit(document());
    edit.beginEditBlock();

    // A numbering that continues joins the numbered list just above, when it numbers alike.
    QTextList *target = nullptr;
    // Restart outweighs continue: joining the list above needs continue set and restart unset or
    // 0.
    if (type == NumberedList && attributes.value(ContinueSwitch).toInt() != 0
        && attributes.value(RestartSwitch).toInt() == 0) {
        // The document's first paragraph has nothing above it, so this is null and listTypeOf
        // answers NoList.
        QTextList *above = blocks.first().previous().textList();
        if (listTypeOf(above) == NumberedList && above->format().style() == format.style())
            target = above;
    }
    for (const QTextBlock &block : blocks) {
        QTextList *current = block.textList();
        if (listTypeOf(current) == type) {
            // If no target is known yet, this paragraph's list becomes it, and plain paragraphs
            // that follow join it instead of starting a new one.
            target = target ? target : current;
            continue; // already listed this way: it keeps its list
        }
        // A list found here is of the other type, so the paragraph leaves it before it joins the
        // target.
        if (current)
            current->remove(block);
        if (target) {
            target->add(block);
        } else {
            QTextCursor at(block);
            target = at.createList(format);
        }
    }
    if (type == NumberedList) {
        QTextBlockFormat switches;
        for (int index : {ContinueSwitch, RestartSwitch}) {
            // Only switches that were set are written. If neither was, the merge below changes
            // nothing.
            if (attributes.contains(index))
                switches.setProperty(TextProperty::ListAttributeBase + index,
                                     attributes.value(index));
        }
        for (const QTextBlock &block : blocks) {
            QTextCursor at(block);
            at.mergeBlockFormat(switches);
        }
        // The switches say how this numbering starts; the next one states its own.
        attributes.remove(ContinueSwitch);
        attributes.remove(RestartSwitch);
    }
    edit.endEditBlock();
}

void TextControl::removeList()
{
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (const QTextBlock &block : selectedBlocks()) {
        if (QTextList *list = block.textList())
            list->remove(block);
        // Read after the removal: a format taken earlier would still name the list, and setting it
        // would put the paragraph back in.
        QTextBlockFormat plain = block.blockFormat();
        // Removing a block from a list makes Qt carry the list's indent over to the paragraph, so
        // it is reset here.
        plain.setIndent(0);
        for (int index : {ContinueSwitch, RestartSwitch})
            plain.clearProperty(TextProperty::ListAttributeBase + index);
        QTextCursor at(block);
        at.setBlockFormat(plain);
    }
    edit.endEditBlock();
}

// Inside a numbering the stored value wins, read from the paragraph for a switch and from the list
// for the rest. Otherwise the value remembered for the next numbering is returned, or 0 if there
// is none.
QVariant TextControl::listAttribute(int index) const
{
    const QTextBlock block = textCursor().block();
    if (listTypeOf(block.textList()) == NumberedList) {
        const QVariant stored = isSwitch(NumberedList, index)
                                        ? block.blockFormat().property(
                                                TextProperty::ListAttributeBase + index)
                                        : block.textList()->format().property(
                                                TextProperty::ListAttributeBase + index);
        if (stored.isValid())
            return stored;
    }
    return m_numberingAttributes.value(index, 0);
}

// Remembers the value for later numberings and, when the caret is in a numbering, applies it there
// at once.
void TextControl::setListAttribute(int index, const QVariant &value)
{
    // The index is added to ListAttributeBase to form a property number, so it must stay within
    // the range set aside for list attributes.
    if (index < 0 || index >= TextProperty::ListAttributeCount)
        return;
    m_numberingAttributes.insert(index, value);
    if (listType() != NumberedList)
        return; // shapes the next numbering
    QTextCursor edit(document());
    edit.beginEditBlock();
    if (isSwitch(NumberedList, index)) {
        QTextBlockFormat modifier;
        modifier.setProperty(TextProperty::ListAttributeBase + index, value);
        // Switches are kept per paragraph, so they go to the selected paragraphs and leave the
        // rest of the list alone.
        textCursor().mergeBlockFormat(modifier);
    } else {
        // Paragraphs of one list share its format. The set makes sure that each list is changed
        // once, however many of its paragraphs are selected.
        QSet<QTextList *> done;
        for (const QTextBlock &block : selectedBlocks()) {
            QTextList *list = block.textList();
            if (listTypeOf(list) != NumberedList || done.contains(list))
                continue;
            done.insert(list);
            QTextListFormat format = list->format();
            format.setProperty(TextProperty::ListAttributeBase + index, value);
            applyVisibleAttribute(format, NumberedList, index, value, document()->indentWidth());
            list->setFormat(format);
        }
    }
    edit.endEditBlock();
}

// Bullet lists have no switches, so every attribute is read from the list's format, with the
// remembered value or 0 to fall back on.
QVariant TextControl::bulletAttribute(int index) const
{
    const QTextList *list = textCursor().block().textList();
    if (listTypeOf(list) == BulletList) {
        const QVariant stored = list->format().property(TextProperty::ListAttributeBase + index);
        if (stored.isValid())
            return stored;
    }
    return m_bulletAttributes.value(index, 0);
}

// Remembers the value for later bullet lists. Unlike setListAttribute it changes only the list at
// the caret, even if the selection reaches into others.
void TextControl::setBulletAttribute(int index, const QVariant &value)
{
    if (index < 0 || index >= TextProperty::ListAttributeCount)
        return;
    m_bulletAttributes.insert(index, value);
    QTextList *list = textCursor().block().textList();
    if (listTypeOf(list) != BulletList)
        return;
    QTextListFormat format = list->format();
    format.setProperty(TextProperty::ListAttributeBase + index, value);
    applyVisibleAttribute(format, BulletList, index, value, document()->indentWidth());
    // The format belongs to the list, so paragraphs of it outside the selection change as well.
    list->setFormat(format);
}

} // namespace qx::platform
