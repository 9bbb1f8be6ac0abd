// The container's bytes below the level of a document: the numbers it stores, how texts and
// formats are written and read, and the errors for bytes the reader refuses and for a document
// the writer cannot store. Shared by the writer and the reader of sections and of the body.
#pragma once

#include "StoredValueScanner.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>

QT_BEGIN_NAMESPACE
class QTextFormat;
QT_END_NAMESPACE

namespace qx::platform::Container {

constexpr char Magic[4] = {'Q', 'X', 'T', 'D'};
constexpr int HeaderSize = 8;
constexpr auto StreamVersion = QDataStream::Qt_6_4;

// keep-in-sync: container-children. Stored numbers; append only.
enum ChildKind : quint8 { EndOfContent = 0, BlockChild = 1, TableChild = 2, FrameChild = 3 };
constexpr qint32 EndOfList = -1;

constexpr int MaxStyleName = 255;

bool storesUtf16(int formatTag);

[[noreturn]] void raiseInvalid(const QString &detail);
[[noreturn]] void raiseTooLarge(const QString &detail);

// Tab stops are kept in a text property of their own while stored.
void storeTabs(QTextFormat &format);
void restoreTabs(QTextFormat &format);

bool isEmbeddedObject(const QTextFormat &format);

QDataStream &prepare(QDataStream &stream);

void writeText(QDataStream &out, const QString &text, bool utf16);
QString readText(QDataStream &in, bool utf16);

// Lets Qt's reader at bytes the scanner accepted; it must then take exactly those bytes.
template<typename T>
T readScanned(QDataStream &in, bool (StoredValueScanner::*shape)())
{
    QIODevice *device = in.device();
    const qint64 start = device->pos();
    if (!(StoredValueScanner(in).*shape)())
        raiseInvalid(QStringLiteral("a format is damaged"));
    const qint64 end = device->pos();
    device->seek(start);
    T value;
    in >> value;
    if (in.status() != QDataStream::Ok || device->pos() != end)
        raiseInvalid(QStringLiteral("a format is damaged"));
    return value;
}

// Object indexes are the document's own business: one read from bytes could tie text to a
// table or frame it does not belong to.
QTextFormat readStoredFormat(QDataStream &in);

} // namespace qx::platform::Container
