#include <platform/runtime/ModalWait.h>

#include <QDialog>
#include <QPushButton>
#include <QTimer>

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

// Whoever must end the program finds every wait that is open, the one that takes input last,
// in a real modal wait as well as in an answered one; a wait that ends leaves the list.
TEST(ModalWait, OpenWaitsListsTheNestedWaitsInTheOrderTheyCame)
{
    QDialog outer;
    QDialog inner;
    QList<QList<ModalWait::OpenWait>> seen;
    const auto record = [&] { seen.append(ModalWait::OpenWaits()); };
    // The inner wait runs the dialog's own modal loop: nobody answers it until it is ended.
    ModalWait::SetAnswerer([&](QDialog &d, const QString &kind) {
        if (kind != u"options")
            return;
        ModalWait::SetAnswerer({});
        QTimer::singleShot(0, &inner, [&] {
            record();
            inner.reject();
        });
        ModalWait::Exec(inner, u"msgbox"_s);
        record();
        d.reject();
    });
    EXPECT_EQ(ModalWait::Exec(outer, u"options"_s), int(QDialog::Rejected));
    ModalWait::SetAnswerer({});
    record();

    ASSERT_EQ(seen.size(), 3);
    ASSERT_EQ(seen[0].size(), 2);
    EXPECT_EQ(seen[0][0].dialog, &outer);
    EXPECT_EQ(seen[0][0].kind, u"options"_s);
    EXPECT_EQ(seen[0][1].dialog, &inner);
    EXPECT_EQ(seen[0][1].kind, u"msgbox"_s);
    ASSERT_EQ(seen[1].size(), 1);
    EXPECT_EQ(seen[1][0].dialog, &outer);
    EXPECT_TRUE(seen[2].isEmpty());
}
