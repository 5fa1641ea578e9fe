// Customer pauses ("休止期間"): which days they cover, and which entries the
// register must refuse.
#include "TestPrograms.h"
#include "data/calendar/CustomerPauses.h"

#include <QTest>

using kepo::CustomerPause;

// Registering CustomerPause as a metatype lets QTest hold it in a data column and QFETCH take it
// back out; addColumn<CustomerPause> needs this.
Q_DECLARE_METATYPE(CustomerPause)

class TestCustomerPauses : public QObject {
    Q_OBJECT
private slots:
    void covers_data();
    void covers();
    void firstPauseOfList();
    void problem_data();
    void problem();
};

// Each row pairs a pause with a day and with whether pauseCovers must call that day paused. Both
// ends count as inside: for 1/5–1/18, the days 1/5 and 1/18 are paused, while 1/4 and 1/19 are
// not.
void TestCustomerPauses::covers_data() {
    QTest::addColumn<CustomerPause>("pause");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<bool>("paused");

    const CustomerPause stay{QDate(2027, 1, 5), QDate(2027, 1, 18), u"入院"_qs};
    QTest::newRow("day before") << stay << QDate(2027, 1, 4) << false;
    QTest::newRow("first day") << stay << QDate(2027, 1, 5) << true;
    QTest::newRow("inside") << stay << QDate(2027, 1, 11) << true;
    QTest::newRow("last day") << stay << QDate(2027, 1, 18) << true;
    QTest::newRow("day after") << stay << QDate(2027, 1, 19) << false;

    // Starts in December, ends inside January.
    const CustomerPause across{QDate(2026, 12, 20), QDate(2027, 1, 10), {}};
    // A pause that starts in the previous year still covers the days of January up to its end, so
    // the check compares whole dates and not days of one month.
    QTest::newRow("from before the month: 1st") << across << QDate(2027, 1, 1) << true;
    QTest::newRow("from before the month: last day") << across << QDate(2027, 1, 10) << true;
    QTest::newRow("from before the month: after") << across << QDate(2027, 1, 11) << false;
    QTest::newRow("from before the month: before") << across << QDate(2026, 12, 19) << false;

    // An invalid end date means the pause has no end: every day from the start onward is paused,
    // even a year later.
    const CustomerPause open{QDate(2027, 1, 20), QDate(), {}};
    QTest::newRow("no end: before") << open << QDate(2027, 1, 19) << false;
    QTest::newRow("no end: start") << open << QDate(2027, 1, 20) << true;
    QTest::newRow("no end: a year on") << open << QDate(2028, 1, 20) << true;

    const CustomerPause oneDay{QDate(2027, 2, 1), QDate(2027, 2, 1), {}};
    QTest::newRow("one day: that day") << oneDay << QDate(2027, 2, 1) << true;
    QTest::newRow("one day: next") << oneDay << QDate(2027, 2, 2) << false;

    // A pause whose end comes before its start covers no day at all, not even its own start date.
    // A pause with no valid start also covers nothing, and an invalid day is never paused.
    const CustomerPause reversed{QDate(2027, 1, 18), QDate(2027, 1, 5), {}};
    QTest::newRow("end before start covers nothing") << reversed << QDate(2027, 1, 10) << false;
    QTest::newRow("end before start, its start") << reversed << QDate(2027, 1, 18) << false;
    QTest::newRow("no start covers nothing")
        << CustomerPause{QDate(), QDate(2027, 1, 5), {}} << QDate(2027, 1, 1) << false;
    QTest::newRow("invalid day") << stay << QDate() << false;
}

void TestCustomerPauses::covers() {
    QFETCH(CustomerPause, pause);
    QFETCH(QDate, day);
    QFETCH(bool, paused);
    // The expected value is a bool, so an invalid day must give false.
    QCOMPARE(kepo::pauseCovers(pause, day), paused);
}

// pauseOn returns a pointer, or nullptr when no pause covers the day, so only the non-null cases
// read note.
void TestCustomerPauses::firstPauseOfList() {
    const QList<CustomerPause> pauses = {{QDate(2027, 1, 5), QDate(2027, 1, 8), u"入院"_qs},
                                         {QDate(2027, 1, 20), QDate(2027, 1, 25), u"旅行"_qs}};
    QCOMPARE(kepo::pauseOn(pauses, QDate(2027, 1, 4)), nullptr);
    QCOMPARE(kepo::pauseOn(pauses, QDate(2027, 1, 6))->note, u"入院"_qs);
    // 1/12 lies in the gap between the two pauses; 1/25, the last day of the second pause, still
    // finds it.
    QCOMPARE(kepo::pauseOn(pauses, QDate(2027, 1, 12)), nullptr);
    QCOMPARE(kepo::pauseOn(pauses, QDate(2027, 1, 25))->note, u"旅行"_qs);
    // An empty list always gives nullptr.
    QCOMPARE(kepo::pauseOn({}, QDate(2027, 1, 6)), nullptr);
}

// pauseProblem returns an empty QString for an entry the register accepts, and otherwise the
// message shown to the user.
void TestCustomerPauses::problem_data() {
    QTest::addColumn<CustomerPause>("pause");
    QTest::addColumn<QString>("problem");
    QTest::newRow("fine") << CustomerPause{QDate(2027, 1, 5), QDate(2027, 1, 8), {}} << QString();
    // An open end and a one-day pause are both accepted.
    QTest::newRow("no end is fine") << CustomerPause{QDate(2027, 1, 5), QDate(), {}} << QString();
    QTest::newRow("same day is fine")
        << CustomerPause{QDate(2027, 1, 5), QDate(2027, 1, 5), {}} << QString();
    // A missing start and an end before the start are refused, each with its own message.
    QTest::newRow("no start") << CustomerPause{QDate(), QDate(2027, 1, 8), {}}
                              << u"休止期間の開始日を入力してください。"_qs;
    QTest::newRow("end before start")
        << CustomerPause{QDate(2027, 1, 8), QDate(2027, 1, 5), {}}
        << u"休止期間の終了日が開始日より前です。終了日を開始日以降にしてください。"_qs;
}

void TestCustomerPauses::problem() {
    QFETCH(CustomerPause, pause);
    QFETCH(QString, problem);
    // The message must match the text exactly, so any change in its wording must also be made
    // here.
    QCOMPARE(kepo::pauseProblem(pause), problem);
}

KEPO_TEST_APPLESS_MAIN(TestCustomerPauses)
#include "tst_customerpauses.moc"
