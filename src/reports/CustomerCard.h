#pragma once

#include "ReportModel.h"

#include <QList>
#include <QString>

// "顧客カード": one A4 page per customer with the whole card, for the
// office's file. The rows come as the reader gives them (names and address
// masked there while masking is on); a text too long for one page still
// wraps whole and goes on to the next page under the customer's heading.
namespace kepo {

struct CustomerCardRow {
    int cid = 0;
    QString name; // as printed: masked while masking is on
    QString kana;
    QString careLevel; // 要介護3
    QString postcode;
    QString address; // both lines, as printed
    QString phone;
    QString emergency; // name（relation） phone
    QString parking;
    QString bathSetup;
    QString water;
    QString precautions;
    QString careManager; // 事業所 担当者 電話 FAX
    QString position;    // "35.6812, 139.7671"; empty when unknown
};

ReportDocument buildCustomerCards(const QList<CustomerCardRow> &customers);

} // namespace kepo
