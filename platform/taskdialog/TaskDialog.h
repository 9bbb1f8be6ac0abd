// A task dialog: main instruction, content, command links with an explanation line, an
// expandable information block and a footer. Built field by field; texts are shown as plain
// text, so nothing a caller passes can become markup or a link.
#pragma once

#include <QDialog>
#include <QList>

QT_BEGIN_NAMESPACE
class QCommandLinkButton;
class QLabel;
class QPushButton;
class QVBoxLayout;
QT_END_NAMESPACE

namespace qx::platform {

// The icon codes the program stores (main icon 3, footer icon 4 by default).
enum class TaskDialogIcon { None = 0, Warning = 1, Error = 2, Information = 3, Shield = 4 };

class TaskDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit TaskDialog(QWidget *parent = nullptr);

    // Back to an empty dialog: no links, no texts, no expander, cancellation allowed.
    void reset();

    void addCommandLink(int id, const QString &text, const QString &explanation);
    void setDefaultCommandLink(int id);
    void setMainInstruction(const QString &text);
    void setContent(const QString &text);
    void setFooter(const QString &text);
    void setMainIcon(int iconCode);
    void setFooterIcon(int iconCode);
    // Shows the expander; the information stays hidden until the user opens it.
    void setExpandable(bool expandable);
    void setExpandedInformation(const QString &text);
    void setExpandedControlText(const QString &text);
    void setCollapsedControlText(const QString &text);
    // Without cancellation the dialog has no close button and ignores Escape.
    void setAllowCancellation(bool allow);
    bool allowsCancellation() const { return m_allowCancellation; }
    // Width in dialog units (a quarter of the average character width); 0 sizes automatically.
    void setDialogWidth(int dialogUnits);

    // Shows the dialog modally; returns the chosen link's id, 0 when it was closed.
    int showModal();

    QList<QCommandLinkButton *> commandLinks() const;
    QCommandLinkButton *commandLink(int id) const;
    QPushButton *expanderButton() const { return m_expander; }
    bool isExpanded() const;

protected:
    void reject() override;

private:
    void createControls();
    void updateExpander();
    static void setIcon(QLabel *label, int iconCode, int size);

    QLabel *m_mainIcon = nullptr;
    QLabel *m_mainInstruction = nullptr;
    QLabel *m_content = nullptr;
    QVBoxLayout *m_links = nullptr;
    QPushButton *m_expander = nullptr;
    QLabel *m_expandedInformation = nullptr;
    QWidget *m_footerArea = nullptr;
    QLabel *m_footerIcon = nullptr;
    QLabel *m_footer = nullptr;
    QString m_expandedControlText;
    QString m_collapsedControlText;
    bool m_expandable = false;
    bool m_allowCancellation = true;
};

} // namespace qx::platform
