// One tool of a command host: a command found by its key, shown by any number of bar and
// pop-up entries, with its own state that holds wherever it is shown.
#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qx::platform {

class CommandEntry;

enum class ToolKind {
    Button,         // runs its key; may keep a check state
    Popup,          // opens its item list
    SplitButton,    // button part runs its key, the arrow opens its item list
    DropDownWindow, // runs its key; the arrow shows a form in a pop-up window
    Combo,          // editable box with a favourites list above its items
    Label,          // shows a text, runs nothing
    WindowList,     // expands to the host's list of open documents
    StatusPane,     // a pane of a status bar
};

// How a toolbar shows a button: as the bar chooses (its picture), its caption, its picture, or
// its picture with the caption beside it (the wide form).
enum class ToolStyle { Automatic = 0, Caption = 1, Icon = 2, IconAndCaption = 3 };

class CommandTool final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandTool)

public:
    CommandTool(const QString &key, ToolKind kind, QObject *parent = nullptr);
    ~CommandTool() override;

    const QString &key() const { return m_key; }
    ToolKind kind() const { return m_kind; }
    // True for the kinds that own an item list.
    bool hasItems() const;
    // True for the kinds whose click reaches the command router.
    bool runsCommand() const;

    QString Caption() const { return m_caption; }
    // The command as a message names it: the caption without its accelerator marks and dots,
    // or the key when it has no caption.
    QString commandName() const;
    void setCaption(const QString &caption);
    QString Description() const { return m_description; }
    void setDescription(const QString &description);
    QString ToolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    QString Category() const { return m_category; }
    void setCategory(const QString &category);
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag);
    QVariant Parameter() const { return m_parameter; }
    void setParameter(const QVariant &parameter);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Check state: 1 checked, 0 not.
    int Checked() const { return m_checked; }
    void setChecked(int state);
    bool isCheckable() const { return m_checkable; }
    void setCheckable(bool checkable);
    ToolStyle Style() const { return m_style; }
    void setStyle(ToolStyle style);

    // The picture: a name of the picture registry and the icon found for it.
    QString PictureName() const { return m_pictureName; }
    QIcon Picture() const { return m_picture; }
    void setPicture(const QString &name, const QIcon &icon);

    QList<QKeySequence> Shortcuts() const { return m_shortcuts; }
    void setShortcuts(const QList<QKeySequence> &shortcuts);

    // The label that a box shows before it.
    QString Label() const { return m_label; }
    void setLabel(const QString &label);

    // The text of a combo box or a status pane.
    QString Text() const { return m_text; }
    void setText(const QString &text);
    // Combo boxes: the item list and the favourites list shown above it.
    QStringList ComboItems() const { return m_comboItems; }
    void setComboItems(const QStringList &items);
    QStringList Favourites() const { return m_favourites; }
    void setFavourites(const QStringList &favourites);
    // The user may add the box's text to the favourites and remove it (its context menu).
    bool FavouritesEditable() const { return m_favouritesEditable; }
    void setFavouritesEditable(bool editable);
    // A combo box takes typed text unless it is a list to choose from; then its text selects
    // the item with that text.
    bool ComboEditable() const { return m_comboEditable; }
    void setComboEditable(bool editable);
    // Per item of ComboItems, in the same order: the key text it stands for and its picture
    // (either list may be shorter: the items beyond it have none).
    QStringList ComboItemKeys() const { return m_comboItemKeys; }
    void setComboItemKeys(const QStringList &keys);
    QList<QIcon> ComboItemPictures() const { return m_comboItemPictures; }
    void setComboItemPictures(const QList<QIcon> &pictures);
    // The position in ComboItems of the item chosen last (by the user or set here), -1 for
    // none. Items of the same text stay apart by it; a box that is a list shows this item.
    int ComboIndex() const { return m_comboIndex; }
    void setComboIndex(int index);
    // The key text of the item at ComboIndex; empty when there is none.
    QString ComboKey() const;

    // Item list of pop-ups, split buttons and drop-down tools, in order. Items are entries
    // with their own caption and visibility over this tool's items.
    const QList<CommandEntry *> &items() const { return m_items; }
    CommandEntry *addItem(CommandTool *tool, bool beginGroup = false);
    // Appends an item for each tool and tells of the change once: a menu shown from the list is
    // built once, not once per item.
    void addItems(const QList<CommandTool *> &tools);
    // Inserts before the item at a position counted from 1; a position beyond the last item
    // appends.
    CommandEntry *insertItem(int position, CommandTool *tool, bool beginGroup = false);
    CommandEntry *item(const QString &key) const;
    void removeItem(CommandEntry *item);
    void clearItems();

    // The form a drop-down tool shows under its arrow; not owned.
    QWidget *popupWindow() const;
    void setPopupWindow(QWidget *window);

Q_SIGNALS:
    void changed();
    void itemsChanged();

private:
    void setAndNotify(auto &member, const auto &value);

    QString m_key;
    ToolKind m_kind;
    QString m_caption;
    QString m_description;
    QString m_toolTip;
    QString m_category;
    QVariant m_tag;
    QVariant m_parameter;
    bool m_enabled = true;
    bool m_visible = true;
    int m_checked = 0;
    bool m_checkable = false;
    ToolStyle m_style = ToolStyle::Automatic;
    QString m_pictureName;
    QIcon m_picture;
    QList<QKeySequence> m_shortcuts;
    QString m_text;
    QString m_label;
    QStringList m_comboItems;
    QStringList m_favourites;
    bool m_favouritesEditable = false;
    bool m_comboEditable = true;
    QStringList m_comboItemKeys;
    QList<QIcon> m_comboItemPictures;
    int m_comboIndex = -1;
    QList<CommandEntry *> m_items;
    QPointer<QWidget> m_popupWindow;
};

// The caption without its mnemonic marks: each "&" that no other "&" follows goes.
QString WithoutMnemonicMarks(QString caption);
// The tip a bar shows for the tool with a caption: its written tooltip, where "&&" stands for
// one "&", or else the caption without its marks; as plain text.
QString ShownToolTip(const CommandTool &tool, const QString &caption);

} // namespace qx::platform
