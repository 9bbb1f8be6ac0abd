// The word count dialog: words, characters and paragraphs of the memo's text, and its pages
// and lines; of the selection only when there is one.
//
//   frmWordCount dialog(*editor, Global::MainWindow());
//   dialog.Init();
#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class TextControl;
}

namespace qx {

class frmWordCount final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmWordCount)

public:
    // Counts at once, as the dialog loads.
    explicit frmWordCount(const platform::TextControl &editor, QWidget *parent = nullptr);
    ~frmWordCount() override;

    // Shows the dialog modally.
    void Init();

    // The controls, named as the tests find them.
    QGroupBox *GroupBox1 = nullptr;
    QWidget *fra = nullptr;
    // 0 Pages, 1 Words, 2 Characters (no spaces), 3 Characters (with spaces), 4 Paragraphs,
    // 5 Lines.
    std::array<QLabel *, 6> lblInf{};
    QLabel *lblS = nullptr;
    QLabel *lblW = nullptr;
    QLabel *lblZO = nullptr;
    QLabel *lblZM = nullptr;
    QLabel *lblA = nullptr;
    QLabel *lblZ = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void createControls();
    void count(const platform::TextControl &editor);
};

} // namespace qx
