#include "ComObjects.h"

#include <platform/runtime/ComError.h>

#include <QPluginLoader>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::com {

namespace {

struct ModuleOfLibrary
{
    QStringView library; // the part of the ProgID before the dot
    QStringView module;  // the shared module's target name
};

constexpr ModuleOfLibrary Modules[] = {
        {u"Glimpser", u"glimpser"},
        {u"DragDrop", u"carrywell"},
};

} // namespace

QString ModuleFileOf(const QString &progId)
{
    const QStringView library = QStringView(progId).left(progId.indexOf(u'.'));
    for (const ModuleOfLibrary &entry : Modules)
        if (library.compare(entry.library, Qt::CaseInsensitive) == 0)
            return u"lib"_s + entry.module.toString() + u".so"_s;
    return {};
}

void RaiseCannotCreate(const QString &progId)
{
    throw ComError(ErrCannotCreate, u"ActiveX component can't create object"_s, progId);
}

std::unique_ptr<QObject> CreateObject(const QString &progId, const QString &programFolder)
{
    const int dot = progId.indexOf(u'.');
    const QString file = ModuleFileOf(progId);
    if (dot < 1 || file.isEmpty())
        RaiseCannotCreate(progId);
    // The loader keeps a module loaded once its first instance is made; later loads reuse it.
    QPluginLoader loader(programFolder + u'/' + file);
    auto *module = qobject_cast<ComModule *>(loader.instance());
    if (!module)
        RaiseCannotCreate(progId);
    std::unique_ptr<QObject> object(module->CreateInstance(progId.mid(dot + 1)));
    if (!object)
        RaiseCannotCreate(progId);
    return object;
}

} // namespace qx::platform::com
