/*
 * Tests the customer master window through keys, mouse clicks and hand-built input-method events.
 * Cancelling, moving to another row and closing either save or drop what is pending, Ctrl+Delete
 * removes a customer only after a confirmation, and a store refusal keeps the window open with the
 * typed values. The kana field is filled from the hiragana or katakana an input method shows
 * before converting a name, and anything put into it is stored as full-width katakana. Each test
 * builds a fresh TestDb, runs the window with driveModal and checks the store after closing.
 */
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "PartlyVisibleRow.h"
#include "TestDb.h"

#include "masters/TF_cust.h"
#include "ui/CompositionGuard.h"
#include "ui/DBNavigator.h"
#include "ui/DatasetGrid.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using kepo::DM;
using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

namespace {

// Reads the cid column of each grid row in display order, so list order can be compared as ids.
QList<int> listedIds(kepo::DatasetGrid *grid) {
    QList<int> ids;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        ids << grid->model()
                   ->index(r, kepo::DM->DS_cust->fieldColumn(QStringLiteral("cid")))
                   .data()
                   .toInt();
    return ids;
}

// One step of typing into an edit: "p:text" a pre-edit, "c:text" a commit
// (with "c:text|rest" the rest stays as pre-edit), "x:" an emptied
// pre-edit, "k:text" plain keys without the input method.
void imeStep(QLineEdit *edit, const QString &step) {
    // The first two characters pick the kind of step and the rest is its text; "x:" matches no
    // branch, so an event with neither pre-edit nor commit is sent, which empties the pre-edit.
    const QString kind = step.left(2);
    const QString arg = step.mid(2);
    if (kind == QLatin1String("k:")) {
        typeText(edit, arg);
        return;
    }
    QString preedit, commit;
    if (kind == QLatin1String("p:")) {
        preedit = arg;
    } else if (kind == QLatin1String("c:")) {
        commit = arg.section(QLatin1Char('|'), 0, 0);
        preedit = arg.section(QLatin1Char('|'), 1);
    }
    QList<QInputMethodEvent::Attribute> attrs;
    // A visible cursor placed after the last pre-edit character, as an input method shows it
    // during composition.
    if (!preedit.isEmpty())
        attrs << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1);
    QInputMethodEvent event(preedit, attrs);
    if (!commit.isEmpty())
        event.setCommitString(commit);
    // The event is delivered at once, so the edit and any filter on it have acted before the next
    // step.
    QCoreApplication::sendEvent(edit, &event);
}

// A sequence of steps written on one line, separated by plain spaces (an
// ideographic space "　" stays part of its step).
QStringList seq(const char *steps) {
    return QString::fromUtf8(steps).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestTFCust : public QObject {
    Q_OBJECT
private slots:
    // Installed once before any test function, so every window in this test case has it.
    void initTestCase() { kepo::guardCompositionsOnFocusChange(); }
    void cancelDropsNewRow();
    void flaggedCustomerListedLastAfterReopening();
    void choosingAnotherRowSavesPendingChange();
    void ctrlDeleteRemovesAfterConfirmation();
    void readingCapture_data();
    void readingCapture();
    void readingCaptureOnBrowsedRow();
    void kanaFieldTakesFullWidthKatakana_data();
    void kanaFieldTakesFullWidthKatakana();
    void tooLongNoteRefusedAndCancelRestores();
    void partlyVisibleRowIsTheOneEdited();
    void textsRoundTrip();
    void levelOfCareAndPhysiciansWord();
};

// Cancel must drop an added row and go back to the customer that was current before the add.
void TestTFCust::cancelDropsNewRow() {
    TestDb db;
    const int a = db.addCustomer(QStringLiteral("青木"), QStringLiteral("青木一郎"),
                                 QStringLiteral("アオキ"));
    const int b = db.addCustomer(QStringLiteral("伊藤"), QStringLiteral("伊藤二郎"),
                                 QStringLiteral("イトウ"));
    kepo::TF_cust w;
    const bool closed = driveModal(w, [&] {
        // Row 1 is b, whose kana sorts after a's.
        clickRow(w.DBGrid1, 1);
        QCOMPARE(DM->FD_cust->asInt(QStringLiteral("cid")), b);
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        // The added row shows as a third grid row with empty name and unticked flag.
        QCOMPARE(w.DBGrid1->model()->rowCount(), 3);
        QVERIFY(w.DBE_cname1->text().isEmpty());
        QVERIFY(!w.DBC_cflag->isChecked());
        typeText(w.DBE_cname1, QStringLiteral("新規"));
        // Cancel drops the typed row: back to Browse, two rows, b current again.
        QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Browse);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(w.DBT_cid->text(), QString::number(b));
        QCOMPARE(w.DBE_cname2->text(), QStringLiteral("伊藤二郎"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton); // nothing pending: closes at once
    });
    QVERIFY(closed);
    QCOMPARE(takeShownTexts(), QStringList());
    // The store holds only the two seeded ids, so nothing from the cancelled row was saved.
    QCOMPARE(db.joined("select cid from t_c order by cid", {}, ","),
             QStringLiteral("%1,%2").arg(a).arg(b));
}

void TestTFCust::flaggedCustomerListedLastAfterReopening() {
    TestDb db;
    const int a =
        db.addCustomer(QStringLiteral("相田"), QStringLiteral("相田"), QStringLiteral("アイダ"));
    const int b =
        db.addCustomer(QStringLiteral("井上"), QStringLiteral("井上"), QStringLiteral("イノウエ"));
    const int c =
        db.addCustomer(QStringLiteral("上野"), QStringLiteral("上野"), QStringLiteral("ウエノ"));
    // The last argument flags z, so z is listed after the unflagged a, b and c.
    const int z = db.addCustomer(QStringLiteral("和田"), QStringLiteral("和田"),
                                 QStringLiteral("ワダ"), true);
    kepo::TF_cust w;
    driveModal(w, [&] {
        QCOMPARE(listedIds(w.DBGrid1), (QList<int>{a, b, c, z}));
        QCOMPARE(w.DBT_cid->text(), QString::number(a));
        // Space on the flag checkbox flags a and puts the dataset into Edit; closing saves the
        // flag.
        QTest::keyClick(w.DBC_cflag, Qt::Key_Space);
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Edit);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select cflag from t_c where cid = ?"), {a}).toInt(), 1);

    QList<int> reopened;
    // Reopening reloads the order: a, now flagged, moves behind b and c but stays before z, since
    // アイダ sorts before ワダ.
    driveModal(w, [&] {
        reopened = listedIds(w.DBGrid1);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // Unflagged customers first, then the flagged ones, each group by kana.
    QCOMPARE(reopened, (QList<int>{b, c, a, z}));
}

void TestTFCust::choosingAnotherRowSavesPendingChange() {
    TestDb db;
    const int a =
        db.addCustomer(QStringLiteral("相田"), QStringLiteral("相田"), QStringLiteral("アイダ"));
    const int b =
        db.addCustomer(QStringLiteral("井上"), QStringLiteral("井上"), QStringLiteral("イノウエ"));
    kepo::TF_cust w;
    driveModal(w, [&] {
        // A note typed for a and then a Next click: moving saves a's note before b becomes
        // current.
        typeText(w.DBE_cetc1, QStringLiteral("要介"));
        QTest::mouseClick(w.DBNavigator1->button(kepo::DBNavigator::Next), Qt::LeftButton);
        QCOMPARE(DM->FD_cust->asInt(QStringLiteral("cid")), b);
        QCOMPARE(db.scalar(QStringLiteral("select cetc1 from t_c where cid = ?"), {a}).toString(),
                 QStringLiteral("要介"));

        typeText(w.DBE_cetc2, QStringLiteral("二階"));
        // Clicking another grid row saves b's change in the same way and leaves the dataset in
        // Browse.
        clickRow(w.DBGrid1, 0);
        QCOMPARE(DM->FD_cust->asInt(QStringLiteral("cid")), a);
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Browse);
        QCOMPARE(db.scalar(QStringLiteral("select cetc2 from t_c where cid = ?"), {b}).toString(),
                 QStringLiteral("二階"));

        // An appended row in which nothing was typed is dropped on moving.
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        // The appended, untouched row is gone, so row 1 is b again and two rows remain.
        clickRow(w.DBGrid1, 1);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);
        QCOMPARE(DM->FD_cust->asInt(QStringLiteral("cid")), b);

        // A new row without its names is refused by the store when moving; it stays.
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        typeText(w.DBE_cname1, QStringLiteral("途中"));
        // Only the short name is filled in; the click away tries the save and the store refuses it
        // for the missing full name.
        clickRow(w.DBGrid1, 0);
        QCOMPARE(db.errors.size(), 1);
        QVERIFY(db.errors.first().contains(QStringLiteral("「顧客名」を入力してください")));
        // In the office's words alone, and the field to fill in has the focus.
        QVERIFY2(!db.errors.first().contains(QStringLiteral("constraint")),
                 qPrintable(db.errors.first()));
        // Polls until the full-name edit has the focus, as the focus may move only after queued
        // events are handled.
        QTRY_VERIFY(w.DBE_cname2->hasFocus());
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Insert);
        QCOMPARE(w.DBE_cname1->text(), QStringLiteral("途中"));
        // Cancel drops the refused row, so the store keeps its two customers.
        QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_c")).toInt(), 2);
}

void TestTFCust::ctrlDeleteRemovesAfterConfirmation() {
    TestDb db;
    const int a =
        db.addCustomer(QStringLiteral("相田"), QStringLiteral("相田"), QStringLiteral("アイダ"));
    const int b =
        db.addCustomer(QStringLiteral("井上"), QStringLiteral("井上"), QStringLiteral("イノウエ"));
    // A weekly row for b, to show it survives b's removal.
    db.exec(QStringLiteral("insert into t_w (cid, wno2) values (?, 1)"), {b});
    // a gets one pause and b two, so the remaining pauses show whose went.
    for (const int cid : {a, b, b})
        db.exec(QStringLiteral("insert into t_pause (cid, pfrom) values (?, '2026-12-01')"), {cid});
    kepo::TF_cust w;
    takeShownTexts();
    driveModal(w, [&] {
        clickRow(w.DBGrid1, 1);
        // With Cancel as the answer the question is shown but nothing is removed.
        queueAnswer(QMessageBox::Cancel);
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        const QStringList asked = takeShownTexts();
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith(QStringLiteral("レコードを削除しますか？")));
        QCOMPARE(w.DBGrid1->model()->rowCount(), 2);

        // With Ok the current customer b is removed and a becomes current.
        queueAnswer(QMessageBox::Ok);
        QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(w.DBGrid1->model()->rowCount(), 1);
        QCOMPARE(w.DBT_cid->text(), QString::number(a));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    // The joined remaining ids read as one number, a.
    QCOMPARE(db.joined("select cid from t_c order by cid", {}, ",").toInt(), a);
    // The weekly rows of a removed customer stay where they are; its pauses
    // go with it, another customer's stay.
    QCOMPARE(db.scalar(QStringLiteral("select count(*) from t_w where cid = ?"), {b}).toInt(), 1);
    // Only a's single pause remains.
    QCOMPARE(db.joined(QStringLiteral("select cid from t_pause")), QString::number(a));
}

// Each row types kanaBefore by hand, feeds the steps into the full-name edit, then expects the
// name shown and the kana field's final text.
void TestTFCust::readingCapture_data() {
    QTest::addColumn<QString>("kanaBefore"); // typed by hand first
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kana");

    // The kana field gets, for each commit, the last hiragana pre-edit before conversion: ア plus
    // ヤマダ and ハナコ; the candidate switch from 花子 to 華子 changes nothing.
    QTest::newRow("family and given name appended to typed kana")
        << "ア" << QStringList{"p:や", "p:やm",  "p:やま",   "p:やまだ", "p:山田", "c:山田",
                               "p:は", "p:はな", "p:はなこ", "p:花子",   "p:華子", "c:華子"}
        << "山田華子"
        << "アヤマダハナコ";
    // Half-width katakana pre-edit is read too: the last one before conversion, ｻﾄﾞｳ, gives サドウ,
    // not the first ｻﾄｳ.
    QTest::newRow("half-width katakana pre-edit")
        << "" << QStringList{"p:ｻﾄｳ", "p:ｻﾄﾞｳ", "p:佐藤", "c:佐藤"} << "佐藤"
        << "サドウ";
    QTest::newRow("kana committed as it is")
        << "" << QStringList{"p:さとう", "c:さとう"} << "さとう"
        << "サトウ";
    QTest::newRow("katakana candidate")
        << "" << QStringList{"p:まりー", "p:マリー", "c:マリー"} << "マリー"
        << "マリー";
    // Keys typed without the input method add no reading, so the kana typed by hand stays.
    QTest::newRow("plain typing adds nothing") << "カナ" << QStringList{"k:Smith"} << "Smith"
                                               << "カナ";
    QTest::newRow("commit without pre-edit adds nothing")
        << "" << QStringList{"c:＃", "k:1"} << "＃1"
        << "";
    // A pre-edit emptied just before the commit does not lose the reading already seen.
    QTest::newRow("pre-edit hidden just before the commit")
        << "" << QStringList{"p:やまだ", "p:山田", "x:", "c:山田"} << "山田"
        << "ヤマダ";
    // A composition emptied twice before a mark is committed gives no reading.
    QTest::newRow("dropped composition reads nothing")
        << "" << QStringList{"p:たなか", "x:", "x:", "c:＃"} << "＃"
        << "";
    // A partial commit takes the reading やまだ for 山田 and leaves はなこ for the next commit.
    QTest::newRow("partial commit keeps the rest for the next")
        << "" << QStringList{"p:やまだはなこ", "p:山田はなこ", "c:山田|はなこ", "p:花子", "c:花子"}
        << "山田花子"
        << "ヤマダハナコ";
    // As a Japanese input method (mozc, through ibus) delivers them, typed
    // into the edit key by key: each commit is followed by an emptied
    // pre-edit, Escape and Backspace empty the pre-edit before a space is
    // committed on its own.
    QTest::newRow("typed: satou Spc Enter hanako Esc Spc hanako Spc Enter")
        << ""
        << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:砂糖 c:砂糖 x: p:ｈ p:は p:はｎ p:はな p:はなｋ "
               "p:はなこ x: c:　 p:ｈ p:は p:はｎ p:はな p:はなｋ p:はなこ p:花子 c:花子 x:")
        << "砂糖　花子"
        << "サトウハナコ";
    QTest::newRow("typed: satou Esc Spc")
        << "カナ" << seq("p:ｓ p:さ p:さｔ p:さと p:さとう x: c:　") << "　"
        << "カナ";
    QTest::newRow("typed: sa BS Spc") << "カナ" << seq("p:ｓ p:さ x: c:　") << "　"
                                      << "カナ";
    QTest::newRow("typed: satou Spc Enter hana BS BS Spc hanako Spc Enter")
        << ""
        << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:砂糖 c:砂糖 x: p:ｈ p:は p:はｎ p:はな p:は x: "
               "c:　 p:ｈ p:は p:はｎ p:はな p:はなｋ p:はなこ p:花子 c:花子 x:")
        << "砂糖　花子"
        << "サトウハナコ";
    // Only 佐藤 is committed; the rest is dropped by Escape, so the kana is サトウ.
    QTest::newRow("typed: satouhanako Spc Ctrl+Down Esc Esc (first part kept)")
        << ""
        << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:さとうｈ p:さとうは p:さとうはｎ p:さとうはな "
               "p:さとうはなｋ p:さとうはなこ p:佐藤花子 c:佐藤 p:花子 p:はなこ x:")
        << "佐藤"
        << "サトウ";
    // The committed part was shown as katakana before it was committed, and that text is its
    // reading; 華子 then reads from はなこ.
    QTest::newRow("typed: satouhanako Spc Ctrl+Down Spc Enter (rest converted again)")
        << ""
        << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:さとうｈ p:さとうは p:さとうはｎ p:さとうはな "
               "p:さとうはなｋ p:さとうはなこ p:サトウ花子 c:サトウ p:花子 p:華子 c:華子 x:")
        << "サトウ華子"
        << "サトウハナコ";
    QTest::newRow("typed: itou Spc ume Spc Enter (typing on commits the conversion)")
        << "" << seq("p:い p:いｔ p:いと p:いとう p:伊藤 c:伊藤 p:う p:うｍ p:うめ p:梅 c:梅 x:")
        << "伊藤梅"
        << "イトウウメ";
    QTest::newRow("typed: satou Spc Spc Enter (second candidate)")
        << "" << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:砂糖 p:佐藤 c:佐藤 x:") << "佐藤"
        << "サトウ";
    QTest::newRow("typed: satou F7 Enter")
        << "" << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:サトウ c:サトウ x:") << "サトウ"
        << "サトウ";
    QTest::newRow("typed: satou F8 Enter")
        << "" << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:ｻﾄｳ c:ｻﾄｳ x:") << "ｻﾄｳ"
        << "サトウ";
    // Escape drops たなか, then 。 is committed: a mark adds nothing.
    QTest::newRow("typed: tanaka Esc . Enter")
        << "" << seq("p:ｔ p:た p:たｎ p:たな p:たなｋ p:たなか x: p:。 c:。 x:") << "。"
        << "";
    // A last n shows as a letter until the conversion makes it ん.
    QTest::newRow("typed: ken Spc Enter") << "" << seq("p:ｋ p:け p:けｎ p:県 c:県 x:") << "県"
                                          << "ケン";
    // Committed without conversion, けｎ is still read, its letter n turning into ン.
    QTest::newRow("typed: ken Enter") << "" << seq("p:ｋ p:け p:けｎ c:けｎ x:") << "けｎ"
                                      << "ケン";
    QTest::newRow("typed: satoujun Spc Enter")
        << ""
        << seq("p:ｓ p:さ p:さｔ p:さと p:さとう p:さとうｊ p:さとうじゅ p:さとうじゅｎ p:砂糖順 "
               "c:砂糖順 x:")
        << "砂糖順"
        << "サトウジュン";
    // A foreign name: / is the middle dot, ~ the wave dash for a long vowel.
    QTest::newRow("typed: maria/ropesu F7 Enter")
        << ""
        << seq("p:ｍ p:ま p:まｒ p:まり p:まりあ p:まりあ・ p:まりあ・ｒ p:まりあ・ろ "
               "p:まりあ・ろｐ p:まりあ・ろぺ p:まりあ・ろぺｓ p:まりあ・ろぺす p:マリア・ロペス "
               "c:マリア・ロペス x:")
        << "マリア・ロペス"
        << "マリア・ロペス";
    QTest::newRow("typed: maria/ropesu F8 Enter")
        << ""
        << seq("p:ｍ p:ま p:まｒ p:まり p:まりあ p:まりあ・ p:まりあ・ｒ p:まりあ・ろ "
               "p:まりあ・ろｐ p:まりあ・ろぺ p:まりあ・ろぺｓ p:まりあ・ろぺす p:ﾏﾘｱ･ﾛﾍﾟｽ "
               "c:ﾏﾘｱ･ﾛﾍﾟｽ x:")
        << "ﾏﾘｱ･ﾛﾍﾟｽ"
        << "マリア・ロペス";
    QTest::newRow("typed: ma~ri Spc Enter")
        << "" << seq("p:ｍ p:ま p:ま〜 p:ま〜ｒ p:ま〜り p:ま〜理 c:ま〜理 x:") << "ま〜理"
        << "マ〜リ";
    // A click into another field while the conversion is open: Qt commits
    // it into the name; ibus then commits it once more into the field
    // clicked, fcitx5 does not ("f:name" clicks the edit of that name; the steps after
    // it go there). The note must stay empty in every row.
    QTest::newRow("typed: yamada Spc, click on the kana field")
        << ""
        << seq("p:ｙ p:や p:やｍ p:やま p:やまｄ p:やまだ p:山田 c:山田 f:DBE_ckana x: c:山田")
        << "山田"
        << "ヤマダ";
    QTest::newRow("typed: ken, click on the note")
        << "" << seq("p:ｋ p:け p:けｎ c:けｎ f:DBE_cetc2 x: c:けｎ") << "けｎ"
        << "ケン";
    QTest::newRow("typed: yamada Spc, click on the kana field, Spc")
        << "" << seq("p:やまだ p:山田 c:山田 f:DBE_ckana x: c:山田 c:　") << "山田"
        << "ヤマダ　";
    QTest::newRow("click on the kana field without a second commit, Spc")
        << "" << seq("p:やまだ p:山田 c:山田 f:DBE_ckana x: c:　") << "山田"
        << "ヤマダ　";
    // Other input methods deliver a commit and the next pre-edit in one
    // event, or commit a mark without showing it first.
    QTest::newRow("commit together with the next word's first pre-edit")
        << "" << seq("p:いとう p:伊藤 c:伊藤|う p:うめ p:梅 c:梅") << "伊藤梅"
        << "イトウウメ";
    QTest::newRow("dropped composition, then a mark committed at once")
        << "" << seq("p:たなか x: c:。") << "。"
        << "";
    // Ten characters typed by hand plus ヤマダ make 13, and the field keeps the first 12:
    // アイウエオカキクケコヤマ.
    QTest::newRow("cut at twelve characters")
        << "アイウエオカキクケコ" << QStringList{"p:やまだ", "p:山田", "c:山田"} << "山田"
        << "アイウエオカキクケコヤマ";
}

// Runs one row on a new customer; the note edit must stay empty whichever field the steps end in.
void TestTFCust::readingCapture() {
    QFETCH(QString, kanaBefore);
    QFETCH(QStringList, steps);
    QFETCH(QString, name);
    QFETCH(QString, kana);
    TestDb db;
    kepo::TF_cust w;
    driveModal(w, [&] {
        // A new row with a short name, so the close saves it without a refusal.
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        typeText(w.DBE_cname1, QStringLiteral("略"));
        typeText(w.DBE_ckana, kanaBefore);
        w.activateWindow(); // a click moves the focus only in the active window
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The steps start in the full-name edit, where the readings are taken from.
        w.DBE_cname2->setFocus();
        QLineEdit *edit = w.DBE_cname2;
        for (const QString &step : std::as_const(steps)) {
            // "f:" clicks the named edit, and the steps after it are sent there.
            if (step.startsWith(QLatin1String("f:"))) {
                edit = w.findChild<QLineEdit *>(step.mid(2));
                QVERIFY2(edit, qPrintable(step));
                QTest::mouseClick(edit, Qt::LeftButton);
                QVERIFY(edit->hasFocus());
                continue;
            }
            imeStep(edit, step);
        }
        QCOMPARE(w.DBE_cname2->text(), name);
        QCOMPARE(w.DBE_ckana->text(), kana);
        // A commit repeated after a click must not land in the note.
        QCOMPARE(w.DBE_cetc2->text(), QString());
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    QCOMPARE(db.scalar(QStringLiteral("select cname2 from t_c")).toString(), name);
    // The stored kana equals the shown one; coalesce turns a null kana into an empty string.
    QCOMPARE(db.scalar(QStringLiteral("select coalesce(ckana, '') from t_c")).toString(), kana);
    QCOMPARE(db.scalar(QStringLiteral("select coalesce(cetc2, '') from t_c")).toString(),
             QString());
}

// The same reading capture on a stored row: the conversion puts the dataset into Edit and adds to
// both name and kana.
void TestTFCust::readingCaptureOnBrowsedRow() {
    TestDb db;
    const int id =
        db.addCustomer(QStringLiteral("田中"), QStringLiteral("田中"), QStringLiteral("タナカ"));
    kepo::TF_cust w;
    driveModal(w, [&] {
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Browse);
        w.DBE_cname2->setFocus();
        // Cursor at the end without selecting, so the commit appends to 田中 instead of replacing
        // it.
        w.DBE_cname2->end(false);
        for (const char *step : {"p:じ", "p:じろう", "p:次郎", "c:次郎"})
            imeStep(w.DBE_cname2, QString::fromUtf8(step));
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Edit);
        QCOMPARE(w.DBE_cname2->text(), QStringLiteral("田中次郎"));
        QCOMPARE(w.DBE_ckana->text(), QStringLiteral("タナカジロウ"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select cname2 || '/' || ckana from t_c where cid = ?"), {id})
                 .toString(),
             QStringLiteral("田中次郎/タナカジロウ"));
}

// What goes into the kana field is stored as full-width katakana, the
// cursor after what was put in.
void TestTFCust::kanaFieldTakesFullWidthKatakana_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed"); // committed by the input method
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kana");
    QTest::addColumn<int>("cursorAfter");

    // Hiragana with an ideographic space: seven characters, cursor after all of them.
    QTest::newRow("typed in hiragana") << "" << 0 << "やまだ　はなこ"
                                       << ""
                                       << "ヤマダ　ハナコ" << 7;
    // Pasting at position 2 turns "ﾀﾞ ﾊﾟ" into ダ, a full-width space and パ, three characters, so
    // the cursor ends at 2 + 3 = 5.
    QTest::newRow("half-width pasted in the middle") << "ヤマハナコ" << 2 << ""
                                                     << "ﾀﾞ ﾊﾟ"
                                                     << "ヤマダ　パハナコ" << 5;
    // Three half-width characters become two, as the voiced mark joins its letter, so the cursor
    // ends at 2.
    QTest::newRow("half-width letter and mark typed one by one") << "" << 0 << "ｶﾞﾝ"
                                                                 << ""
                                                                 << "ガン" << 2;
}

void TestTFCust::kanaFieldTakesFullWidthKatakana() {
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, kana);
    QFETCH(int, cursorAfter);
    TestDb db;
    // An empty before leaves the kana null.
    db.addCustomer(QStringLiteral("山田"), QStringLiteral("山田"),
                   before.isEmpty() ? QVariant() : QVariant(before));
    kepo::TF_cust w;
    driveModal(w, [&] {
        w.DBE_ckana->setFocus();
        w.DBE_ckana->setCursorPosition(cursor);
        typeText(w.DBE_ckana, typed);
        // Pasting goes through the clipboard and Ctrl+V, as a user would.
        if (!pasted.isEmpty()) {
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(w.DBE_ckana, Qt::Key_V, Qt::ControlModifier);
        }
        QCOMPARE(w.DBE_ckana->text(), kana);
        QCOMPARE(w.DBE_ckana->cursorPosition(), cursorAfter);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    QCOMPARE(db.scalar(QStringLiteral("select ckana from t_c")).toString(), kana);
}

void TestTFCust::tooLongNoteRefusedAndCancelRestores() {
    TestDb db;
    const int id = db.addCustomer(QStringLiteral("田中"), QStringLiteral("田中一郎"),
                                  QStringLiteral("タナカ"));
    db.exec(QStringLiteral("update t_c set cetc2 = '元の備考' where cid = ?"), {id});
    const QString longNote =
        QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねの"); // 25
    kepo::TF_cust w;
    driveModal(w, [&] {
        w.DBE_cetc2->selectAll();
        typeText(w.DBE_cetc2, longNote);
        QCOMPARE(w.DBE_cetc2->text(), longNote); // the edit takes up to 40
        // Posting from the navigator: the store refuses 25 characters with one error naming the
        // 20-character limit, the dataset stays in Edit and the text stays.
        QTest::mouseClick(w.DBNavigator1->button(kepo::DBNavigator::Post), Qt::LeftButton);
        QCOMPARE(db.errors.size(), 1);
        QVERIFY2(
            db.errors.first().contains(QStringLiteral("「備考」に入力できるのは20文字までです")),
            qPrintable(db.errors.first()));
        QCOMPARE(DM->FD_cust->state(), kepo::Dataset::Edit);
        QCOMPARE(w.DBE_cetc2->text(), longNote);

        // Closing tries the same save: refused again, the window stays open.
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
        // The close's save adds a second error.
        QCOMPARE(db.errors.size(), 2);
        QVERIFY(w.isVisible());
        QCOMPARE(w.DBE_cetc2->text(), longNote);

        // Cancel puts back the stored note.
        QTest::mouseClick(w.B_Cancel, Qt::LeftButton);
        QCOMPARE(w.DBE_cetc2->text(), QStringLiteral("元の備考"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select cetc2 from t_c where cid = ?"), {id}).toString(),
             QStringLiteral("元の備考"));
}

// Names with characters beyond the basic plane and notes with quotes, a backslash, a percent sign,
// a semicolon and "--" must be stored and shown back unchanged.
void TestTFCust::textsRoundTrip() {
    TestDb db;
    const QString name1 = QStringLiteral("髙橋😀");
    const QString name2 = QStringLiteral("髙橋　𠮷子");
    const QString kana = QStringLiteral("タカハシ　ヨシコ");
    const QString note1 = QStringLiteral("O'k\"");
    const QString note2 = QStringLiteral("50% \\ 'a' \"b\" ; --");
    kepo::TF_cust w;
    driveModal(w, [&] {
        QTest::mouseClick(w.B_AddNew, Qt::LeftButton);
        typeText(w.DBE_cname1, name1);
        typeText(w.DBE_cname2, name2);
        typeText(w.DBE_ckana, kana);
        typeText(w.DBE_cetc1, note1);
        typeText(w.DBE_cetc2, note2);
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    QCOMPARE(db.scalar(QStringLiteral("select cname1 from t_c")).toString(), name1);
    QCOMPARE(db.scalar(QStringLiteral("select cname2 from t_c")).toString(), name2);

    QStringList shown;
    // Reopening shows the only customer, read back from the store.
    driveModal(w, [&] {
        shown = {w.DBE_cname1->text(), w.DBE_cname2->text(), w.DBE_ckana->text(),
                 w.DBE_cetc1->text(), w.DBE_cetc2->text()};
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(shown, (QStringList{name1, name2, kana, note1, note2}));
}

// A click on the half-shown last row scrolls the list while the button is
// down; the row highlighted, the fields and the row saved stay the clicked
// customer.
void TestTFCust::partlyVisibleRowIsTheOneEdited() {
    // Forty customers make the list taller than the grid, so the last row in view is shown only in
    // part.
    TestDb db;
    for (int i = 0; i < 40; ++i)
        db.addCustomer(QStringLiteral("客%1").arg(i), QStringLiteral("顧客%1").arg(i));
    kepo::TF_cust w;
    int clicked = 0;
    driveModal(w, [&] {
        QVERIFY(w.isVisible());
        // Gives the row clicked; 0 or less means no partly shown row was found.
        const int row = clickPartlyVisibleRow(w.DBGrid1);
        QVERIFY2(row > 0, "the list shows no partly visible row");
        // value returns 0 for a row beyond the list, which the check on clicked after the run
        // catches.
        clicked = listedIds(w.DBGrid1).value(row);
        // An empty result is required; otherwise its text becomes the failure message.
        const QString disagreement = rowDisagreement(w.DBGrid1, row);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(w.DBT_cid->text(), QString::number(clicked));
        QCOMPARE(w.DBE_cname2->text(),
                 db.scalar(QStringLiteral("select cname2 from t_c where cid = ?"), {clicked})
                     .toString());
        w.DBE_cetc1->setFocus();
        typeText(w.DBE_cetc1, QStringLiteral("済"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(clicked > 0);
    // Exactly one customer carries the note, and it is the one clicked.
    QCOMPARE(db.joined("select cid from t_c where cetc1 = '済' order by cid", {}, ","),
             QString::number(clicked));
}

// The level of care and the physician's word are stored from the keyboard;
// a confirmation date put back to its minimum is no date.
void TestTFCust::levelOfCareAndPhysiciansWord() {
    TestDb db;
    const int id = db.addCustomer(QStringLiteral("相田"), QStringLiteral("相田"));
    kepo::TF_cust w;
    driveModal(w, [&] {
        QCOMPARE(w.DBC_ccare->currentText(), QStringLiteral("（未入力）"));
        QCOMPARE(w.DBC_ccare->accessibleName(), QStringLiteral("要介護度"));
        w.DBC_ccare->setFocus();
        // Two Down presses move from the not-entered item to the second after it, stored as 2.
        QTest::keyClick(w.DBC_ccare, Qt::Key_Down);
        QTest::keyClick(w.DBC_ccare, Qt::Key_Down);
        QCOMPARE(w.DBC_ccare->currentText(), QStringLiteral("要支援2"));
        // Space ticks the doctor checkbox, stored as 1.
        QTest::keyClick(w.DBC_cdoctor, Qt::Key_Space);
        w.DBD_cdoctordate->setDate(QDate(2027, 1, 10));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QCOMPARE(db.scalar(QStringLiteral("select ccare || ',' || cdoctor || ',' || cdoctordate "
                                      "from t_c where cid = ?"),
                       {id})
                 .toString(),
             QStringLiteral("2,1,2027-01-10"));
    driveModal(w, [&] {
        QCOMPARE(w.DBC_ccare->currentText(), QStringLiteral("要支援2"));
        QVERIFY(w.DBC_cdoctor->isChecked());
        QCOMPARE(w.DBD_cdoctordate->date(), QDate(2027, 1, 10));
        // Setting the minimum date shows the no-date text, and closing stores the date as null.
        w.DBD_cdoctordate->setDate(w.DBD_cdoctordate->minimumDate());
        QCOMPARE(w.DBD_cdoctordate->text(), QStringLiteral("（なし）"));
        QTest::mouseClick(w.B_Close, Qt::LeftButton);
    });
    QVERIFY(db.scalar(QStringLiteral("select cdoctordate from t_c where cid = ?"), {id}).isNull());
}

KEPO_TEST_MAIN(TestTFCust)
#include "tst_tf_cust.moc"
