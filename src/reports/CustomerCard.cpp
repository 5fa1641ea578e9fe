/*
 * Builds the customer cards. Each customer gets a separate banded report with its own header and
 * page-number footer. That report is paginated on its own, and its pages are appended to one
 * document in the given order. The header holds the title and a line with the customer's number,
 * name and kana. Every labelled field is a body band, so a long card can break only between
 * fields.
 */
#include "CustomerCard.h"

#include "FieldRows.h"

namespace kepo {

namespace {

constexpr int kFontPx = 13;
constexpr double kLabelWidth = 170;
constexpr double kFooterHeight = 22.67718;

} // namespace

ReportDocument buildCustomerCards(const QList<CustomerCardRow> &customers) {
    const double width = printableSize(PageOrientation::Portrait).width();
    ReportDocument doc;
    doc.name = QStringLiteral("frxr_card");
    doc.title = QStringLiteral("顧客カード");
    doc.orientation = PageOrientation::Portrait;
    for (const CustomerCardRow &c : customers) {
        BandReport report;
        report.orientation = PageOrientation::Portrait;
        report.pageHeader.height = 74;
        report.pageHeader.items.append(
            textCell(0, 0, 200, 30, QStringLiteral("顧客カード"), 24, false));
        report.pageHeader.items.append(textCell(
            0, 40, width, 24,
            QStringLiteral("顧客番号 %1　%2（%3）").arg(c.cid).arg(c.name, c.kana), 16, false));
        report.pageFooter.height = kFooterHeight;
        ReportItem footer =
            textCell(width / 2 - 60, 0, 120, kFieldLineHeight,
                     kPageField + QLatin1Char('/') + kTotalPagesField, kFontPx, false);
        footer.hCenter = true;
        report.pageFooter.items.append(footer);
        // A row a band, so a page breaks between rows.
        const QList<QPair<QString, QString>> rows{
            {QStringLiteral("要介護度"), c.careLevel},
            {QStringLiteral("郵便番号"), c.postcode},
            {QStringLiteral("住所"), c.address},
            {QStringLiteral("電話"), c.phone},
            {QStringLiteral("緊急連絡先"), c.emergency},
            {QStringLiteral("駐車場所"), c.parking},
            {QStringLiteral("浴槽の設置場所・搬入経路"), c.bathSetup},
            {QStringLiteral("給排水"), c.water},
            {QStringLiteral("注意事項"), c.precautions},
            {QStringLiteral("ケアマネジャー"), c.careManager},
            {QStringLiteral("位置（緯度, 経度）"), c.position},
        };
        for (const auto &row : rows) {
            Band band;
            // Each field is laid from y 0 in its own band. appendFieldRows returns the y under
            // that single row, which is therefore the band's height.
            band.height = appendFieldRows(band, 0, width, kLabelWidth, {row}, kFontPx);
            report.body.append(band);
        }
        // Only the pages of the per-customer document are kept. Its name, title and orientation
        // come from doc, set above.
        doc.pages += paginate(report).pages;
    }
    return doc;
}

} // namespace kepo
