// Text typed or pasted into a bound edit reaches the file as it is seen:
// cut only between whole characters, without control characters, and
// within the field's length counted as the store counts it.
#include "TestDb.h"
#include "TestPrograms.h"
#include "TypeText.h"

#include "ui/DataBinding.h"
#include "ui/TextInput.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

using namespace kepo;

namespace {

// A customer's short name (4 characters) and note (the edit takes 40, the
// store 20), bound to the first customer.
struct Form {
    QWidget window;
    QLineEdit *shortName = new QLineEdit(&window);
    QLineEdit *note = new QLineEdit(&window);
    explicit Form(TDM *dm) {
        auto *l = new QVBoxLayout(&window);
        l->addWidget(shortName);
        l->addWidget(note);
        bindEdit(shortName, dm->FD_cust, "cname1");
        bindEdit(note, dm->FD_cust, "cetc2");
        window.show();
    }
    QLineEdit *edit(const QString &field) { return field == "cname1" ? shortName : note; }
};

// What was cut is told beside the edit, once per cut.
int toldCuts = 0;
// Counts a visible tooltip naming the 4-character limit, then hides it and waits until it is gone,
// so the next call does not count it again; toldCuts is shared by the whole process.
void noteToldCut() {
    if (QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("4 文字まで"))) {
        ++toldCuts;
        QToolTip::hideText(); // it fades out
        QTest::qWaitFor([] { return !QToolTip::isVisible(); });
    }
}

// Full means both marks at once: the kWidthReached property and the limit named in the accessible
// description.
bool showsFull(const QLineEdit *edit) {
    return edit->property(kWidthReached).toBool() &&
           edit->accessibleDescription().contains(QStringLiteral("4 文字まで"));
}

// Goes through the clipboard and Ctrl+V, so the text takes the edit's own paste path.
void paste(QLineEdit *edit, const QString &text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

class TestTextInput : public QObject {
    Q_OBJECT
private slots:
    void pastedTextIsStoredAsSeen_data();
    void pastedTextIsStoredAsSeen();
    void insertingAtTheLimitKeepsWhatWasThere();
    void noteEditTakesMoreThanTheStoreWhichSaysSo();
};

void TestTextInput::pastedTextIsStoredAsSeen_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");

    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString thumb = QString::fromUcs4(U"\U0001F44D\U0001F3FD"); // with a skin tone
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // cname1 counts code points: a plus five emoji is 6 and is cut to 4, which is a plus three
    // emoji in 7 UTF-16 units; four emoji, 8 units, fit whole.
    QTest::newRow("emoji at the cut") << "cname1"
                                      << "a" + smile.repeated(5) << "a" + smile.repeated(3);
    QTest::newRow("four emoji fit") << "cname1" << smile.repeated(4) << smile.repeated(4);
    // e and U+0301 are two code points; the limit falls between them, so the whole letter goes
    // rather than a bare e.
    QTest::newRow("letter with its mark")
        << "cname1" << QStringLiteral("abce\u0301") << QStringLiteral("abc");
    // The thumb with its skin tone is two code points: abc plus it makes 5, so both go; ab plus it
    // makes exactly 4 and stays.
    QTest::newRow("emoji with skin tone") << "cname1"
                                          << "abc" + thumb << "abc";
    QTest::newRow("skin tone fits") << "cname1"
                                    << "ab" + thumb << "ab" + thumb;
    // The family is five code points joined by U+200D; past the limit none of it is kept.
    QTest::newRow("family sequence") << "cname1"
                                     << "a" + family << "a";
    // Control characters are removed: the text after a NUL still arrives, and ESC goes while its
    // [31m stays.
    QTest::newRow("NUL") << "cetc2" << QString("Z") + QChar(0) + "abc"
                         << "Zabc";
    QTest::newRow("escape") << "cetc2" << QString("a\x1b[31mb") << "a[31mb";
    // Bidi override, pop and isolate marks are removed, so the stored text reads as shown.
    QTest::newRow("bidi override")
        << "cetc2" << QStringLiteral("abc\u202Efdp.exe\u202C") << "abcfdp.exe";
    QTest::newRow("bidi isolate") << "cetc2" << QStringLiteral("\u2067x\u2069y") << "xy";
    // A tab, a CR LF pair and a LF each become one space.
    QTest::newRow("tab") << "cetc2"
                         << "a\tb"
                         << "a b";
    QTest::newRow("line break") << "cetc2"
                                << "a\r\nb\nc"
                                << "a b c";
    // A lone high surrogate is dropped, so the store receives valid UTF-8.
    QTest::newRow("lone surrogate") << "cetc2" << QString("a") + QChar(0xD83D) + "b"
                                    << "ab";
    QTest::newRow("japanese") << "cetc2" << QStringLiteral("山田　花子")
                              << QStringLiteral("山田　花子");
}

void TestTextInput::pastedTextIsStoredAsSeen() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    TestDb db;
    db.addCustomer("a", QStringLiteral("顧客A"));
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    QLineEdit *edit = f.edit(field);
    // Selects the current value, so the paste replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    paste(edit, pasted);
    QCOMPARE(edit->text(), kept);
    QVERIFY(db.dm()->FD_cust->post());
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    // Byte for byte: valid UTF-8, nothing hidden behind a NUL.
    QCOMPARE(db.scalar(QStringLiteral("select %1 from t_c").arg(field)).toString().toUtf8().toHex(),
             kept.toUtf8().toHex());
    // The store's character count must equal the count of code points.
    QCOMPARE(db.scalar(QStringLiteral("select length(%1) from t_c").arg(field)).toInt(),
             int(kept.toUcs4().size()));
}

void TestTextInput::insertingAtTheLimitKeepsWhatWasThere() {
    TestDb db;
    db.addCustomer("abcd", QStringLiteral("顧客A"));
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    // A full edit shows it is full; what was cut is told and announced.
    QVERIFY(showsFull(f.shortName));
    f.shortName->setCursorPosition(1);
    // With the cursor after a, XY has no room: the text is unchanged and the cut is told once.
    paste(f.shortName, "XY");
    QCOMPARE(f.shortName->text(), QString("abcd")); // nothing fits: nothing inserted
    noteToldCut();
    QCOMPARE(toldCuts, 1);
    // Deletes the a before the cursor; at three characters both full marks are cleared.
    QTest::keyClick(f.shortName, Qt::Key_Backspace);
    QCOMPARE(f.shortName->text(), QString("bcd"));
    QVERIFY(!f.shortName->property(kWidthReached).toBool());
    QCOMPARE(f.shortName->accessibleDescription(), QString());
    // The typed e fills the fourth place: the edit shows it is full, yet toldCuts stays 1.
    typeText(f.shortName, "e"); // reaching the width cuts nothing
    QVERIFY(showsFull(f.shortName));
    noteToldCut();
    QCOMPARE(toldCuts, 1);
    // Removes that e again, leaving bcd with one place free.
    QTest::keyClick(f.shortName, Qt::Key_Backspace);
    QTest::keyClick(f.shortName, Qt::Key_Home);
    // X takes the free place and Y is dropped; the cursor stays after X and the cut is told.
    paste(f.shortName, "XY");
    QCOMPARE(f.shortName->text(), QString("Xbcd")); // the end of the insertion is left out
    QCOMPARE(f.shortName->cursorPosition(), 1);
    noteToldCut();
    QCOMPARE(toldCuts, 2);
    QTest::keyClick(f.shortName, Qt::Key_End);
    // A typed key that does not fit is refused and told like a paste; the dataset field already
    // holds Xbcd before any post.
    typeText(f.shortName, "e");
    QCOMPARE(f.shortName->text(), QString("Xbcd"));
    QCOMPARE(db.dm()->FD_cust->asString("cname1"), QString("Xbcd"));
    noteToldCut();
    QCOMPARE(toldCuts, 3);
}

void TestTextInput::noteEditTakesMoreThanTheStoreWhichSaysSo() {
    TestDb db;
    db.addCustomer("a", QStringLiteral("顧客A"));
    QVERIFY(db.dm()->FD_cust->open());
    Form f(db.dm());
    // Forty UTF-16 units: without the NUL 39 remain, within the edit's 40 but over the store's 20.
    const QString pasted = QString("Z") + QChar(0) + QString(38, QChar('x'));
    paste(f.note, pasted);
    QCOMPARE(f.note->text(), QString("Z") + QString(38, QChar('x')));
    // The post is refused with one error naming the field's limit, and the store still holds null.
    QVERIFY(!db.dm()->FD_cust->post());
    QCOMPARE(db.errors.size(), 1);
    QVERIFY2(db.errors.first().contains(QStringLiteral("「備考」に入力できるのは20文字までです")),
             qPrintable(db.errors.first()));
    QVERIFY(db.scalar("select cetc2 from t_c").isNull());
    // The edit's own limit is 40 characters.
    QTest::keyClick(f.note, Qt::Key_A, Qt::ControlModifier);
    // Forty-five y's pasted over the selection leave the edit's own 40.
    paste(f.note, QString(45, QChar('y')));
    QCOMPARE(f.note->text(), QString(40, QChar('y')));
}

KEPO_TEST_MAIN(TestTextInput)
#include "tst_textinput.moc"
