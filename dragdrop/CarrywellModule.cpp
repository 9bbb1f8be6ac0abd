// The drag-and-drop module as the program creates its classes by ProgID
// ("DragDrop.OLEDropTarget"); its data objects are made only by the drop target.
#include "OLEDropTarget.h"

#include <platform/com/ComObjects.h>

#include <QObject>
#include <QtPlugin>

using namespace Qt::Literals::StringLiterals;

namespace qx::dragdrop {

class CarrywellModule final
    : public QObject
    , public platform::com::ComModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Quillbox.ComModule/1")
    Q_INTERFACES(qx::platform::com::ComModule)

public:
    QObject *CreateInstance(const QString &className) override
    {
        if (className.compare(u"OLEDropTarget"_s, Qt::CaseInsensitive) == 0)
            return new OLEDropTarget;
        return nullptr;
    }
};

} // namespace qx::dragdrop

#include "CarrywellModule.moc"
