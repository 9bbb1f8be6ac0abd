#include "GlobalStyling.h"

#include "FileHandling.h"
#include "Global.h"
#include "GlobalSettings.h"
#include "MainWindowHook.h"

#include <platform/docking/PaneHost.h>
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

// The standard look by the design style and whether visual styles are active.
void applyReportLook(platform::ReportList &list)
{
    const int style = DesignStyle;
    if (QWidget *main = Global::MainWindow()) {
        if (const auto *picture = main->findChild<QWidget *>(u"picTmp"_s))
            list.setFont(picture->font());
    }
    platform::ReportList::Look &look = list.look();
    look.options = {false, true, false};
    look.optionValue = 0;
    if (style == 6) {
        look.colours[2] = 0x00A6E8FF;
        look.colours[3] = 0;
    } else if (style == 7) {
        look.colours[2] = 0x00AB846C;
    }
    if (style >= 3 && style <= 7) {
        look.value = 4;
    } else if (Global::ThemesActive) {
        look.value = style == 2 ? 3 : 2;
    } else {
        look.value = 0;
        look.colours[0] = 0x00EEEEEE;
    }
    if (style >= 4 && style <= 7)
        look.colours[1] = Scheme[15];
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
        // A list whose layout never came through here would save over the user's layout.
        if (list.layoutMarker() == 0 || fileName.isEmpty() || Global::SettingPath.isEmpty())
            return;
        QDir().mkpath(Global::SettingPath + u"System/Upd"_s);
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
        // Bounded, and only a regular file: the settings folder is the user's to change.
        if (const QString layout = FileHandling::ReadTextFile(layoutPath(fileName));
            !layout.isEmpty())
            list.loadLayout(layout);
    }
    list.setGroupBoxText(u"In order for a column to group, drag the column header here."_s);
    list.setEmptyText(emptyText);
    if (platform::ReportFieldChooser *chooser = list.fieldChooser())
        chooser->setEmptyText(FieldChooserEmptyText());
    applyReportLook(list);
    list.setLayoutMarker(-1);
}

void SavePanePlacement(const platform::PaneHost &host,
                       const platform::Pane &pane,
                       const QString &key)
{
    const QString placement = host.placement(pane);
    if (!placement.isEmpty())
        Global::WriteSetting(key, placement);
}

void PaintSidePanelBackground(QWidget &panel)
{
    panel.setAutoFillBackground(true);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::Window, QColor(239, 237, 225));
    panel.setPalette(colours);
}

} // namespace qx::GlobalStyling
