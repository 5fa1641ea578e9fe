// Fields that take dates and numbers as office staff use them: a wheel turned
// over a field that has no focus scrolls the window and changes nothing; a
// date is typed whole, and a date that is none or out of range is refused
// with a message.
#include "TestPrograms.h"
#include "ui/DateInput.h"
#include "ui/MessageBox.h"
#include "ui/WheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest>


using namespace kepo;

namespace {

// A window whose fields stand in a scroll area taller than it.
struct ScrollingForm {
    QScrollArea area;
    QWidget *page = new QWidget;
    QSpinBox *spin = new QSpinBox;
    DateInput *date = new DateInput(QDate(2026, 12, 14));
    QComboBox *combo = new QComboBox;
    QLineEdit *other = new QLineEdit;

    ScrollingForm() {
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(other);
        layout->addWidget(spin);
        layout->addWidget(date);
        layout->addWidget(combo);
        layout->addSpacing(2000);
        spin->setRange(0, 100);
        spin->setValue(50);
        combo->addItems({"入浴", "清拭", "訪問"});
        combo->setCurrentIndex(1);
        area.setWidget(page);
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }

    // The wheel turned once downwards over `w`; true when `w` took it (an
    // event it leaves goes on to the scroll area around it).
    bool wheelOver(QWidget *w) {
        const QPointF at(w->rect().center());
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &wheel);
        return wheel.isAccepted();
    }
    QVariant valueOf(QWidget *w) const {
        if (w == spin)
            return spin->value();
        if (w == date)
            return date->date();
        return combo->currentIndex();
    }
};

} // namespace

class TestFieldInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { keepWheelOffUnfocusedFields(); }
    void wheelScrollsPastAFieldWithoutTheFocus_data();
    void wheelScrollsPastAFieldWithoutTheFocus();
    void dateTypedWhole_data();
    void dateTypedWhole();
    void yearlyDateTypedAsMonthAndDay();
};

void TestFieldInput::wheelScrollsPastAFieldWithoutTheFocus_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("a number") << "spin";
    QTest::newRow("a date") << "date";
    QTest::newRow("a choice") << "combo";
}

void TestFieldInput::wheelScrollsPastAFieldWithoutTheFocus() {
    QFETCH(QString, field);
    ScrollingForm form;
    QWidget *w = field == "spin" ? static_cast<QWidget *>(form.spin)
                 : field == "date" ? static_cast<QWidget *>(form.date)
                                   : static_cast<QWidget *>(form.combo);
    form.other->setFocus();
    const QVariant before = form.valueOf(w);
    // The wheel gives the field no focus, and the field leaves the wheel to
    // the window around it.
    QCOMPARE(w->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!form.wheelOver(w));
    QCOMPARE(form.valueOf(w), before);
    QVERIFY(!w->hasFocus());
    // With the focus, the wheel changes the field as before.
    w->setFocus();
    QVERIFY(form.wheelOver(w));
    QVERIFY(form.valueOf(w) != before);
}

void TestFieldInput::dateTypedWhole_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");    // what the field holds then
    QTest::addColumn<QString>("refused"); // the message, if any
    const int year = QDate::currentDate().year();
    QTest::newRow("with slashes") << "2027/01/13" << QDate(2027, 1, 13) << "";
    QTest::newRow("without leading zeros") << "2027/1/9" << QDate(2027, 1, 9) << "";
    QTest::newRow("digits only") << "20270113" << QDate(2027, 1, 13) << "";
    QTest::newRow("with hyphens") << "2027-01-13" << QDate(2027, 1, 13) << "";
    QTest::newRow("month and day of this year") << "1/13" << QDate(year, 1, 13) << "";
    QTest::newRow("a day that does not exist")
        << "2027/02/30" << QDate(2026, 12, 14) << "「2027/02/30」は日付として読めません";
    QTest::newRow("before the first day") << "2015/12/31" << QDate(2026, 12, 14)
                                          << "2015/12/31 は入力できません。\n2016/01/01 から";
    QTest::newRow("not a date") << "13/45" << QDate(2026, 12, 14) << "は日付として読めません";
}

void TestFieldInput::dateTypedWhole() {
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QFETCH(QString, refused);
    ScrollingForm form;
    form.date->setMinimumDate(QDate(2016, 1, 1));
    QSignalSpy changed(form.date, &QDateEdit::dateChanged);
    form.date->setFocus();
    QCoreApplication::processEvents(); // the whole text selected on focus
    if (!refused.isEmpty())
        MessageBox::queueAnswer(QMessageBox::Ok);
    QTest::keyClicks(form.date, typed);
    form.other->setFocus(); // leaving the field reads it
    QTRY_COMPARE(form.date->date(), date);
    QCOMPARE(form.date->text(), date.toString("yyyy/MM/dd"));
    QCoreApplication::processEvents();
    const QStringList shown = MessageBox::takeShownTexts();
    if (refused.isEmpty()) {
        QCOMPARE(shown, QStringList());
        QCOMPARE(changed.size(), date == QDate(2026, 12, 14) ? 0 : 1);
    } else {
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(refused), qPrintable(shown.first()));
        QCOMPARE(changed.size(), 0);
    }
}

// A field of a yearly date shows month and day only and keeps its year
// (a leap year, so that 2/29 can be chosen).
void TestFieldInput::yearlyDateTypedAsMonthAndDay() {
    ScrollingForm form;
    form.date->setDisplayFormat("M/d");
    form.date->setDateRange(QDate(2000, 1, 1), QDate(2000, 12, 31));
    form.date->setDate(QDate(2000, 1, 1));
    for (const auto &[typed, expected] : {std::pair{"12/29", QDate(2000, 12, 29)},
                                          std::pair{"2/29", QDate(2000, 2, 29)},
                                          std::pair{"1/3", QDate(2000, 1, 3)},
                                          std::pair{"2027/08/13", QDate(2000, 8, 13)}}) {
        form.date->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(form.date, typed);
        form.other->setFocus();
        QCOMPARE(form.date->date(), expected);
        QCOMPARE(form.date->text(), expected.toString("M/d"));
    }
    QCoreApplication::processEvents();
    QCOMPARE(MessageBox::takeShownTexts(), QStringList());
}

KEPO_TEST_MAIN(TestFieldInput)
#include "tst_fieldinput.moc"
