// Expanding a month of weekly patterns into an office of some years: 300
// customers with two weekly rows of three weekdays each, January 2027 (31
// days), into a database that already holds 100,000 visits. The office
// keeps its calendar: holidays closed, 20 closed-day entries (the year end
// and summer ranges, 18 single dates, 2 of them in January) and 50 customers
// with a pause that reaches into the month. Beside the real
// expansion: the same visits with one committed statement each, and the
// same rows through one prepared insert in one transaction (the floor).
// The expansion runs on the file (server:0) and on a PostgreSQL server on
// the same machine (server:1); the comparisons on the file.
#include "BenchServer.h"
#include "TestDb.h"

#include "data/records/TDM.h"

#include "weekly/Expansion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace {

constexpr int kYear = 2027;
constexpr int kMonth = 1;
const QString kFirst = QStringLiteral("2027-01-01");
const QString kLast = QStringLiteral("2027-01-31");

struct Office {
    explicit Office(TestDb::Store store) : db(store) {}
    TestDb db;
    QList<QVariantList> visits; // the rows the expansion makes, for the comparisons
};

// The office on the file and on the server.
std::unique_ptr<Office> offices[2];

Office &expandOffice(std::int64_t server = 0) {
    std::unique_ptr<Office> &office = offices[server];
    if (office) {
        // The expansion works on the program's data module.
        kepo::DM = office->db.dm();
        return *office;
    }
    office = std::make_unique<Office>(benchStore(server));
    TestDb &db = office->db;
    db.fillGenerated(300, 100000, QDate(2024, 1, 1), 3 * 365);
    db.exec("BEGIN");
    // Monday, Wednesday, Friday on car 1 + n % 10; Tuesday, Thursday, Saturday on car 11.
    db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wetc1, wetc2, wno2, wno4, wno6) "
            "select cid, 1 + cid % 10, 1, 8 + cid % 12, 5 * (cid % 12), 45, 'メモ', '玄関は裏口', "
            "1, 1, 1 from t_c");
    db.exec("insert into t_w (cid, carid, nid, ws1, ws2, wss, wno3, wno5, wno7) "
            "select cid, 11, 2, 9 + cid % 10, 30, 60, 1, 1, 1 from t_c");
    db.exec("update t_jcal set jholiday = 1");
    db.exec("insert into t_closedrange (rfrom, rto, rnote) values ('12-29', '01-03', '年末年始'), "
            "('08-13', '08-15', '夏季休業')");
    for (int i = 0; i < 18; ++i)
        db.exec("insert into t_closeddate (ddate, dnote) values (?, '研修')",
                {QDate(2027, 1, 8).addDays(i * 19).toString(Qt::ISODate)});
    for (int cid = 1; cid <= 50; ++cid) {
        const QDate from = QDate(2026, 12, 20).addDays(cid % 30);
        db.exec("insert into t_pause (cid, pfrom, pto, pnote) values (?, ?, ?, '入院')",
                {cid, from.toString(Qt::ISODate),
                 cid % 5 == 0 ? QVariant()
                              : QVariant(from.addDays(10 + cid % 20).toString(Qt::ISODate))});
    }
    db.exec("COMMIT");
    kepo::refillCandidates();
    // The visits the expansion makes, read back from one run.
    kepo::expandMonth(kYear, kMonth);
    QSqlQuery q = db.exec("select sdate, cid, carid, nid, ss1, ss2, sss, setc1, setc2 from t_s "
                          "where sdate between ? and ? order by sid",
                          {kFirst, kLast});
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 9; ++i)
            row << q.value(i);
        office->visits << row;
    }
    // The databases go before the application object (and the server) do.
    qAddPostRoutine([] {
        for (std::unique_ptr<Office> &o : offices)
            o.reset();
    });
    return *office;
}

void clearMonth(TestDb &db) {
    db.exec("delete from t_s where sdate between ? and ?", {kFirst, kLast});
}

int visitsInMonth(TestDb &db) {
    return db.scalar("select count(*) from t_s where sdate between ? and ?", {kFirst, kLast})
        .toInt();
}

const char *kInsert = "insert into t_s (sdate,cid,carid,nid,ss1,ss2,sss,setc1,setc2) "
                      "values (?,?,?,?,?,?,?,?,?)";

// replace 0: the month is empty before each run (the first expansion of a new
// month). replace 1: the month holds the visits of the previous run, which the
// expansion deletes first.
void BM_ExpandMonth(benchmark::State &state) {
    Office &o = expandOffice(state.range(1));
    const bool replace = state.range(0) == 1;
    for (auto _ : state) {
        if (!replace) {
            state.PauseTiming();
            clearMonth(o.db);
            state.ResumeTiming();
        }
        if (!kepo::expandMonth(kYear, kMonth))
            state.SkipWithError("expansion failed");
    }
    state.counters["visits"] = visitsInMonth(o.db);
}
BENCHMARK(BM_ExpandMonth)
    ->ArgNames({"replace", "server"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The month deleted, then every visit inserted by a statement of its own,
// each committed at once.
void BM_ExpandMonthPerStatement(benchmark::State &state) {
    Office &o = expandOffice();
    QSqlDatabase sql = o.db.dm()->FDConnection1.database();
    for (auto _ : state) {
        QSqlQuery del(sql);
        del.prepare("delete from t_s where sdate between ? and ?");
        del.addBindValue(kFirst);
        del.addBindValue(kLast);
        del.exec();
        for (const QVariantList &row : std::as_const(o.visits)) {
            QSqlQuery ins(sql);
            ins.prepare(kInsert);
            for (const QVariant &v : row)
                ins.addBindValue(v);
            if (!ins.exec())
                state.SkipWithError(ins.lastError().text().toUtf8().constData());
        }
    }
    state.counters["visits"] = visitsInMonth(o.db);
}
BENCHMARK(BM_ExpandMonthPerStatement)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same rows, one prepared insert, one transaction, into the
// empty month.
void BM_RawInsert(benchmark::State &state) {
    Office &o = expandOffice();
    QSqlDatabase sql = o.db.dm()->FDConnection1.database();
    for (auto _ : state) {
        state.PauseTiming();
        clearMonth(o.db);
        state.ResumeTiming();
        sql.transaction();
        QSqlQuery ins(sql);
        ins.prepare(kInsert);
        for (const QVariantList &row : std::as_const(o.visits)) {
            for (int i = 0; i < row.size(); ++i)
                ins.bindValue(i, row.at(i));
            if (!ins.exec())
                state.SkipWithError(ins.lastError().text().toUtf8().constData());
        }
        sql.commit();
    }
    state.counters["visits"] = visitsInMonth(o.db);
}
BENCHMARK(BM_RawInsert)->Unit(benchmark::kMillisecond);

} // namespace
