// The rules every bound control keeps, whichever row it is bound to: what
// it shows of a stored value, what the user's input stands for, that input
// the row refuses is not left on screen, and that showing a row is never
// taken for input.
#include "TestPrograms.h"
#include "ui/BoundControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

using namespace kepo;

namespace {

// One field of a row in memory, counting what reaches it.
struct Row {
    QVariant value;
    bool refuses = false;
    QVariantList stored;
    std::function<void()> echo; // what the row does once it took a value
    BoundRow bound() {
        return {[this] { return value; },
                [this](const QVariant &v) {
                    stored << v;
                    if (refuses)
                        return false;
                    value = v;
                    if (echo)
                        echo();
                    return true;
                }};
    }
};

} // namespace

class TestBoundControls : public QObject {
    Q_OBJECT
private slots:
    void textNullStaysNullAndRefusalShowsTheRow();
    void everyToggleIsStoredButShowingIsNot();
    void comboStoresItemDataAndShowsNothingForUnknown();
    void dateShowsMinimumForNone();
};

void TestBoundControls::textNullStaysNullAndRefusalShowsTheRow() {
    QLineEdit edit;
    Row row;
    const ShowRow show = bindTextControl(&edit, row.bound());
    // The row's echo while the input is stored does not overwrite the typing.
    row.echo = [&] {
        row.value = QStringLiteral("echo");
        show();
    };
    show();
    QCOMPARE(edit.text(), QString());
    QTest::keyClicks(&edit, "ab");
    QCOMPARE(row.stored, (QVariantList{"a", "ab"}));
    QCOMPARE(edit.text(), QStringLiteral("ab"));
    row.echo = nullptr;

    // Emptied where the field was null: null; where it held text: empty text.
    for (const QVariant &was : {QVariant(), QVariant(QStringLiteral("x"))}) {
        row.value = was;
        show();
        row.stored.clear();
        edit.setFocus();
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_A);
        row.value = was;
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(row.stored.size(), 2);
        QCOMPARE(row.stored.last().isNull(), was.isNull());
        QCOMPARE(row.stored.last().toString(), QString());
    }

    row.value = QDate(2027, 1, 13);
    show();
    QCOMPARE(edit.text(), QStringLiteral("2027/01/13"));
    row.refuses = true;
    QTest::keyClicks(&edit, "9");
    QCOMPARE(edit.text(), QStringLiteral("2027/01/13")); // the row again, not the input
}

void TestBoundControls::everyToggleIsStoredButShowingIsNot() {
    QCheckBox check;
    Row row;
    const ShowRow show = bindCheckControl(&check, row.bound());
    row.value = true;
    show();
    QVERIFY(check.isChecked());
    QVERIFY(row.stored.isEmpty());
    check.toggle(); // a screen reader's toggle, the keyboard's space
    check.click();
    check.setChecked(false);
    QCOMPARE(row.stored, (QVariantList{false, true, false}));
    row.refuses = true;
    check.toggle();
    QVERIFY(!check.isChecked());
}

void TestBoundControls::comboStoresItemDataAndShowsNothingForUnknown() {
    QComboBox combo;
    Row row;
    row.value = 7;
    const ShowRow show = bindComboControl(&combo, row.bound());
    show();
    QCOMPARE(combo.currentIndex(), -1);
    // Entries filled after binding: the row is shown again.
    combo.addItem(QStringLiteral("六"), 6);
    combo.addItem(QStringLiteral("七"), 7);
    QCOMPARE(combo.currentText(), QStringLiteral("七"));
    QVERIFY(row.stored.isEmpty());
    emit combo.activated(0);
    QCOMPARE(row.stored, QVariantList{6});
    row.value = 99;
    show();
    QCOMPARE(combo.currentIndex(), -1); // never another entry
    row.refuses = true;
    combo.setCurrentIndex(1);
    emit combo.activated(1);
    QCOMPARE(combo.currentIndex(), -1);
}

void TestBoundControls::dateShowsMinimumForNone() {
    QDateEdit edit;
    edit.setMinimumDate(QDate(2000, 1, 1));
    Row row;
    row.value = QStringLiteral("2027-01-13");
    const ShowRow show = bindDateControl(&edit, row.bound());
    show();
    QCOMPARE(edit.date(), QDate(2027, 1, 13));
    row.value = QVariant();
    show();
    QCOMPARE(edit.date(), QDate(2000, 1, 1));
    QVERIFY(row.stored.isEmpty());
    edit.setDate(QDate(2027, 2, 1));
    QCOMPARE(row.stored, QVariantList{QDate(2027, 2, 1)});
}

KEPO_TEST_MAIN(TestBoundControls)
#include "tst_boundcontrols.moc"
