#pragma once

#include "Connection.h"
#include "Dataset.h"
#include "DatasetModel.h"

#include <QObject>

namespace kepo {

// The data module: the one road to the database. It owns the connection,
// every dataset the windows and reports work on, and the models (data
// sources) that bind grids to them. Windows never open connections of
// their own; they open, move through, edit and close these datasets.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    Connection FDConnection1;

    // Editable datasets and scratch queries.
    Dataset *FD_jigyo;           // t_j by jid
    Dataset *FD_cust;            // t_c: unflagged first, then kana, then cid
    Dataset *FD_w;               // t_w of FD_cust's current customer
    Dataset *FD_n;               // tm_n by nid; refuses an empty short name
    Dataset *FD_car;             // tm_car by carid
    Dataset *FD_staff;           // t_staff: those with the office first, then kana, then stid
    Dataset *FD_Plan;            // t_s by date and start; filtered to a month
    Dataset *FD_createplan;      // t_createplan by cid
    Dataset *FD_WeekToPlanCheck; // free SQL of the expansion
    Dataset *FD_iPlan;           // free SQL of the expansion
    Dataset *FDq;                // free SQL of the day board's save

    // Read-only plan and report queries.
    Dataset *FDQ_Plan;         // visits of one day (:sdate) with names
    Dataset *FDQ_PlanExistDay; // days (:sd .. :ed) that have visits, as "3", "12"
    Dataset *FDQ_Plan_Report;  // visits of a range (:sdate .. :edate) for print
    Dataset *FDQ_cust_Report;  // unflagged customers
    Dataset *FDQ_week_Report;  // weekly rows of FDQ_cust_Report's customer

    // Data sources: the models grids bind to.
    DatasetModel *DS_cust;
    DatasetModel *DS_w;
    DatasetModel *DS_n;
    DatasetModel *DS_car;
    DatasetModel *DS_staff;
    DatasetModel *DS_createplan;
    DatasetModel *DS_Plan;
    DatasetModel *DS_cust_Report;

    // Name masking of printed visit lists and charts.
    bool isKuro = false;

    // Closes every dataset, then the connection (compaction needs the file free).
    void closeAll();

private:
    void FD_nBeforePost();
    void createDatasets();
};

// The one instance, created second at start-up.
inline TDM *DM = nullptr;

// Masks every second character with "●": 山田太郎 → 山●太●.
QString kuromaru(const QString &st);

// The texts of the service-content rule.
inline const QString kServiceNameEmptyMessage =
    QStringLiteral("サービス内容略に文字が入っていません\r\n変更を元に戻す場合は「変更のキャンセル"
                   "」を押してください");

} // namespace kepo
