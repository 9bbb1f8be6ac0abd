// frmSprFormatVorlage, the table style dialog: formats the selected block of a calculation memo
// as a table in one step (header, footer, bands, text colour, borders), from 75 built-in styles
// or the user's own colours, previewed on a small grid. Its choices last as form settings,
// written only by "&Apply".
#pragma once

#include "TableStyles.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qx::platform::grid {
class SpreadGrid;
}

namespace qx {

class CalcMemoEditor;

class frmSprFormatVorlage final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmSprFormatVorlage)

public:
    frmSprFormatVorlage(CalcMemoEditor &editor, QWidget *owner);
    ~frmSprFormatVorlage() override;

    QGroupBox *fraInf = nullptr;
    // Only 0, 2, 5 and 7 exist: header, footer, odd bands, borders.
    std::array<QCheckBox *, 8> chkOption{};
    std::array<QLabel *, 5> lblInf{};
    std::array<QToolButton *, 8> color{};
    QListWidget *lstStil = nullptr;
    QCheckBox *chkRowColFormat = nullptr;
    platform::grid::SpreadGrid *SprPreview = nullptr;
    std::array<QPushButton *, 2> cmdAction{};

    int pickerColor(int index) const { return m_colors[size_t(index)]; }
    TableStyles::Options options() const;

private:
    void createControls();
    void fillPreview();
    void Form_Load();
    void lstStil_Click();
    void chkOption_Click(int Index);
    void color_Click(int Index);
    void chkRowColFormat_Click();
    void cmdAction_Click(int Index);
    void ApplyStyle(bool preview);
    void setPickerColor(int index, int value);
    void enablePickers();

    CalcMemoEditor &m_editor;
    std::array<int, 8> m_colors{};
};

} // namespace qx
