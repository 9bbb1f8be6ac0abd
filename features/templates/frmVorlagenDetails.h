// The template details dialog: a preview of one template, and its title and group, which
// "Save" changes by renaming or moving the file. Deleting and a new memo it leaves to the
// templates panel, through WhatToDo.
#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class TextControl;
class TWXPane;
namespace grid {
class SpreadGrid;
}
} // namespace qx::platform

namespace qx {

class frmVorlagenDetails final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmVorlagenDetails)

public:
    enum Outcome : quint8 { Nothing = 0, Moved = 1, DeleteWanted = 2, NewMemoWanted = 3 };

    explicit frmVorlagenDetails(QWidget *parent = nullptr);
    ~frmVorlagenDetails() override;

    // Fills the dialog for the template of type iTyp, title sVorlage and group sGrp and shows
    // it modally; the outcome is WhatToDo. sExtension is the file's extension as it stands on
    // disk (any letter case); empty: the one of the type.
    void Init(int iTyp,
              const QString &sVorlage,
              const QString &sGrp,
              const QString &sExtension = {});
    // The tool "NeuAusVorlage" follows the memo window's edit right.
    void setNewMemoAllowed(bool allowed);

    // The title and group as the dialog holds them: the key of the template after a move.
    QString chosenTitle() const;
    QString chosenGroup() const;

    quint8 WhatToDo = Nothing;

    platform::CommandBars *Dock = nullptr;
    QLineEdit *txtBez = nullptr;
    QComboBox *cboGruppe = nullptr;
    platform::TextControl *rtfText = nullptr;
    platform::grid::SpreadGrid *sprGrid = nullptr;
    QPlainTextEdit *txtCode = nullptr;
    QLabel *Stat = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void loadPreview(int type);
    void updateSave();
    void Dock_CommandClick(platform::CommandTool *Command);
    bool save();

    QStackedWidget *m_previews = nullptr;
    QString m_path;
    QString m_openingTitle;
    QString m_openingGroup;
};

} // namespace qx
