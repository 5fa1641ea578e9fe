#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>

class QSqlDatabase;
class QSqlError;

// What happened at the visits of a month (at most 31 days), per customer:
// the counts the office reports to each care manager, the marks of the
// printed month and the rows of the billing CSV. The visits are read as
// plain rows in one query; everything else is worked out from them.
namespace kepo {

// One visit with its result, its customer and what its service gives.
struct ResultVisit {
    int sid = 0;
    QDate date;
    int cid = 0;
    QString name;      // the customer's full name (cname2); empty when the row is missing
    int careLevel = 0; // t_c.ccare
    int start = 0;     // planned start, minutes since midnight
    int minutes = 0;   // planned duration
    int state = 0;     // t_s.sstate: 0 未入力, 1 実施, 2 中止
    int bath = 0;      // t_s.sbath: 0 全身浴, 1 部分浴・清拭
    int team = 0;      // t_s.steam: 0 看護職員＋介護職員, 1 介護職員のみ
    int doneFrom = -1; // the times it took place; -1 where none was entered
    int doneTo = -1;
    int cancel = -1; // t_s.scancel; -1 for none
    QString cancelNote;
    int serviceKind = 0; // tm_n.nkind: 0 全身浴, 1 清拭・部分浴, 2 入浴なし
};

// The stored number of a service content that gives no bath.
constexpr int kServiceWithoutBath = 2;
// How many reasons a cancellation may have (cancelReasonNames).
constexpr int kCancelReasons = 6;

// One customer's month. A visit done whose service gives no bath counts as
// done but under neither kind of bath, so doneFull + donePartial may be
// less than done.
struct CustomerResults {
    int cid = 0;
    QString name;
    int careLevel = 0;
    int planned = 0;                                // 予定: every visit of the range
    int done = 0;                                   // 実施
    int doneFull = 0;                               // of those, 全身浴
    int donePartial = 0;                            // of those, 部分浴・清拭
    int careWorkersOnly = 0;                        // of those done, 介護職員のみ
    int cancelled = 0;                              // 中止
    std::array<int, kCancelReasons> cancelledFor{}; // 中止 by its reason
    int notEntered = 0;                             // 未入力
};

// Reads the visits of `first` to `last` (both included) with their results,
// customers and service kinds, in date and start order, in one query. A
// visit whose customer or service content row is missing is kept (billing
// needs every visit), with an empty name, care level 0 and a bath service.
// False with `error` set.
bool readResultVisits(const QSqlDatabase &db, const QDate &first, const QDate &last,
                      QList<ResultVisit> *visits, QSqlError *error);

// The counts per customer, in customer number order; customers without
// visits in `visits` have no entry.
QList<CustomerResults> countResults(const QList<ResultVisit> &visits);

// The mark of a visit on the printed month: 実 (done, a full bath), 清 (done,
// a partial bath or wipe), 中 (cancelled), else empty (not entered, or done
// without a bath).
QString resultMark(const ResultVisit &visit);

// A range of results has a column per day on paper: at most a month.
inline constexpr int kResultsMaxDays = 31;
// What a longer range is told.
QString resultsTooLong();

// The time a visit began and ended: the times it took place where they
// were entered, else the planned ones ("09:00"; a planned end past
// midnight reads "24:30").
QString resultStartText(const ResultVisit &visit);
QString resultEndText(const ResultVisit &visit);

// The visits before `today` whose result is still 未入力, in their order.
QList<ResultVisit> pastNotEntered(const QList<ResultVisit> &visits, const QDate &today);

// The question before printing or writing results while past visits are
// still 未入力: their count, at most `maxLines` of them (date, time,
// customer), "ほかn件" for the rest, and whether to go on with `action`
// ("印刷", "出力"). Empty when there are none.
QString pastNotEnteredQuestion(const QList<ResultVisit> &visits, const QDate &today,
                               const QString &action, int maxLines = 20);

} // namespace kepo
