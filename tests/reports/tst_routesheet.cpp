// 車両別訪問表 and 顧客カード on paper: each car on pages of its own, every
// page under the date, the car and its crew; a card a page per customer;
// every field printed whole, the longest a card holds included, as
// pdftotext reads the PDF back.
#include "PaperText.h"
#include "TestPrograms.h"

#include "reports/CellText.h"
#include "reports/CustomerCard.h"
#include "reports/RouteSheet.h"

#include <QRegularExpression>
#include <QTest>

using namespace kepo;

namespace {

// A text of `length` characters that no other field shares, so that finding
// it whole on paper means it was printed whole.
QString field(const QString &tag, int length) {
    QString text = tag;
    static const QString kana = QStringLiteral("あいうえおかきくけこさしすせそたちつてと");
    for (int i = 0; text.size() < length; ++i)
        text += kana.at(i % kana.size());
    return text;
}

RouteStop widestStop(int n) {
    RouteStop s;
    s.time = QStringLiteral("%1:00～%1:45").arg(8 + n, 2, 10, QLatin1Char('0'));
    s.name = QStringLiteral("顧客%1様").arg(n);
    s.address = field(QStringLiteral("住所%1").arg(n), 80);
    s.phone = QStringLiteral("090-0000-%1").arg(n, 4, 10, QLatin1Char('0'));
    s.parking = field(QStringLiteral("駐車%1").arg(n), 100);
    s.bathSetup = field(QStringLiteral("浴槽%1").arg(n), 200);
    s.water = field(QStringLiteral("給排水%1").arg(n), 200);
    s.precautions = field(QStringLiteral("注意%1").arg(n), 1000);
    s.travel = n > 0 ? QStringLiteral("移動 約20分（見積もり）") : QString();
    return s;
}

} // namespace

class TestRouteSheet : public QObject {
    Q_OBJECT
private slots:
    void everyCarUnderItsHeadingEveryFieldWhole();
    void aCardAPageEveryFieldWhole();
};

void TestRouteSheet::everyCarUnderItsHeadingEveryFieldWhole() {
    RouteCar first{QStringLiteral("1号車"), QStringLiteral("青木・伊藤～12:00・上田12:00～"), {}};
    for (int n = 0; n < 5; ++n)
        first.stops.append(widestStop(n));
    RouteCar second{QStringLiteral("2号車"), QString(), {widestStop(7)}};
    const ReportDocument doc = buildRouteSheets(QDate(2027, 1, 13), {first, second});
    QCOMPARE(doc.orientation, PageOrientation::Portrait);
    QVERIFY(doc.pages.size() >= 3); // the first car's stops take more than a page
    int firstCarPages = 0;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const QStringList texts = doc.texts(p);
        QVERIFY(texts.contains(QStringLiteral("2027/01/13（水）")));
        const bool ofFirst = texts.contains(QStringLiteral("車両：1号車"));
        QVERIFY(ofFirst != texts.contains(QStringLiteral("車両：2号車")));
        QVERIFY(texts.contains(ofFirst ? QStringLiteral("乗務員：青木・伊藤～12:00・上田12:00～")
                                       : QStringLiteral("乗務員：（未登録）")));
        firstCarPages += ofFirst ? 1 : 0;
        // Every cell holds its text at its own size.
        for (const ReportItem &item : doc.pages[p].items) {
            if (item.kind != ReportItem::Text || item.text.contains(QLatin1Char('[')))
                continue;
            const CellTextSetting set =
                setCellText(item.text, item.fontPx, item.rect.size(), item.hCenter, item.vCenter);
            QVERIFY2(!set.cut && set.scale >= 1.0, qPrintable(item.text.left(20)));
        }
    }
    QVERIFY(firstCarPages >= 2);
    QCOMPARE(doc.texts(doc.pages.size() - 1).contains(QStringLiteral("車両：2号車")), true);
    // On paper, every field of every stop whole.
    QString paper = paperText(doc);
    paper.remove(QRegularExpression(QStringLiteral("\\s"))).replace(QChar(0x301C), QChar(0xFF5E));
    for (const RouteStop &s : first.stops + second.stops)
        for (const QString &text :
             {s.name, s.address, s.phone, s.parking, s.bathSetup, s.water, s.precautions})
            QVERIFY2(paper.contains(text), qPrintable(text.left(10)));
}

void TestRouteSheet::aCardAPageEveryFieldWhole() {
    QList<CustomerCardRow> cards;
    for (int n = 1; n <= 3; ++n) {
        const RouteStop s = widestStop(n);
        cards.append({n, s.name, QStringLiteral("コキャク"), QStringLiteral("要介護5"),
                      QStringLiteral("123-4567"), s.address, s.phone,
                      field(QStringLiteral("緊急%1").arg(n), 60), s.parking, s.bathSetup, s.water,
                      s.precautions, field(QStringLiteral("ケアマネ%1").arg(n), 100),
                      QStringLiteral("35.6812, 139.7671")});
    }
    const ReportDocument doc = buildCustomerCards(cards);
    QCOMPARE(doc.pages.size(), 3); // the widest card still fits its page
    for (int p = 0; p < 3; ++p)
        QVERIFY(
            doc.texts(p).contains(QStringLiteral("顧客番号 %1　顧客%1様（コキャク）").arg(p + 1)));
    QString paper = paperText(doc);
    paper.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const CustomerCardRow &c : cards)
        for (const QString &text :
             {c.address, c.emergency, c.parking, c.bathSetup, c.water, c.precautions, c.careManager,
              c.position.simplified().remove(' ')})
            QVERIFY2(paper.contains(text), qPrintable(text.left(10)));
}

KEPO_TEST_MAIN(TestRouteSheet)
#include "tst_routesheet.moc"
