// The tag picker: the drop-down window of the tags panel's "popAdd". It lists the tags that are
// not in the quick menu (filtered by a typed text) and puts the chosen ones into the menu, above
// the editor's focused row, or before "Without Tag" when no row is focused.
#pragma once

#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QFrame;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx::platform {
class ReportList;
class ReportRow;
struct ReportRowPaint;
} // namespace qx::platform

namespace qx {

class sidTag;

class frmTagAddItem final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(frmTagAddItem)

public:
    explicit frmTagAddItem(QWidget *parent = nullptr);
    ~frmTagAddItem() override;

    // Fills the list for the calling panel, whose quick menu it adds to; every time the
    // drop-down opens.
    void Init(sidTag *QuellForm);
    // Adds the selected tags to the quick menu.
    void cmdOK_Click();

    QSize sizeHint() const override;

    platform::ReportList *rctRep = nullptr;
    QWidget *pan = nullptr;
    QLineEdit *txtFilter = nullptr;
    QPushButton *cmdOK = nullptr;
    QFrame *lin = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void Form_Resize();
    void registerPictures(sidTag &panel);
    bool showsPlaceholder() const;
    void showPlaceholder();
    void txtFilter_Change();
    void rctRep_SelectionChanged();
    void rctRep_RowDblClick(const platform::ReportRow &Row, int Column);
    void rctRep_BeforeDrawRow(const platform::ReportRow &Row, platform::ReportRowPaint &Paint);

    QPointer<sidTag> m_quellForm;
    bool m_picturesRegistered = false;
};

} // namespace qx
