// The context menu of a bar's box whose favourites the user keeps: the edit field's own
// entries, then adding the box's text to the favourites or removing it from them.
#pragma once

#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QComboBox;
QT_END_NAMESPACE

namespace qx::platform {

class CommandEntry;

class FavouritesMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(FavouritesMenu)

public:
    // Watches the box and its edit field; call watch() again after the box changes its
    // editability, which gives it a new edit field.
    FavouritesMenu(QComboBox *combo, CommandEntry *entry);
    void watch();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_combo;
    QPointer<CommandEntry> m_entry;
};

} // namespace qx::platform
