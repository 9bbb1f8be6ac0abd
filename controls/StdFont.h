// A font property's value as a shared object: the controls that use one keep the object, and
// hear when one of its attributes changes.
#pragma once

#include <QFont>
#include <QObject>

namespace qx {

class StdFont final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StdFont)

public:
    explicit StdFont(const QFont &font = {}, QObject *parent = nullptr)
        : QObject(parent)
        , m_font(font)
    {}

    const QFont &font() const { return m_font; }
    // Replaces the attributes and tells the users, with the changed attribute's name.
    void setFont(const QFont &font, const QString &PropertyName = QStringLiteral("Font"))
    {
        m_font = font;
        Q_EMIT FontChanged(PropertyName);
    }
    void setName(const QString &name)
    {
        QFont f = m_font;
        f.setFamily(name);
        setFont(f, QStringLiteral("Name"));
    }
    void setSize(double points)
    {
        QFont f = m_font;
        f.setPointSizeF(points);
        setFont(f, QStringLiteral("Size"));
    }
    void setItalic(bool italic)
    {
        QFont f = m_font;
        f.setItalic(italic);
        setFont(f, QStringLiteral("Italic"));
    }

Q_SIGNALS:
    void FontChanged(const QString &PropertyName);

private:
    QFont m_font;
};

} // namespace qx
