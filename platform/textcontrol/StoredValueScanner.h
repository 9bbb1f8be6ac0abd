// Checks the shape of one stored format or font before Qt's own stream reader is let at it.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QDataStream;
QT_END_NAMESPACE

namespace qx::platform {

// Walks the bytes at the stream's position as Qt 6.4's stream lays out a QTextFormat or a
// QFont and says whether they hold only what a text document keeps: values of the stored
// kinds, no count larger than the bytes left could satisfy, no brush with a gradient or a
// picture, every floating-point number finite. It builds nothing. Qt's reader reserves memory
// for a list by the count it finds and decodes pictures inside brushes, so a damaged count
// would make it ask for gigabytes; run on bytes this scanner accepted, it cannot.
class StoredValueScanner final
{
public:
    explicit StoredValueScanner(QDataStream &in)
        : m_in(in)
    {}

    bool format();
    bool font();

private:
    bool variant(bool inList);
    bool string();
    bool strings();
    bool color();
    bool brush();
    bool pen();
    bool length();
    bool doubles(int count);
    bool skip(int bytes);
    // A count of entries of at least minBytes each, no more than max.
    bool count(quint32 max, int minBytes, quint32 &n);
    template<typename T>
    bool read(T &value);

    QDataStream &m_in;
};

} // namespace qx::platform
