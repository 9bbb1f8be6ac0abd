// The hot-key tab of the details panel (panTapper): the current user's key combination for the
// current element, the paste format and its text colour, as the hot-key tool Tapper uses them.
#pragma once

#include "HotKeyStore.h"

#include <core/Hook.h>

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

// Drops the colour palette down below a box (its desktop rectangle in pixels) and hands the
// chosen colour to apply; the program's start-up sets it.
inline Hook<void(
        QWidget *owner, const QRect &box, int defaultColour, std::function<void(int colour)> apply)>
        ShowColourPaletteHook{"HotKeyPane::ShowColourPaletteHook"};

class HotKeyPane final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(HotKeyPane)

public:
    // The colour box's back colour that stands for the automatic colour.
    static constexpr int AutomaticColour = 16777214;

    explicit HotKeyPane(QWidget *parent = nullptr);

    // Shows the stored state (row nullopt: none); the controls take input only while editable;
    // the format row shows for memos (type code 10 and above).
    void Refresh(const std::optional<HotKeyRow> &row, bool editable, int elementType);
    // What "SaveTapper" writes: nullopt removes the row (no key and the first format).
    std::optional<HotKeyRow> Stored() const;

    std::array<QPushButton *, 4> cmdKeyA{};
    QComboBox *cboKeyB = nullptr;
    QWidget *panAuTxFormat = nullptr;
    QComboBox *cboAuTxFormat = nullptr;
    QLineEdit *txtTColor = nullptr;
    QPushButton *cmdTColor = nullptr;

Q_SIGNALS:
    // The user changed a part of the combination, the format or the colour.
    void Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void SetModifierButton(int index, bool pressed);
    void cmdKeyA_Click(int index);
    void cboKeyB_KeyDown(const QKeyEvent &event);
    void cboAuTxFormat_Click();
    void cmdTColor_Click();
    void setColour(int colour);

    QWidget *m_colourRow = nullptr;
    int m_colour = AutomaticColour;
    bool m_filling = false; // the refresh sets the controls: no Changed
};

} // namespace qx
