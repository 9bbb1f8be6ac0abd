/*
 * Reads and writes settings and registry values through the one object behind Settings, with two
 * ways of treating a raised error. The plain accessors run inside accessOrEnd, which shows a
 * critical box and ends the program. The number and form functions clear the error and carry on,
 * the readers with a default or 0. ConfigureProgramSettings gives a settings object its
 * application name, root and default path.
 */
#include "GlobalSettings.h"
#include "Global.h"
#include "GlobalSettings_p.h"
#include "MainWindowHook.h"
#include "ProgramEnd.h"

#include <controls/cRegSettings.h>
#include <platform/runtime/Assert.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/VBConvert.h>

#include <QMessageBox>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

// Shows a failed plain access as a broken installation and ends the program. While the program
// is already ending (its close path may touch the settings again) nothing more is shown.
void settingsAccessFailed(const QString &text, const QString &title)
{
    platform::Err().Clear();
    if (ProgramEnding())
        return;
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, MainWindow());
    platform::ModalWait::Exec(box, u"msgbox"_s);
    EndProgram();
}

// Runs one plain access; a raised error ends the program and the access gives fallback.
template<typename T, typename Access>
T accessOrEnd(const QString &text, const QString &title, T fallback, Access access)
{
    // fallback also fixes the return type T, so it must have the type the caller returns. It is
    // still handed back after the failure was shown, so callers have to cope with it while the
    // program is ending.
    try {
        return access();
    } catch (const std::exception &) {
        settingsAccessFailed(text, title);
        return fallback;
    }
}

const QString kReadFailed = u"Read Error for Options"_s;
const QString kAccessFailed = u"Access error for settings"_s;

} // namespace

cRegSettings &settingsObject()
{
    // An unset object is raised as an error, so the accessors never work on a null pointer.
    if (!Settings)
        throw Error(91, u"Object variable or With block variable not set"_s, u"Global"_s);
    return *Settings;
}

QString formShortName(const QWidget &form)
{
    const QString name = form.objectName();
    QX_ASSERT(name.size() > 3, return name); // every form carries its kind prefix
    // Drops the three-letter prefix: "frmMemo" gives "Memo", the path under which the form's
    // settings are kept. Renaming a form's object therefore loses its stored values.
    return name.mid(3);
}

// Both a raised error and a stored text that is no number give the default. With "abc" stored and
// a default of 5 this returns 5, where ReadFormSetting returns 0.
int readNumberSetting(const QString &path, const QString &key, int defaultValue)
{
    try {
        return platform::vb::CLng(settingsObject().GetSetting(path, key, defaultValue))
                .value_or(defaultValue);
    } catch (const std::exception &) {
        platform::Err().Clear();
        return defaultValue;
    }
}

QVariant ReadSetting(const QString &key, const QVariant &defaultValue)
{
    return accessOrEnd(kReadFailed, u"Read Error 2"_s, defaultValue, [&] {
        return settingsObject().GetSetting({}, key, defaultValue);
    });
}

bool WriteSetting(const QString &key, const QString &value, bool isNumber)
{
    return accessOrEnd(kAccessFailed, u"Access Error 4"_s, false, [&] {
        return settingsObject().SetSetting({}, key, value, isNumber);
    });
}

QVariant ReadRegValue(int root,
                      const QString &path,
                      const QString &name,
                      const QVariant &defaultValue)
{
    return accessOrEnd(kReadFailed, u"Read Error 3"_s, defaultValue, [&] {
        // Root keys such as HKEY_LOCAL_MACHINE have the top bit set and are negative as int; the
        // cast restores the unsigned value.
        return settingsObject().GetKeyValue(HKeyRoot(quint32(root)), path, name, defaultValue);
    });
}

bool WriteRegValue(
        int root, const QString &path, const QString &name, const QString &value, bool isNumber)
{
    return accessOrEnd(kAccessFailed, u"Error access 5"_s, false, [&] {
        return settingsObject().SetKeyValue(quint32(root), path, name, value, isNumber);
    });
}

void DeleteRegValue(int root, const QString &path, const QString &name)
{
    accessOrEnd(kAccessFailed, u"Access Error 1"_s, 0, [&] {
        settingsObject().DeleteKey(HKeyRoot(quint32(root)), path, name);
        // accessOrEnd needs a value to return, so the deletion supplies a 0 that nobody reads.
        return 0;
    });
}

// A stored text that is no number reads as 0, not as the default.
int ReadFormSetting(const QWidget &form, const QString &key, int defaultValue)
{
    try {
        const QVariant stored = settingsObject().GetSetting(formShortName(form), key, defaultValue);
        return platform::vb::CLng(stored).value_or(0);
    } catch (const std::exception &) {
        platform::Err().Clear();
        // A raised error gives 0 as well; defaultValue serves only as the argument to GetSetting.
        return 0;
    }
}

void WriteFormSetting(const QWidget &form, const QString &key, int value)
{
    try {
        settingsObject().SetSetting(formShortName(form), key, value, /*IsNumberValue*/ true);
    } catch (const std::exception &) {
        // A failed write is dropped, and the caller is not told.
        platform::Err().Clear();
    }
}

QString ProductKeyStem()
{
    return u"SOFTWARE\\Tarnwell\\Quillbox"_s;
}

QString ProductKey()
{
    // ConfigureProgramSettings makes this key the default path, so another digit here would make
    // the program look for its settings elsewhere.
    return ProductKeyStem() + u'4';
}

QString AdminModuleKeyStem()
{
    return u"SOFTWARE\\Tarnwell\\QuillboxADM"_s;
}

void ConfigureProgramSettings(cRegSettings &settings)
{
    settings.setAppName(u"Quillbox4"_s);
    settings.setRootHKey(HKY_CURRENT_USER);
    settings.setDefaultPath(ProductKey());
}

} // namespace qx::Global
