// What is typed, pasted or toggled in the master windows reaches the file as
// it was seen, or is refused in words: nothing accepted on screen is dropped
// or changed on the way.
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/TF_Naiyo.h"
#include "masters/TF_cust.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <limits>

using kepo::DM;
using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

class TestMasterInput : public QObject {
    Q_OBJECT
private slots:
    void typingIntoEmptyCustomerRegisterStartsACustomer_data();
    void typingIntoEmptyCustomerRegisterStartsACustomer();
    void typingIntoEmptyServiceListStartsAServiceContent();
    void numbersOutsideTheColumnAreRefused_data();
    void numbersOutsideTheColumnAreRefused();
    void deletionFlagFollowsEveryChangeOfTheBox_data();
    void deletionFlagFollowsEveryChangeOfTheBox();
    void deletingACustomerTellsWhatStaysBehind();
    void customerNumberIsAnnouncedAsItsValue();
};

// In each row, an empty message means Close succeeds. Otherwise the message names the blank name
// field, and the window stays open until the change is cancelled.
void TestMasterInput::typingIntoEmptyCustomerRegisterStartsACustomer_data() {
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("fullName");
    QTest::addColumn<QString>("message"); // shown at closing; empty: it closes
    QTest::newRow("both names") << QStringLiteral("佐藤") << QStringLiteral("佐藤花子")
                                << QString();
    QTest::newRow("full name only")
        << QString() << QStringLiteral("佐藤花子")
        << QStringLiteral("顧客名略称に文字が入っていないので閉じれません。\r\n"
                          "変更を元に戻す場合は「変更のキャンセル」を押してください");
    QTest::newRow("short name only")
        << QStringLiteral("sato") << QString()
        << QStringLiteral("顧客名に文字が入っていないので閉じれません。\r\n"
                          "変更を元に戻す場合は「変更のキャンセル」を押してください");
}

void TestMasterInput::typingIntoEmptyCustomerRegisterStartsACustomer() {
    QFETCH(QString, shortName);
    QFETCH(QString, fullName);
    QFETCH(QString, message);
    TestDb db;
    kepo::TF_cust w;
    // Drains texts left from before, so only messages shown during this run are compared.
    takeShownTexts();
    bool opened = false;
    const bool closed = driveModal(w, [&] {
        // Whether the window was open is noted here and checked after the steps, outside the modal
        // loop.
        opened = w.isVisible();
        QCOMPARE(DM->FD_cust->recordCount(), 0);
        QVERIFY(w.DBE_cname1->isEnabled());
        if (!shortName.isEmpty())
            typeText(w.DBE_cname1, shortName);
        if (!fullName.isEmpty())
            typeText(w.DBE_cname2, fullName);
        // Typing into the empty register put the customer dataset into Insert, and the grid shows
        // that one new row.
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Insert);
        QCOMPARE(w.DBE_cname1->text(), shortName);
        QCOMPARE(w.DBE_cname2->text(), fullName);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        // The answer is queued before Close because the refusal is a modal message that needs an
        // answer.
        if (!message.isEmpty())
            queueAnswer(QMessageBox::Ok);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
        if (!message.isEmpty()) {
            QCOMPARE(takeShownTexts(), QStringList{message});
            QVERIFY(w.isVisible());
            // 変更のキャンセル drops the inserted row (the grid goes back to 0 rows), so the second Close
            // succeeds with nothing stored.
            QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
            QCOMPARE(w.DBGrid1->model()->rowCount(), 0);
            QTest::mouseClick(w.B_Close, Qt::LeftButton);
        }
    });
    QVERIFY(opened);
    QVERIFY(closed);
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    if (message.isEmpty()) {
        // The new customer is stored with both names as typed and the deletion flag 0.
        QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 1);
        QCOMPARE(db.scalar("select cname1 || '/' || cname2 || '/' || cflag from t_c").toString(),
                 shortName + '/' + fullName + "/0");
    } else {
        QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 0);
    }
}

void TestMasterInput::typingIntoEmptyServiceListStartsAServiceContent() {
    TestDb db;
    // Empties the service contents so the window opens on an empty list.
    db.exec("delete from tm_n");
    kepo::TF_Naiyo w;
    bool opened = false;
    const bool closed = driveModal(w, [&] {
        opened = w.isVisible();
        QCOMPARE(DM->FD_n->recordCount(), 0);
        typeText(w.DBE_netcn1, "12");
        typeText(w.DBE_nname1, QStringLiteral("機浴"));
        QCOMPARE(DM->FD_n->state(), kepo::Dataset::Insert);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(opened);
    QVERIFY(closed);
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    QCOMPARE(db.scalar("select nname1 || '/' || netcn1 from tm_n").toString(),
             QStringLiteral("機浴/12"));
}

void TestMasterInput::numbersOutsideTheColumnAreRefused_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byKey"); // typed key by key, else pasted whole
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QVariant>("stored"); // in the file after closing

    // A default QVariant stands for a NULL column: the field was emptied or left holding only a
    // sign or a point.
    const QVariant null;
    // The int32 bounds are kept as qint64 so that one past them does not overflow. bottom - 1 is
    // -2147483649 and top + 1 is 2147483648.
    const qint64 top = std::numeric_limits<qint32>::max();
    const qint64 bottom = std::numeric_limits<qint32>::min();
    const QString integer1 = QStringLiteral("予備（整数１）");
    const QString integer2 = QStringLiteral("予備（整数２）");
    const QString real1 = QStringLiteral("予備（実数１）");
    struct Case {
        const char *name;
        QString field, caption, typed;
        bool refused;
        QVariant stored;
    };
    // The row starts with netcn1 = 5, netcn2 = 6, netcd1 = 1.5. Typed key by
    // key, every start of a refused number is in range and was stored while
    // it was typed: the field must go back to what it held before.
    const QList<Case> cases = {
        {"3000000000", "netcn1", integer1, "3000000000", true, 5},
        {"9999999999", "netcn2", integer2, "9999999999", true, 6},
        {"4294967296", "netcn1", integer1, "4294967296", true, 5},
        {"one below", "netcn2", integer2, QString::number(bottom - 1), true, 6},
        {"one above", "netcn1", integer1, QString::number(top + 1), true, 5},
        {"top", "netcn1", integer1, QString::number(top), false, top},
        {"bottom", "netcn2", integer2, QString::number(bottom), false, bottom},
        {"lone minus", "netcn1", integer1, "-", false, null},
        {"emptied", "netcn2", integer2, "", false, null},
        {"real past double", "netcd1", real1, "1e999", true, 1.5},
        {"real lone minus", "netcd1", real1, "-", false, null},
        {"real lone point", "netcd1", real1, ".", false, null},
        {"real", "netcd1", real1, "-2.5e3", false, -2500.0},
    };
    // Every case is added twice, pasted and typed, giving row names such as "one above pasted" and
    // "one above typed".
    for (const Case &c : cases)
        for (bool byKey : {false, true})
            QTest::addRow("%s %s", c.name, byKey ? "typed" : "pasted")
                << c.field << c.caption << c.typed << byKey << c.refused << c.stored;
    // A 20-digit number, beyond even 64 bits, is added only in pasted form; the row must keep 5.
    QTest::newRow("past 64 bits pasted")
        << "netcn1" << integer1 << "99999999999999999999" << false << true << QVariant(5);
}

void TestMasterInput::numbersOutsideTheColumnAreRefused() {
    QFETCH(QString, field);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(bool, byKey);
    QFETCH(bool, refused);
    QFETCH(QVariant, stored);
    TestDb db;
    // Sets row nid 1 to the values the refused cases expect to find again after the refusal.
    db.exec("update tm_n set netcn1 = 5, netcn2 = 6, netcd1 = 1.5 where nid = 1");
    kepo::TF_Naiyo w;
    takeShownTexts();
    bool opened = false;
    QString shownAfter;
    driveModal(w, [&] {
        opened = w.isVisible();
        auto *edit = w.findChild<QLineEdit *>("DBE_" + field);
        QVERIFY(edit);
        // Ctrl+A selects the whole old value, so Delete, the typed keys or the paste replace it
        // instead of adding to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // The Ok answer is queued before the input, because the refusal appears while the keys or
        // the paste are handled.
        if (refused)
            queueAnswer(QMessageBox::Ok);
        if (typed.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        } else if (byKey) {
            QTest::keyClicks(edit, typed);
        } else {
            // Pasted over the old value, as a number copied from elsewhere.
            QApplication::clipboard()->setText(typed);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        }
        if (refused) {
            const QStringList texts = takeShownTexts();
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().contains(QStringLiteral("「%1」").arg(caption)),
                     qPrintable(texts.first()));
            // The refusal must name the lower bound of the column. For integers that is the int32
            // minimum, "-2147483648". For reals it is -DBL_MAX written with 17 significant digits,
            // "-1.7976931348623157e+308".
            const bool integer = field.startsWith("netcn");
            const QString low = integer
                                    ? QString::number(std::numeric_limits<qint32>::min())
                                    : QString::number(-std::numeric_limits<double>::max(), 'g', 17);
            QVERIFY2(texts.first().contains(low), qPrintable(texts.first()));
            // The edit shows what the row holds, never the refused text.
            QCOMPARE(edit->text(), stored.toString());
        } else {
            QCOMPARE(takeShownTexts(), QStringList());
            QCOMPARE(edit->text(), typed);
        }
        QTest::keyClick(edit, Qt::Key_Return); // done with the edit: it shows what is stored
        shownAfter = edit->text();
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(opened);
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    const QVariant inFile =
        db.scalar(QStringLiteral("select %1 from tm_n where nid = 1").arg(field));
    // Nullness is compared on its own, because a NULL and an empty string both turn into the same
    // empty text.
    QCOMPARE(inFile.isNull(), stored.isNull());
    if (!stored.isNull())
        QCOMPARE(inFile.toString(), stored.toString());
    // What the edit showed when it was left is what the file holds.
    QCOMPARE(shownAfter, stored.isNull() ? QString() : stored.toString());
}

void TestMasterInput::deletionFlagFollowsEveryChangeOfTheBox_data() {
    QTest::addColumn<QString>("how");
    // Four ways of ticking the same box: the accessibility toggle action, setChecked, the space
    // key and a mouse click. The flag must be stored in every one.
    QTest::newRow("screen reader's toggle") << "toggle";
    QTest::newRow("set by program") << "setChecked";
    QTest::newRow("space key") << "space";
    QTest::newRow("mouse click") << "click";
}

void TestMasterInput::deletionFlagFollowsEveryChangeOfTheBox() {
    QFETCH(QString, how);
    TestDb db;
    db.addCustomer("a", QStringLiteral("顧客A"), QStringLiteral("ア"));
    kepo::TF_cust w;
    bool opened = false;
    driveModal(w, [&] {
        opened = w.isVisible();
        QVERIFY(!w.DBC_cflag->isChecked());
        if (how == "toggle") {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.DBC_cflag);
            QVERIFY(a && a->actionInterface());
            a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        } else if (how == "setChecked") {
            w.DBC_cflag->setChecked(true);
        } else if (how == "space") {
            w.DBC_cflag->setFocus();
            QTest::keyClick(w.DBC_cflag, Qt::Key_Space);
        } else {
            // On the box itself, left of the caption.
            QTest::mouseClick(w.DBC_cflag, Qt::LeftButton, {},
                              QPoint(6, w.DBC_cflag->height() / 2));
        }
        QVERIFY(w.DBC_cflag->isChecked());
        // The change alone put the customer dataset into Edit, so Close writes the flag without
        // any other edit.
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Edit);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(db.scalar("select cflag from t_c").toInt(), 1);
}

void TestMasterInput::deletingACustomerTellsWhatStaysBehind() {
    TestDb db;
    // The kept customer owns one weekly row. The one to delete owns two weekly rows and three
    // visits, so the counts in the prompt (2件 and 3件) can only come from the selected customer.
    const int kept = db.addCustomer("a", QStringLiteral("顧客A"), QStringLiteral("ア"));
    const int gone = db.addCustomer("b", QStringLiteral("顧客B"), QStringLiteral("イ"));
    for (int i = 0; i < 2; ++i)
        db.exec("insert into t_w (cid) values (?)", {gone});
    db.exec("insert into t_w (cid) values (?)", {kept});
    for (int d = 1; d <= 3; ++d)
        db.addVisit(QDate(2016, 2, d), gone);
    kepo::TF_cust w;
    takeShownTexts();
    bool opened = false;
    QStringList asked;
    driveModal(w, [&] {
        opened = w.isVisible();
        // Row 1 is the second customer added, checked through its cid before deleting.
        clickRow(w.DBGrid1, 1);
        QCOMPARE(DM->FD_cust->asInt("cid"), gone);
        // Enter alone keeps the customer: the harmless answer is the default.
        pressKeyInNextMessageBox(Qt::Key_Return);
        // Ctrl+Delete on the grid asks to delete the current customer. After Return both customers
        // are still in the file.
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(db.scalar("select count(*) from t_c").toInt(), 2);
        queueAnswer(QMessageBox::Ok);
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        // Both prompts are kept, and each must give the same counts and point to 「削除フラグ」.
        asked = takeShownTexts();
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(opened);
    QCOMPARE(asked.size(), 2);
    for (const QString &text : std::as_const(asked)) {
        QVERIFY2(text.contains(QStringLiteral("週間予定が2件")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("訪問予定が3件")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("「削除フラグ」")), qPrintable(text));
    }
    // Only the customer row is removed; the checks below show its weekly and visit rows stay.
    QCOMPARE(db.scalar("select count(*) from t_c where cid = ?", {gone}).toInt(), 0);
    // The rows stay where they were, as the office may rely on them.
    QCOMPARE(db.scalar("select count(*) from t_w where cid = ?", {gone}).toInt(), 2);
    QCOMPARE(db.scalar("select count(*) from t_s where cid = ?", {gone}).toInt(), 3);
}

void TestMasterInput::customerNumberIsAnnouncedAsItsValue() {
    TestDb db;
    const int cid = db.addCustomer("a", QStringLiteral("顧客A"));
    kepo::TF_cust w;
    bool opened = false;
    driveModal(w, [&] {
        opened = w.isVisible();
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w.DBT_cid);
        QVERIFY(a);
        // A screen reader reads the number itself as the name, and the field caption as the
        // description.
        QCOMPARE(a->text(QAccessible::Name), QString::number(cid));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("顧客番号"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(opened);
}

KEPO_TEST_MAIN(TestMasterInput)
#include "tst_masterinput.moc"
