// The capture module as the program creates its classes by ProgID ("Glimpser.clsScrCapt").
#include "clsScrCapt.h"

#include <platform/com/ComObjects.h>

#include <QObject>
#include <QtPlugin>

using namespace Qt::Literals::StringLiterals;

namespace qx::capture {

class GlimpserModule final
    : public QObject
    , public platform::com::ComModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Quillbox.ComModule/1")
    Q_INTERFACES(qx::platform::com::ComModule)

public:
    QObject *CreateInstance(const QString &className) override
    {
        if (className.compare(u"clsScrCapt"_s, Qt::CaseInsensitive) == 0)
            return new clsScrCapt;
        return nullptr;
    }
};

} // namespace qx::capture

#include "GlimpserModule.moc"
