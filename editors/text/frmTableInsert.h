// The table insertion dialog: a table of a chosen size, style and labelling, with or without
// border lines, built off the screen and inserted at the caret of the memo's editor as one
// undo step, the caret then in its first data cell.
#pragma once

#include <QDialog>

#include <array>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
QT_END_NAMESPACE

namespace qx::platform {
class TextControl;
}

namespace qx {

class TWXProgress;

class frmTableInsert final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmTableInsert)

public:
    // The box limits, checked when a size box is left.
    static constexpr int MaxColumns = 50;
    static constexpr int MaxRows = 500;

    // target: the memo's editor that gets the table.
    explicit frmTableInsert(platform::TextControl &target, QWidget *parent = nullptr);
    ~frmTableInsert() override;

    // Shows the dialog modally; the table is in the target when Apply ended it.
    void Init();

    QListWidget *lstStil = nullptr;
    QComboBox *cboHeaders = nullptr;
    QComboBox *cboCols = nullptr;
    QComboBox *cboRows = nullptr;
    QCheckBox *chkTableBorder = nullptr;
    platform::TextControl *txSample = nullptr;
    TWXProgress *Progress = nullptr;
    QLabel *lblInf5 = nullptr;
    std::array<QPushButton *, 2> cmdAction{};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void drawPreview();
    void cmdApply_Click();
    // Builds the table in a scratch editor laid out like the target; its bytes in the own format.
    QByteArray buildTable(int rows, int cols);
    void insertIntoTarget(const QByteArray &table, int rows, int cols);
    void checkLimit(QComboBox &box);

    platform::TextControl &m_target;
    int m_previewTable = 0;
};

} // namespace qx
