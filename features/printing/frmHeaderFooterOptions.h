// " Headers and Footers Properties": how far the header and the footer of a text memo stand
// from the sheet's edge, and whether the first page has a header and footer of its own. It
// works on the pair of parts that the one being edited belongs to.
#pragma once

#include <QDialog>

#include <array>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

namespace platform {
class TextControl;
}

class frmHeaderFooterOptions final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmHeaderFooterOptions)

public:
    // Twips per millimetre as the distances are shown.
    static constexpr double TwipsPerMillimetre = 56.7;

    explicit frmHeaderFooterOptions(platform::TextControl &editor, QWidget *parent = nullptr);

    // Shows the dialog modally; true when OK changed the editor.
    static bool Show(platform::TextControl &editor, QWidget *owner);

    QLineEdit *txtHeader = nullptr;
    QLineEdit *txtFooter = nullptr;
    QCheckBox *chkFirstPageDifferent = nullptr;
    std::array<QPushButton *, 2> cmdAktion{}; // OK, Cancel

    // The part codes of the header and footer that the fields show.
    int headerPart() const;
    int footerPart() const;

private:
    void createControls();
    void cmdAktion_Click(int index);
    // Applies the fields to the editor; false when they cannot be, and the user was told why.
    bool apply();
    // A distance field as twips; nullopt (after telling the user) when it holds no distance.
    std::optional<int> distanceOf(const QLineEdit &field, const QString &part);
    // Whether the first page's own parts may go: asks when they hold text.
    bool firstPagePartsMayGo();

    platform::TextControl &m_editor;
    const int m_activePart;
};

} // namespace qx
