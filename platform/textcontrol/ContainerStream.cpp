/*
 * Turns the texts and formats of a container into bytes and back, and raises the errors of both
 * directions. A stream must go through prepare before its first value, since version and byte
 * order decide how later values are laid out. A text has to be read with the same utf16 flag it
 * was written with, because its bytes do not say which encoding they hold. What is read is checked
 * on the spot, and the first damaged value ends the load by an exception.
 */
#include "ContainerStream.h"

#include "DocumentLimits.h"
#include "TextControlError.h"
#include "TextProperties.h"

#include <platform/runtime/ComError.h>

#include <QTextFormat>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::Container {

bool storesUtf16(int formatTag)
{
    return formatTag == 8;
}

// The detail completes the message, so it is a clause without a full stop: "a tab stop is damaged"
// gives "The document cannot be read: a tab stop is damaged."
[[noreturn]] void raiseInvalid(const QString &detail)
{
    throw ComError(TextControlError::InvalidDocument,
                   u"The document cannot be read: %1."_s.arg(detail),
                   u"TextControl"_s);
}

[[noreturn]] void raiseTooLarge(const QString &detail)
{
    throw ComError(TextControlError::DocumentTooLarge,
                   u"The document cannot be stored: %1."_s.arg(detail),
                   u"TextControl"_s);
}

// Replaces the list property by one string with the position and type number of each stop: a left
// stop at 120.5 and a right one at 300 become "120.5 0;300 1".
void storeTabs(QTextFormat &format)
{
    if (!format.isBlockFormat() || !format.hasProperty(QTextFormat::TabPositions))
        return;
    QStringList stops;
    for (const QTextOption::Tab &tab : format.toBlockFormat().tabPositions()) {
        // restoreTabs refuses a longer list, so stops beyond the limit are dropped here.
        if (stops.size() == DocumentLimits::MaxListedValues)
            break;
        const double position = std::clamp(tab.position, 0.0, DocumentLimits::MaxLength);
        stops << QString::number(position, 'g', 10) + u' ' + QString::number(int(tab.type));
    }
    format.clearProperty(QTextFormat::TabPositions);
    if (!stops.isEmpty())
        format.setProperty(TextProperty::TabStops, stops.join(u';'));
}

void restoreTabs(QTextFormat &format)
{
    if (!format.isBlockFormat() || !format.hasProperty(TextProperty::TabStops))
        return;
    const QStringList stops = format.stringProperty(TextProperty::TabStops).split(u';');
    format.clearProperty(TextProperty::TabStops);
    if (stops.size() > DocumentLimits::MaxListedValues)
        raiseInvalid(u"a paragraph holds too many tab stops"_s);
    QList<QTextOption::Tab> tabs;
    for (const QString &stop : stops) {
        const QStringList parts = stop.split(u' ');
        bool positionOk = false;
        bool typeOk = false;
        const double position = parts.value(0).toDouble(&positionOk);
        const int type = parts.value(1).toInt(&typeOk);
        // The negated comparison also refuses NaN, which a plain position < 0 would let through.
        if (parts.size() != 2 || !positionOk || !typeOk || type < QTextOption::LeftTab
            || type > QTextOption::DelimiterTab || !(position >= 0)
            || position > DocumentLimits::MaxLength)
            raiseInvalid(u"a tab stop is damaged"_s);
        tabs.append(QTextOption::Tab(position, QTextOption::TabType(type)));
    }
    QTextBlockFormat block = format.toBlockFormat();
    block.setTabPositions(tabs);
    format = block;
}

bool isEmbeddedObject(const QTextFormat &format)
{
    return format.objectType() == TextProperty::EmbeddedObjectType;
}

QDataStream &prepare(QDataStream &stream)
{
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

void writeText(QDataStream &out, const QString &text, bool utf16)
{
    if (utf16)
        out << text;
    else
        out << text.toUtf8();
}

QString readText(QDataStream &in, bool utf16)
{
    QString text;
    if (utf16) {
        in >> text;
    } else {
        QByteArray utf8;
        in >> utf8;
        text = QString::fromUtf8(utf8);
    }
    if (in.status() != QDataStream::Ok)
        raiseInvalid(u"it ends early or is damaged"_s);
    return text;
}

QTextFormat readStoredFormat(QDataStream &in)
{
    QTextFormat format = readScanned<QTextFormat>(in, &StoredValueScanner::format);
    format.clearProperty(QTextFormat::ObjectIndex);
    if (const QString outside = DocumentLimits::Check(format); !outside.isEmpty())
        raiseInvalid(outside);
    return format;
}

} // namespace qx::platform::Container
