/*
 * Builds the hot-key tab and translates between its controls and a HotKeyRow. Refresh fills the
 * controls from a stored row, Stored builds a row back from them, and Changed reports what the
 * user alters in between. While m_filling is set, the combo boxes' handlers still run but emit
 * nothing, so filling is not mistaken for input. The colour lives in m_colour; the text box only
 * displays it.
 */
#include "HotKeyPane.h"

#include "HotKeys.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The position is the bit number in KeyA and the index in cmdKeyA: Ctrl at position 1 stands for
// 2, Win at position 3 for 8. Another order would label the bits wrongly.
const char16_t *const ModifierNames[] = {u"Shift", u"Ctrl", u"Alt", u"Win"};

// Red sits in the lowest byte, then green, then blue: 255 is pure red, 16711680 pure blue.
QColor fromColourValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// 540 twips, the width the toggles were designed with.
constexpr int ToggleMinimumWidth = 36;

} // namespace

HotKeyPane::HotKeyPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"panTapper"_s);
    createControls();
}

void HotKeyPane::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Hotkey:"_s, this));
    auto *toggles = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdKeyA[i] = new QPushButton(QString::fromUtf16(ModifierNames[i]), this);
        cmdKeyA[i]->setObjectName(u"cmdKeyA%1"_s.arg(i));
        cmdKeyA[i]->setCheckable(true);
        // A toggle passes the focus on to the key choice: it never takes it.
        cmdKeyA[i]->setFocusPolicy(Qt::NoFocus);
        // As narrow as the pane gets: a push button's own hint keeps it wider than a modifier.
        cmdKeyA[i]->setMinimumWidth(ToggleMinimumWidth);
        toggles->addWidget(cmdKeyA[i]);
        // The clicked signal is not emitted by setChecked, so Refresh can set the toggles without
        // causing a Changed.
        connect(cmdKeyA[i], &QPushButton::clicked, this, [this, i] { cmdKeyA_Click(i); });
    }
    toggles->addStretch();
    layout->addLayout(toggles);
    layout->addWidget(new QLabel(u"+"_s, this));
    cboKeyB = new QComboBox(this);
    cboKeyB->setObjectName(u"cboKeyB"_s);
    cboKeyB->addItems(HotKeys::KeyList());
    cboKeyB->setMaxVisibleItems(20);
    // The pane gets the key presses before the combo box does, so that pressing a key picks the
    // entry of that key instead of moving through the list.
    cboKeyB->installEventFilter(this);
    layout->addWidget(cboKeyB);

    panAuTxFormat = new QWidget(this);
    panAuTxFormat->setObjectName(u"panAuTxFormat"_s);
    auto *format = new QVBoxLayout(panAuTxFormat);
    format->setContentsMargins(0, 12, 0, 0);
    format->addWidget(new QLabel(u"Einfügeformat:"_s, panAuTxFormat));
    cboAuTxFormat = new QComboBox(panAuTxFormat);
    cboAuTxFormat->setObjectName(u"cboAuTxFormat"_s);
    cboAuTxFormat->addItems(HotKeys::FormatList());
    format->addWidget(cboAuTxFormat);
    m_colourRow = new QWidget(panAuTxFormat);
    auto *colour = new QHBoxLayout(m_colourRow);
    colour->setContentsMargins(0, 0, 0, 0);
    colour->addWidget(new QLabel(u"Schriftfarbe:"_s, m_colourRow));
    txtTColor = new QLineEdit(m_colourRow);
    txtTColor->setObjectName(u"txtTColor"_s);
    txtTColor->setReadOnly(true);
    txtTColor->setFocusPolicy(Qt::NoFocus);
    colour->addWidget(txtTColor, 1);
    cmdTColor = new QPushButton(u"..."_s, m_colourRow);
    cmdTColor->setObjectName(u"cmdTColor"_s);
    cmdTColor->setFocusPolicy(Qt::NoFocus);
    cmdTColor->setMinimumWidth(ToggleMinimumWidth);
    colour->addWidget(cmdTColor);
    format->addWidget(m_colourRow);
    layout->addWidget(panAuTxFormat);
    layout->addStretch();

    // Connected after the lists are filled, because the first item added to an empty combo box
    // already changes its current index.
    connect(cboKeyB, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Q_EMIT Changed();
    });
    connect(cboAuTxFormat, &QComboBox::currentIndexChanged, this, &HotKeyPane::cboAuTxFormat_Click);
    connect(cmdTColor, &QPushButton::clicked, this, &HotKeyPane::cmdTColor_Click);
    // Brings the text box in line with the initial m_colour; the row stays hidden as long as the
    // colour format is not chosen.
    setColour(AutomaticColour);
    m_colourRow->hide();
}

void HotKeyPane::Refresh(const std::optional<HotKeyRow> &row, bool editable, int elementType)
{
    // Keeps Changed silent until the function returns, then restores the former value.
    const QScopedValueRollback filling(m_filling, true);
    const HotKeyRow shown = row.value_or(HotKeyRow{});
    // Formats 1 to 4 stand at positions 0 to 3; a stored number outside that range is drawn to the
    // nearest end.
    cboAuTxFormat->setCurrentIndex(row ? qBound(0, shown.Format - 1, 3) : 0);
    // Called directly because setCurrentIndex signals nothing when the index stays the same. For a
    // format without colour it also drops the colour left over from the element shown before.
    cboAuTxFormat_Click();
    // A row stores the automatic colour as -1, the pane holds it as AutomaticColour; Stored
    // translates it back.
    if (row && shown.Format == HotKeys::ColourFormat)
        setColour(shown.TColor == -1 ? AutomaticColour : shown.TColor);
    // Highest bit first, as the modifier bits are built.
    int rest = shown.KeyA;
    // KeyA 5, for example: 5 / 8 is 0, 5 / 4 is 1, so Alt is pressed and 1 remains; 1 / 2 is 0, 1
    // / 1 is 1, so Shift is pressed. The quotient is exactly 1 for a set bit only while nothing
    // above that bit is left, which holds for KeyA from 0 to 15.
    for (int i = 3; i >= 0; --i) {
        const int bit = 1 << i;
        const bool pressed = rest / bit == 1;
        SetModifierButton(i, pressed);
        if (pressed)
            rest -= bit;
    }
    // findText returns -1 for a name that the list lacks; the first entry, "<Keine>", then stands
    // in for it.
    cboKeyB->setCurrentIndex(std::max(0, int(cboKeyB->findText(
                                                 HotKeys::KeysToText(HotKeys::KeyNameOnly,
                                                                     shown.KeyB)))));
    for (QPushButton *toggle : cmdKeyA)
        toggle->setEnabled(editable);
    cboKeyB->setEnabled(editable);
    cboAuTxFormat->setEnabled(editable);
    cmdTColor->setEnabled(editable);
    panAuTxFormat->setVisible(elementType >= 10);
}

std::optional<HotKeyRow> HotKeyPane::Stored() const
{
    const int keyIndex = cboKeyB->currentIndex();
    const int formatIndex = cboAuTxFormat->currentIndex();
    // Position 0 and a missing selection (-1) both count as nothing chosen. A format other than
    // the first is worth a row even without a key.
    if (keyIndex <= 0 && formatIndex <= 0)
        return std::nullopt;
    HotKeyRow row;
    // The toggles count only beside a key: Ctrl pressed with "<Keine>" leaves KeyA at 0. Shift and
    // Alt with a key give 1 + 4 = 5.
    if (keyIndex > 0) {
        for (int i = 0; i < 4; ++i)
            if (cmdKeyA[i]->isChecked())
                row.KeyA += 1 << i;
    }
    // A key without a modifier is no combination: it is stored as no key.
    row.KeyB = row.KeyA > 0 ? HotKeys::KeyCodeOf(cboKeyB->currentText()) : 0;
    row.Format = formatIndex + 1;
    // A colour is stored only together with the colour format.
    row.TColor = m_colour != AutomaticColour && row.Format == HotKeys::ColourFormat ? m_colour : -1;
    return row;
}

// Sets check state and text colour together, for Refresh as well as for a click, so that red
// always means pressed. It emits nothing; the click handler does that.
void HotKeyPane::SetModifierButton(int index, bool pressed)
{
    QPushButton *toggle = cmdKeyA[index];
    toggle->setChecked(pressed);
    QPalette palette = toggle->palette();
    palette.setColor(QPalette::ButtonText, pressed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    toggle->setPalette(palette);
}

void HotKeyPane::cmdKeyA_Click(int index)
{
    // The click has already inverted the check state; the colour follows it.
    SetModifierButton(index, cmdKeyA[index]->isChecked());
    // With the focus there, the next key press reaches eventFilter and chooses the key.
    cboKeyB->setFocus();
    Q_EMIT Changed();
}

bool HotKeyPane::eventFilter(QObject *watched, QEvent *event)
{
    // Tab is caught as well: it is an entry of the list and must not move the focus. Other events,
    // such as mouse clicks, go on to the combo box.
    if (watched == cboKeyB && event->type() == QEvent::KeyPress) {
        cboKeyB_KeyDown(*static_cast<QKeyEvent *>(event));
        return true; // the list never reacts itself
    }
    return QWidget::eventFilter(watched, event);
}

void HotKeyPane::cboKeyB_KeyDown(const QKeyEvent &event)
{
    QString entry;
    // Escape switches between its own entry and "<Keine>": the first press chooses it, a second
    // one clears it.
    if (event.key() == Qt::Key_Escape)
        entry = cboKeyB->currentText() == HotKeys::EscapeKey ? HotKeys::NoKey : HotKeys::EscapeKey;
    else
        entry = HotKeys::EntryOfKeyPress(event);
    // Changed comes from the combo box's own signal, and thus only when the press selects a
    // different entry.
    cboKeyB->setCurrentIndex(std::max(0, int(cboKeyB->findText(entry))));
}

void HotKeyPane::cboAuTxFormat_Click()
{
    const bool withColour = cboAuTxFormat->currentIndex() + 1 == HotKeys::ColourFormat;
    m_colourRow->setVisible(withColour);
    // Leaving the colour format forgets the colour, so a later return to it starts with automatic.
    if (!withColour)
        setColour(AutomaticColour);
    if (!m_filling)
        Q_EMIT Changed();
}

void HotKeyPane::cmdTColor_Click()
{
    if (!ShowColourPaletteHook)
        return;
    const QRect box(txtTColor->mapToGlobal(QPoint(0, 0)), txtTColor->size());
    // The palette may call back after the pane is destroyed; the guarded pointer is null by then.
    const QPointer<HotKeyPane> pane(this);
    // The palette's top stands one pixel above the box's bottom edge.
    ShowColourPaletteHook(this, box.adjusted(0, 0, 0, -1), AutomaticColour, [pane](int chosen) {
        // A choice that comes too late or repeats the present colour is no change.
        if (!pane || chosen == pane->m_colour)
            return;
        pane->setColour(chosen);
        Q_EMIT pane->Changed();
    });
}

// Changes value and display together and emits nothing, so Refresh can use it too; a caller acting
// for the user emits Changed itself.
void HotKeyPane::setColour(int colour)
{
    m_colour = colour;
    const bool automatic = colour == AutomaticColour;
    txtTColor->setText(automatic ? u"Automatic"_s : QString());
    QPalette palette = txtTColor->palette();
    // AutomaticColour is a marker, not a colour to paint: converted it would give 254, 255, 255.
    // Being one below pure white (16777215), it leaves white free to be chosen.
    palette.setColor(QPalette::Base, automatic ? QColor(Qt::white) : fromColourValue(colour));
    txtTColor->setPalette(palette);
}

} // namespace qx
