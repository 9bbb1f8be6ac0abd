// How the main window reads and writes its settings: the program's settings accessors,
// or a store a test hands in.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace qx {

struct MainWindowSettings
{
    std::function<QVariant(const QString &key, const QVariant &defaultValue)> read;
    std::function<bool(const QString &key, const QString &value, bool isNumber)> write;

    // Global::ReadSetting and Global::WriteSetting.
    static MainWindowSettings program();

    // The maker's support address (setting "SupportMail"), where feedback and error reports go.
    QString supportMailAddress() const;
};

} // namespace qx
