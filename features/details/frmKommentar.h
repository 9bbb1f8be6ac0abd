// The small editor of one comment text (a cell's comment, an attachment's): the caller puts the
// text into txt and its tag, shows the window and compares the trimmed text with the tag
// afterwards; equal means nothing is to be changed. OK only hides the window; Cancel, Esc and
// the close box make the tag the trimmed text, so that nothing counts as changed.
#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class LimitedTextEdit;

class frmKommentar final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmKommentar)

public:
    explicit frmKommentar(QWidget *parent = nullptr);

    // The Tag of txt: the caller's text, or after Cancel the answer that nothing changed.
    QString txtTag;
    LimitedTextEdit *txt = nullptr;
    // 1 "&OK" (enabled while txt differs from txtTag, letter case counting), 0 "C&ancel".
    std::array<QPushButton *, 2> cmdAction{};

    struct Answer
    {
        QString tag;
        QString text;
    };
    // The whole protocol: the window with the caption and the comment, its whole text
    // selected, shown modally over owner; its tag and text when it has been closed.
    static Answer Edit(QWidget *owner, const QString &caption, const QString &comment);

public Q_SLOTS:
    void reject() override;

private:
    void txt_Change();
};

} // namespace qx
