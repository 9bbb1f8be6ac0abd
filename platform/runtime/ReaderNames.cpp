/*
 * Gives accessible names to controls that would otherwise be read without one, mostly from their
 * tool tips. NameControlsForReaders walks the widget tree and calls name() on each widget; nameFor
 * picks the text, and an empty result means the widget is left alone. Tabs are named one by one,
 * since they are not widgets of their own.
 */
#include "ReaderNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

QString plain(const QString &text)
{
    // Tool tips may be HTML, whose tags must not be read aloud.
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString nameFor(const QWidget &widget)
{
    const QString tip = plain(widget.toolTip()).simplified();
    if (const auto *button = qobject_cast<const QAbstractButton *>(&widget)) {
        // A button with text needs no name from here, even if it has a tool tip.
        if (!button->text().isEmpty())
            return {};
        // The clear button Qt puts into an edit field has neither text nor tip.
        if (tip.isEmpty() && qobject_cast<const QLineEdit *>(widget.parentWidget()))
            return u"Clear"_s;
        return tip;
    }
    if (qobject_cast<const QComboBox *>(&widget))
        return tip;
    if (const auto *edit = qobject_cast<const QLineEdit *>(&widget)) {
        // The edit field of a box is read as the box.
        if (const auto *box = qobject_cast<const QComboBox *>(widget.parentWidget()))
            return box->accessibleName().isEmpty() ? plain(box->toolTip()).simplified()
                                                   : box->accessibleName();
        // The placeholder stands in only when there is no tool tip.
        return tip.isEmpty() ? edit->placeholderText() : tip;
    }
    return {};
}

void nameTabs(QTabBar &bar)
{
    for (int i = 0; i < bar.count(); ++i) {
        if (bar.tabText(i).isEmpty() && bar.accessibleTabName(i).isEmpty())
            bar.setAccessibleTabName(i, plain(bar.tabToolTip(i)).simplified());
    }
}

void name(QWidget &widget)
{
    if (auto *bar = qobject_cast<QTabBar *>(&widget))
        nameTabs(*bar);
    // Keeps names given elsewhere, and makes a second visit to a named widget do nothing.
    if (!widget.accessibleName().isEmpty())
        return;
    if (const QString given = nameFor(widget); !given.isEmpty())
        widget.setAccessibleName(given);
}

} // namespace

void NameControlsForReaders(QWidget &root)
{
    // Boxes first: their edit fields take the boxes' names.
    for (QComboBox *box : root.findChildren<QComboBox *>())
        name(*box);
    // findChildren leaves out root itself, so it is named separately. The boxes come up again in
    // the loop below, where those already named are skipped.
    name(root);
    for (QWidget *widget : root.findChildren<QWidget *>())
        name(*widget);
}

} // namespace qx::platform
