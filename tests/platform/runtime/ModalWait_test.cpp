#include <platform/runtime/ModalWait.h>

#include <QDialog>
#include <QPushButton>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

TEST(ModalWait, AnswererWorksTheDialogAndItsResultIsReturned)
{
    QDialog dialog;
    auto *ok = new QPushButton(u"OK"_s, &dialog);
    ok->setObjectName(u"cmdOK"_s);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&] { dialog.done(6); });

    QString seenKind;
    ModalWait::SetAnswerer([&](QDialog &d, const QString &kind) {
        seenKind = kind;
        EXPECT_TRUE(d.isVisible());
        d.findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    EXPECT_EQ(ModalWait::Exec(dialog, u"msgbox"_s), 6);
    EXPECT_EQ(seenKind, u"msgbox"_s);
    EXPECT_FALSE(dialog.isVisible());
    ModalWait::SetAnswerer({});
}

TEST(ModalWait, UnansweredDialogEndsRejectedInsteadOfBlocking)
{
    QDialog dialog;
    ModalWait::SetAnswerer([](QDialog &, const QString &) {});
    EXPECT_EQ(ModalWait::Exec(dialog, u"filedialog"_s), int(QDialog::Rejected));
    ModalWait::SetAnswerer({});
}
