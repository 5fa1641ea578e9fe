// A required name left empty at closing, in every master window: the
// window stays open with its message, the focus goes to the empty edit,
// what was typed stays and nothing reaches the store; once the name is
// typed (or the change cancelled) the window closes and saves what it shows.
#include "TestPrograms.h"
#include "WindowDriver.h"

#include "TestDb.h"

#include "masters/TF_Naiyo.h"
#include "masters/TF_car.h"
#include "masters/TF_cust.h"
#include "masters/TF_j.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using kepo::MessageBox::queueAnswer;
using kepo::MessageBox::takeShownTexts;

namespace {

// A master window as the main menu opens it.
struct MasterWindow {
    // Owns the window, so it lives until the MasterWindow goes out of scope, after the test has
    // read its result.
    std::unique_ptr<QDialog> dialog;
    // Runs the given steps with the window open and returns driveModal's result, keeping the
    // concrete window type that dialog hides.
    std::function<bool(const std::function<void()> &)> drive;
};

// The pointer captured by drive is the same object dialog owns, so drive may only be called while
// dialog still holds it.
template <typename Window> MasterWindow make() {
    auto *w = new Window;
    return {std::unique_ptr<QDialog>(w),
            [w](const std::function<void()> &steps) { return driveModal(*w, steps); }};
}

// Maps a data row's window name to a new window; any other name, such as "office", opens TF_j.
MasterWindow open(const QString &name) {
    if (name == QLatin1String("customers"))
        return make<kepo::TF_cust>();
    if (name == QLatin1String("services"))
        return make<kepo::TF_Naiyo>();
    if (name == QLatin1String("cars"))
        return make<kepo::TF_car>();
    return make<kepo::TF_j>();
}

// "edit=text" pairs, typed in order; each edit is emptied first.
void typeInto(QWidget *window, const QStringList &pairs) {
    // Each pair splits at the first '=': the part before is the edit's object name, everything
    // after is the text, so "DBE_carname1=" only empties the edit.
    for (const QString &pair : pairs) {
        auto *edit = window->findChild<QLineEdit *>(pair.section(QLatin1Char('='), 0, 0));
        // A missing edit records a failure naming the pair and returns from typeInto.
        QVERIFY2(edit, qPrintable(pair));
        edit->setFocus();
        // The edit is emptied by keystrokes before typing, so the new text replaces the old
        // instead of adding to it.
        clearByKeys(edit);
        typeText(edit, pair.section(QLatin1Char('='), 1));
    }
}

// Finds a push button by object name and clicks it; a missing button records a failure naming it.
void click(QWidget *window, const QString &button) {
    auto *b = window->findChild<QPushButton *>(button);
    QVERIFY2(b, qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

// The two customer messages differ only in which name they cite; with both names empty the
// short-name one is expected.
const QString kCustomerShortNameEmpty =
    QStringLiteral("顧客名略称に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");
const QString kCustomerFullNameEmpty =
    QStringLiteral("顧客名に文字が入っていないので閉じれません。\r\n"
                   "変更を元に戻す場合は「変更のキャンセル」を押してください");
// Gives the customer count, ':' and the three texts of the highest cid; coalesce keeps the count
// when there is no row. With the one seeded customer plus a saved new one it reads "2:山田/山田花子/メモ".
const QString kLastCustomer =
    QStringLiteral("select count(*) || ':' || coalesce((select cname1 || '/' || cname2 || '/' || "
                   "cetc1 from t_c order by cid desc limit 1), '') from t_c");
// Gives the service count and the two names of the highest nid; the expected "4:" after a save
// means three services before it.
const QString kLastService =
    QStringLiteral("select count(*) || ':' || (select nname1 || '/' || nname2 from tm_n order by "
                   "nid desc limit 1) from tm_n");
// The car and office rows edit the first existing row, since they have no new-row button.
const QString kCarOne =
    QStringLiteral("select carname1 || '/' || caretc1 from tm_car where carid = 1");
// Joins the office fields with '|'; the expected result shows only the name and telephone taken
// from the typing, the other fields as stored.
const QString kOffice = QStringLiteral(
    "select jname || '|' || jadd || '|' || jtel || '|' || jfax || '|' || jtime from t_j");

} // namespace

class TestRequiredNames : public QObject {
    Q_OBJECT
private slots:
    void emptyAtClosing_data();
    void emptyAtClosing();
};

void TestRequiredNames::emptyAtClosing_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("newRowButton"); // empty: the first row is edited
    QTest::addColumn<QStringList>("typed");    // before closing, the name left empty
    QTest::addColumn<QString>("closeButton");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");      // empty: the window leaves the focus where it is
    QTest::addColumn<QStringList>("repair"); // empty: the change is cancelled
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("stored"); // once closed; empty: as before

    // A new customer gets its full name and note but no short name; closing is refused until the
    // short name is typed, then all three are saved.
    QTest::newRow("customer short name")
        << "customers"
        << "B_AddNew" << QStringList{"DBE_cname2=山田花子", "DBE_cetc1=メモ"} << "B_Close"
        << kCustomerShortNameEmpty << "DBE_cname1" << QStringList{"DBE_cname1=山田"}
        << kLastCustomer << "2:山田/山田花子/メモ";
    QTest::newRow("customer full name")
        << "customers"
        << "B_AddNew" << QStringList{"DBE_cname1=山田", "DBE_cetc1=メモ"} << "B_Close"
        << kCustomerFullNameEmpty << "DBE_cname2" << QStringList{"DBE_cname2=山田花子"}
        << kLastCustomer << "2:山田/山田花子/メモ";
    // With both names empty only the short-name message is shown; no repair means B_Cancel, and
    // the empty stored value means the query must still read as before.
    QTest::newRow("customer, both names: the short name first, then cancelled")
        << "customers"
        << "B_AddNew" << QStringList{"DBE_cetc1=メモ"} << "B_Close" << kCustomerShortNameEmpty
        << "DBE_cname1" << QStringList{} << kLastCustomer << "";
    QTest::newRow("service short name")
        << "services"
        << "B_New" << QStringList{"DBE_nname2=洗髪"} << "B_Close" << kepo::kServiceNameEmptyMessage
        << "DBE_nname1" << QStringList{"DBE_nname1=洗髪"} << kLastService << "4:洗髪/洗髪";
    QTest::newRow("service, new row cancelled")
        << "services"
        << "B_New" << QStringList{"DBE_nname2=洗髪"} << "B_Close" << kepo::kServiceNameEmptyMessage
        << "DBE_nname1" << QStringList{} << kLastService << "";
    // "DBE_carname1=" empties the first car's short name while its note is changed.
    QTest::newRow("car short name")
        << "cars"
        << "" << QStringList{"DBE_carname1=", "DBE_caretc1=点検"} << "B_Close"
        << "車両名略称が未入力です"
        << "DBE_carname1" << QStringList{"DBE_carname1=三号車"} << kCarOne << "三号車/点検";
    // The office window closes with B_OK and leaves the focus where it is, so the focus is not
    // checked.
    QTest::newRow("office name") << "office"
                                 << "" << QStringList{"DBE_jname=", "DBE_jtel=03-1234-5678"}
                                 << "B_OK"
                                 << "事業所名は入力必須です"
                                 << "" << QStringList{"DBE_jname=さくら入浴"} << kOffice
                                 << "さくら入浴|事業所住所|03-1234-5678|00-0000-0000|45";
}

void TestRequiredNames::emptyAtClosing() {
    QFETCH(QString, window);
    QFETCH(QString, newRowButton);
    QFETCH(QStringList, typed);
    QFETCH(QString, closeButton);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QStringList, repair);
    QFETCH(QString, query);
    QFETCH(QString, stored);
    TestDb db;
    // One existing customer makes the customer count start at 1, so a saved new customer reads
    // "2:".
    db.addCustomer(QStringLiteral("既存"), QStringLiteral("既存顧客"));
    MasterWindow m = open(window);
    QDialog *w = m.dialog.get();
    // Read before any change: it is compared while the close is refused and again at the end when
    // nothing is expected to be stored.
    const QString before = db.scalar(query).toString();
    // Drains messages shown while opening, so only the close's message is compared.
    takeShownTexts();

    // closed holds the modal run's result, which must be true once the repaired or cancelled
    // window closes.
    const bool closed = m.drive([&] {
        if (!newRowButton.isEmpty())
            click(w, newRowButton);
        typeInto(w, typed);
        // Ok answers the refusal message the first close shows.
        queueAnswer(QMessageBox::Ok);
        click(w, closeButton);
        // Exactly one message, the one for the empty name; a second message would show that the
        // close went on past the refusal.
        QCOMPARE(takeShownTexts(), QStringList{message});
        // The refused close leaves the window open.
        QVERIFY(w->isVisible());
        if (!focus.isEmpty())
            QCOMPARE(w->focusWidget()->objectName(), focus);
        // Every typed text is still in its edit, the emptied name included, so nothing was
        // reverted by the refusal.
        for (const QString &pair : std::as_const(typed))
            QCOMPARE(w->findChild<QLineEdit *>(pair.section('=', 0, 0))->text(),
                     pair.section('=', 1));
        // Nothing has reached the store while the close is refused.
        QCOMPARE(db.scalar(query).toString(), before);

        // Without a repair the change is cancelled, so the second close has nothing pending.
        if (repair.isEmpty())
            click(w, QStringLiteral("B_Cancel"));
        else
            typeInto(w, repair);
        click(w, closeButton);
    });
    // The second close must end the modal run with the window accepted.
    QVERIFY(closed);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    // The second close must not show any message.
    QCOMPARE(takeShownTexts(), QStringList());
    QVERIFY2(db.warnings.isEmpty(), qPrintable(db.warnings.join('\n')));
    QVERIFY2(db.errors.isEmpty(), qPrintable(db.errors.join('\n')));
    // An empty expected value means the store still reads as before the window was used.
    QCOMPARE(db.scalar(query).toString(), stored.isEmpty() ? before : stored);
}

KEPO_TEST_MAIN(TestRequiredNames)
#include "tst_requirednames.moc"
