/*
 * Builds a modal question with command links, and returns the id of the link that was clicked. The
 * constructor creates all controls once; the setters then fill them and hide what is empty, and
 * reset() makes the same object ready for another question. The expander's parts meet in
 * updateExpander(), which derives their look from the stored fields, so its setters can be called
 * in any order. A clicked link ends the dialog through done(id), while Escape and the close button
 * go through reject(), which obeys the cancellation setting.
 */
#include "TaskDialog.h"

#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QCommandLinkButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {
// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
// Tests answer a modal wait by the result a button carries and read the text it asks.
constexpr char LinkIdProperty[] = "modalResult";
// Filled by showModal() with the main instruction and the content.
constexpr char PromptProperty[] = "modalPrompt";

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // By default a QLabel detects rich text by itself; with this format "<b>" is shown as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Codes outside the enum match no case and give an empty icon, the same as None.
QIcon iconFor(int iconCode)
{
    QStyle *style = QApplication::style();
    switch (TaskDialogIcon(iconCode)) {
    case TaskDialogIcon::Warning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TaskDialogIcon::Error: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TaskDialogIcon::Information: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TaskDialogIcon::Shield: {
        const QIcon shield = style->standardIcon(QStyle::SP_VistaShield);
        // Not every style has a shield: next comes the icon theme, and last the information icon.
        if (!shield.isNull())
            return shield;
        return QIcon::fromTheme(u"security-high"_s,
                                style->standardIcon(QStyle::SP_MessageBoxInformation));
    }
    case TaskDialogIcon::None: break;
    }
    return {};
}
} // namespace

TaskDialog::TaskDialog(QWidget *parent)
    : QDialog(parent)
{
    // Must come first, as reset() writes to the controls created here.
    createControls();
    reset();
}

// Stacks three parts: the body with icon and texts, the row with the expander, and the footer. The
// controls are owned by their parent widgets, so the member pointers stay valid as long as the
// dialog lives.
void TaskDialog::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *body = new QWidget(this);
    body->setObjectName(u"body"_s);
    body->setBackgroundRole(QPalette::Base);
    body->setAutoFillBackground(true);
    auto *bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(12, 12, 12, 12);
    bodyLayout->setSpacing(10);
    m_mainIcon = new QLabel(body);
    m_mainIcon->setAlignment(Qt::AlignTop);
    bodyLayout->addWidget(m_mainIcon, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(8);
    m_mainInstruction = plainLabel(body);
    m_mainInstruction->setObjectName(u"mainInstruction"_s);
    QFont instructionFont = m_mainInstruction->font();
    // Relative to the system font: 9 points become 11.25.
    instructionFont.setPointSizeF(instructionFont.pointSizeF() * 1.25);
    m_mainInstruction->setFont(instructionFont);
    QPalette instructionPalette = m_mainInstruction->palette();
    instructionPalette.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0x99));
    m_mainInstruction->setPalette(instructionPalette);
    texts->addWidget(m_mainInstruction);
    m_content = plainLabel(body);
    m_content->setObjectName(u"content"_s);
    texts->addWidget(m_content);
    // Holds the command links alone, between content and expanded information; commandLinks()
    // reads them back from this layout.
    m_links = new QVBoxLayout;
    m_links->setSpacing(2);
    texts->addLayout(m_links);
    m_expandedInformation = plainLabel(body);
    m_expandedInformation->setObjectName(u"expandedInformation"_s);
    texts->addWidget(m_expandedInformation);
    texts->addStretch();
    bodyLayout->addLayout(texts, 1);
    outer->addWidget(body, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(12, 6, 12, 6);
    m_expander = new QPushButton(this);
    m_expander->setObjectName(u"expander"_s);
    m_expander->setFlat(true);
    m_expander->setCheckable(true);
    // Push buttons in a dialog are candidates for the Enter key by default; the expander must not
    // take it.
    m_expander->setAutoDefault(false);
    connect(m_expander, &QPushButton::toggled, this, &TaskDialog::updateExpander);
    buttonRow->addWidget(m_expander);
    buttonRow->addStretch();
    outer->addLayout(buttonRow);

    m_footerArea = new QFrame(this);
    m_footerArea->setObjectName(u"footerArea"_s);
    // The member is declared as a plain QWidget, so the frame setting needs the cast; the object
    // was created as a QFrame just above.
    static_cast<QFrame *>(m_footerArea)->setFrameShape(QFrame::StyledPanel);
    auto *footerLayout = new QHBoxLayout(m_footerArea);
    footerLayout->setContentsMargins(12, 6, 12, 6);
    m_footerIcon = new QLabel(m_footerArea);
    footerLayout->addWidget(m_footerIcon, 0, Qt::AlignTop);
    m_footer = plainLabel(m_footerArea);
    m_footer->setObjectName(u"footer"_s);
    footerLayout->addWidget(m_footer, 1);
    outer->addWidget(m_footerArea);
}

void TaskDialog::reset()
{
    // Deleting a link also takes it out of m_links. The loop runs over the separate list that
    // commandLinks() built, so it is not disturbed.
    for (QCommandLinkButton *link : commandLinks())
        delete link;
    setWindowTitle({});
    m_mainInstruction->clear();
    m_content->clear();
    m_footer->clear();
    m_expandedInformation->clear();
    m_expandedControlText.clear();
    m_collapsedControlText.clear();
    m_expandable = false;
    // Closes an open expander, so the next question starts collapsed.
    m_expander->setChecked(false);
    setMainIcon(int(TaskDialogIcon::None));
    setFooterIcon(int(TaskDialogIcon::None));
    setAllowCancellation(true);
    setDialogWidth(0);
    updateExpander();
}

void TaskDialog::addCommandLink(int id, const QString &text, const QString &explanation)
{
    // A link with only a small text shows it as its caption: an empty caption would leave a
    // blank line above it.
    auto *link = text.isEmpty() ? new QCommandLinkButton(explanation, this)
                                : new QCommandLinkButton(text, explanation, this);
    link->setObjectName(u"commandLink%1"_s.arg(id));
    link->setProperty(LinkIdProperty, id);
    link->setAutoDefault(false);
    // The id becomes the result of showModal(). An id of 0 could not be told from a closed dialog.
    // done() does not pass through reject(), so links also work while cancellation is off.
    connect(link, &QCommandLinkButton::clicked, this, [this, id] { done(id); });
    m_links->addWidget(link);
}

void TaskDialog::setDefaultCommandLink(int id)
{
    // Visits all links so that an earlier default is taken back. The link must have been added
    // before; an unknown id leaves no link as default.
    for (QCommandLinkButton *link : commandLinks()) {
        const bool isDefault = link->property(LinkIdProperty).toInt() == id;
        link->setDefault(isDefault);
        if (isDefault)
            link->setFocus();
    }
}

void TaskDialog::setMainInstruction(const QString &text)
{
    m_mainInstruction->setText(text);
    // A hidden label takes no room in the layout, so an empty text leaves no gap.
    m_mainInstruction->setVisible(!text.isEmpty());
}

void TaskDialog::setContent(const QString &text)
{
    m_content->setText(text);
    m_content->setVisible(!text.isEmpty());
}

void TaskDialog::setFooter(const QString &text)
{
    m_footer->setText(text);
    // Hides the whole area, the footer icon included.
    m_footerArea->setVisible(!text.isEmpty());
}

void TaskDialog::setMainIcon(int iconCode)
{
    setIcon(m_mainIcon, iconCode, 32);
}

void TaskDialog::setFooterIcon(int iconCode)
{
    setIcon(m_footerIcon, iconCode, 16);
}

void TaskDialog::setIcon(QLabel *label, int iconCode, int size)
{
    const QIcon icon = iconFor(iconCode);
    // Without an icon the old pixmap is cleared and the label hidden, so the texts move to the
    // left edge.
    label->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(size, size));
    label->setVisible(!icon.isNull());
}

void TaskDialog::setExpandable(bool expandable)
{
    m_expandable = expandable;
    updateExpander();
}

void TaskDialog::setExpandedInformation(const QString &text)
{
    m_expandedInformation->setText(text);
    updateExpander();
}

void TaskDialog::setExpandedControlText(const QString &text)
{
    m_expandedControlText = text;
    updateExpander();
}

void TaskDialog::setCollapsedControlText(const QString &text)
{
    m_collapsedControlText = text;
    updateExpander();
}

void TaskDialog::setAllowCancellation(bool allow)
{
    m_allowCancellation = allow;
    // Changing a window flag hides a window that is already shown, so this belongs before
    // showModal(). The flag covers the button; the stored field is what reject() checks for
    // Escape.
    setWindowFlag(Qt::WindowCloseButtonHint, allow);
}

void TaskDialog::setDialogWidth(int dialogUnits)
{
    if (dialogUnits <= 0) {
        // Automatic: wide enough that wrapped texts read as lines, not as a column.
        constexpr int AutomaticDialogUnits = 240;
        // With an average character width of 8 pixels, 240 units make 240 * 8 / 4 = 480 pixels.
        setMinimumWidth(AutomaticDialogUnits * fontMetrics().averageCharWidth() / 4);
        // An earlier fixed width also set the maximum; without this line the dialog could not grow
        // again.
        setMaximumWidth(QWIDGETSIZE_MAX);
        return;
    }
    setFixedWidth(dialogUnits * fontMetrics().averageCharWidth() / 4);
}

int TaskDialog::showModal()
{
    QStringList asked{m_mainInstruction->text(), m_content->text()};
    // Drops empty texts, so that the joined prompt has no stray line break.
    asked.removeAll(QString());
    // Set before the wait starts, since Exec() returns only after the answer.
    setProperty(PromptProperty, asked.join(u'\n'));
    return ModalWait::Exec(*this, u"taskdialog"_s);
}

QList<QCommandLinkButton *> TaskDialog::commandLinks() const
{
    QList<QCommandLinkButton *> links;
    for (int i = 0; i < m_links->count(); ++i) {
        // The cast gives null for a layout item that is no command link, and such items are
        // skipped. The order is that in which the links were added.
        if (auto *link = qobject_cast<QCommandLinkButton *>(m_links->itemAt(i)->widget()))
            links << link;
    }
    return links;
}

// With a repeated id the link added first is returned; an unknown id gives nullptr.
QCommandLinkButton *TaskDialog::commandLink(int id) const
{
    for (QCommandLinkButton *link : commandLinks()) {
        if (link->property(LinkIdProperty).toInt() == id)
            return link;
    }
    return nullptr;
}

bool TaskDialog::isExpanded() const
{
    // The button may still be checked after setExpandable(false); the dialog then counts as
    // collapsed.
    return m_expandable && m_expander->isChecked();
}

void TaskDialog::reject()
{
    // QDialog sends both Escape and the window's close request here. Doing nothing keeps the
    // dialog open until a link is clicked.
    if (m_allowCancellation)
        QDialog::reject();
}

void TaskDialog::updateExpander()
{
    m_expander->setVisible(m_expandable);
    // Read once for both caption and visibility. Open shows the expanded text with an upward
    // triangle, closed the collapsed text with a downward one. The information appears only when
    // open and not empty.
    const bool open = isExpanded();
    m_expander->setText(open ? u"\u25B2 "_s + m_expandedControlText
                             : u"\u25BC "_s + m_collapsedControlText);
    m_expandedInformation->setVisible(open && !m_expandedInformation->text().isEmpty());
}

} // namespace qx::platform
