// The caption editor of the markup label and the HTML view control: a large text box for the
// markup with a legend of the label's tags. It edits the first of its selected controls, the
// label's Caption or the HTML view's Text, and tidies hexadecimal colour tags when applying.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;
QT_END_NAMESPACE

namespace qx {

class Caption final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Caption)

public:
    // The Caption that the HTML view control reports, by which the editor knows it.
    static constexpr QStringView HtmlControlMarker = u"*HTMLCntrl*";
    // Size of the page, twips.
    static constexpr int PageWidthTwips = 9975;
    static constexpr int PageHeightTwips = 6465;
    static constexpr int WideTextWidthTwips = 9900;

    explicit Caption(QWidget *parent = nullptr);
    ~Caption() override;

    // The controls the editor works on; only the first is read and written.
    QList<QObject *> SelectedControls() const;
    void setSelectedControls(const QList<QObject *> &controls);

    // Set by every edit; cleared once the edit is applied.
    bool Changed() const { return m_Changed; }
    void setChanged(bool changed);

    // Tidies the text box's markup, shows it and writes it to the first selected control.
    void ApplyChanges();

    // The markup with "<c&h" written "<c&H" and the leading zeros of hexadecimal colour
    // numbers taken out.
    static QString TidyColorTags(const QString &markup);
    // The legend of the markup label's tags, its lines joined by carriage returns.
    static QString TagLegend();

    QPlainTextEdit *txtCaption = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblAnleitung = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void SelectionChanged();
    void txtCaption_Change();
    void accept() override;

    QList<QPointer<QObject>> m_SelectedControls;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_Changed = false;
};

} // namespace qx
