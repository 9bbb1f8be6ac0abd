#include "GlobalStyling.h"

#include "Global.h"

#include <platform/reportlist/ReportFieldChooser.h>
#include <platform/reportlist/ReportList.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QSaveFile>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::GlobalStyling {

namespace {

QString layoutPath(const QString &fileName)
{
    return Global::SettingPath + u"System/"_s + fileName;
}

} // namespace

QString FieldChooserEmptyText()
{
    return u"(No Fields are available)"_s;
}

void LoadSaveReportLayout(platform::ReportList &list,
                          const QString &fileName,
                          bool load,
                          const QString &emptyText)
{
    if (!load) {
        if (fileName.isEmpty() || Global::SettingPath.isEmpty())
            return;
        QDir().mkpath(Global::SettingPath + u"System"_s);
        // Written whole or not at all: a half-written layout would be thrown away at the next
        // start anyway, together with the user's arrangement.
        QSaveFile file(layoutPath(fileName));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(list.saveLayout().toUtf8());
            file.commit();
        }
        return;
    }
    if (!fileName.isEmpty() && !Global::SettingPath.isEmpty()) {
        QFile file(layoutPath(fileName));
        if (file.open(QIODevice::ReadOnly))
            list.loadLayout(QString::fromUtf8(file.readAll()));
    }
    list.setGroupBoxText(u"In order for a column to group, drag the column header here."_s);
    list.setEmptyText(emptyText);
    if (platform::ReportFieldChooser *chooser = list.fieldChooser())
        chooser->setEmptyText(FieldChooserEmptyText());
}

void PaintSidePanelBackground(QWidget &panel)
{
    panel.setAutoFillBackground(true);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::Window, QColor(239, 237, 225));
    panel.setPalette(colours);
}

} // namespace qx::GlobalStyling
