/*
 * A modal dialog whose radio buttons choose what to write, with the date range enabled only for
 * choices that use one. On 出力 it checks the range and, for results, asks about past visits still
 * not entered. It then asks for a file name built from the title and range, writes with the chosen
 * encoding under the busy cursor, and reports the row count or the error. The crew table and the
 * month results have their own exporters, and every other choice goes through exportCsv with the
 * CsvKind from kind(). executeCrewTable and executeMonthResults preset the choice and the range
 * before showing the window.
 */
#include "TF_CsvExport.h"
#include "data/base/Clock.h"

#include "CsvEncodingBox.h"
#include "CsvWindowParts.h"
#include "PersonalData.h"
#include "ui/FileChoice.h"

#include "data/base/DataHooks.h"
#include "data/records/CrewRoster.h"
#include "data/records/MonthResults.h"
#include "data/records/TDM.h"
#include "data/store/StoreErrors.h"
#include "data/transfer/CsvExport.h"
#include "ui/DateInput.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kepo {

namespace {} // namespace

TF_CsvExport::TF_CsvExport(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_CsvExport"), QStringLiteral("CSV出力"),
                     QSize(440, 424));
    QLabel *whatTitle = nullptr;
    QFrame *what = csvBand(QStringLiteral("出力するデータ"), this, &whatTitle);
    R_cust = csvChoice("R_cust", QStringLiteral("顧客情報(&C)"), what);
    R_week = csvChoice("R_week", QStringLiteral("週間予定(&W)"), what);
    R_plan = csvChoice("R_plan", QStringLiteral("訪問予定（期間を指定）(&P)"), what);
    R_staff = csvChoice("R_staff", QStringLiteral("スタッフ(&S)"), what);
    R_crew = csvChoice("R_crew", QStringLiteral("乗務（期間を指定）(&D)"), what);
    R_result = csvChoice("R_result", QStringLiteral("実績（期間を指定）(&R)"), what);
    R_crewTable = csvChoice("R_crewTable", QStringLiteral("乗務表（31日以内の期間）(&T)"), what);
    R_results =
        csvChoice("R_results", QStringLiteral("月間実績・請求用（31日以内の期間）(&B)"), what);
    // Customers is only the starting choice; because the dialog is reused, later openings show
    // whatever was left chosen.
    R_cust->setChecked(true);
    const QDate today = currentDate();
    // The range starts as the current month, e.g. any day of February in a leap year gives the 1st
    // to the 29th.
    DT_From = new DateInput(QDate(today.year(), today.month(), 1), what);
    DT_From->setObjectName(QStringLiteral("DT_From"));
    DT_From->setAccessibleName(QStringLiteral("開始日"));
    DT_To = new DateInput(QDate(today.year(), today.month(), today.daysInMonth()), what);
    DT_To->setObjectName(QStringLiteral("DT_To"));
    DT_To->setAccessibleName(QStringLiteral("終了日"));
    for (QDateEdit *d : {DT_From, DT_To}) {
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setCalendarPopup(true);
    }
    auto *grid = new QGridLayout(what);
    grid->addWidget(whatTitle, 0, 0, 1, 4);
    grid->addWidget(R_cust, 1, 0, 1, 4);
    grid->addWidget(R_week, 2, 0, 1, 4);
    grid->addWidget(R_staff, 3, 0, 1, 4);
    grid->addWidget(R_plan, 4, 0, 1, 4);
    grid->addWidget(R_result, 5, 0, 1, 4);
    grid->addWidget(R_crew, 6, 0, 1, 4);
    grid->addWidget(R_crewTable, 7, 0, 1, 4);
    grid->addWidget(R_results, 8, 0, 1, 4);
    grid->addWidget(DT_From, 9, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), what), 9, 2);
    grid->addWidget(DT_To, 9, 3);
    // Column 0 stays an empty 16-pixel column, so the dates sit indented under the choices.
    grid->setColumnMinimumWidth(0, 16);
    // The dates are the range of the visits, the crews, the crew table or
    // the results written.
    auto enableRange = [this] {
        const bool range =
            crewTableChosen() || resultsChosen() || !csvTable(kind()).dateColumn.isEmpty();
        DT_From->setEnabled(range);
        DT_To->setEnabled(range);
    };
    for (QRadioButton *r :
         {R_cust, R_week, R_plan, R_staff, R_result, R_crew, R_crewTable, R_results})
        connect(r, &QRadioButton::toggled, this, enableRange);
    // Run once so the first state matches the starting choice.
    enableRange();

    G_Encoding = new CsvEncodingBox(this);
    B_Export = csvButton("B_Export", QStringLiteral("出力(&O)..."), this);
    B_Export->setDefault(true);
    B_Close = csvButton("B_Close", QStringLiteral("閉じる(&X)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(B_Export);
    buttons->addWidget(B_Close);
    auto *care = new QLabel(personalDataNote(), this);
    care->setObjectName(QStringLiteral("L_PersonalData"));
    care->setWordWrap(true);
    auto *root = new QVBoxLayout(this);
    root->addWidget(what);
    root->addWidget(G_Encoding);
    root->addWidget(care);
    root->addStretch();
    root->addLayout(buttons);
    connect(B_Export, &QPushButton::clicked, this, &TF_CsvExport::B_ExportClick);
    connect(B_Close, &QPushButton::clicked, this, &QDialog::reject);
}

int TF_CsvExport::execute() {
    return exec();
}

bool TF_CsvExport::crewTableChosen() const {
    return R_crewTable->isChecked();
}

bool TF_CsvExport::resultsChosen() const {
    return R_results->isChecked();
}

int TF_CsvExport::executeWithRange(QRadioButton *choice, const QDate &from, const QDate &to) {
    choice->setChecked(true);
    // The dates are put in order, so a range passed as the 31st to the 1st is set as the 1st to
    // the 31st; setChecked has already updated the enabled state through toggled.
    DT_From->setDate(qMin(from, to));
    DT_To->setDate(qMax(from, to));
    return exec();
}

int TF_CsvExport::executeCrewTable(const QDate &from, const QDate &to) {
    return executeWithRange(R_crewTable, from, to);
}

int TF_CsvExport::executeMonthResults(const QDate &from, const QDate &to) {
    return executeWithRange(R_results, from, to);
}

bool TF_CsvExport::resultsMayGoOn(const QDate &from, const QDate &to) {
    // If the connection cannot be opened, the export stops with nothing written.
    if (!DM->FDConnection1.ensureOpen())
        return false;
    QList<ResultVisit> visits;
    QSqlError error;
    {
        // The busy cursor covers only the read, so it is gone before any question box appears.
        BusyScope busy;
        if (!readResultVisits(DM->FDConnection1.database(), from, to, &visits, &error)) {
            MessageBox::critical(this, describeStoreError(error));
            return false;
        }
    }
    // An empty question means there is nothing to ask, and the export goes on.
    const QString open = pastNotEnteredQuestion(visits, currentDate(), QStringLiteral("出力"));
    return open.isEmpty() ||
           MessageBox::question(this, open, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

CsvKind TF_CsvExport::kind() const {
    if (R_week->isChecked())
        return CsvKind::WeeklyPatterns;
    if (R_staff->isChecked())
        return CsvKind::Staff;
    if (R_crew->isChecked())
        return CsvKind::Crews;
    if (R_result->isChecked())
        return CsvKind::Results;
    // Customers is also the answer when the crew table or the results are chosen; callers test
    // those first.
    return R_plan->isChecked() ? CsvKind::Visits : CsvKind::Customers;
}

void TF_CsvExport::B_ExportClick() {
    // Without the data module nothing happens.
    if (!DM)
        return;
    const CsvKind k = kind();
    const bool crewTable = crewTableChosen();
    const bool results = resultsChosen();
    const QDate from = DT_From->date();
    const QDate to = DT_To->date();
    // This follows the same rule as enableRange, so a disabled range is never checked or put into
    // the name.
    const bool range = crewTable || results || !csvTable(k).dateColumn.isEmpty();
    if (range && from > to) {
        MessageBox::warning(this, QStringLiteral("開始日が終了日より後になっています。"));
        return;
    }
    // daysTo is one less than the number of days covered, e.g. the 1st to the 31st gives 30, so a
    // range of up to kCrewTableMaxDays days passes.
    if (crewTable && from.daysTo(to) >= kCrewTableMaxDays) {
        MessageBox::warning(this, crewTableTooLong());
        return;
    }
    if (results && from.daysTo(to) >= kResultsMaxDays) {
        MessageBox::warning(this, resultsTooLong());
        return;
    }
    // The question comes after the range checks and before the file window, so answering no never
    // opens the file chooser.
    if (results && !resultsMayGoOn(from, to))
        return;
    const QString title = crewTable ? QStringLiteral("乗務表")
                          : results ? QStringLiteral("月間実績")
                                    : csvTable(k).title;
    // With a range the name becomes title_yyyyMMdd-yyyyMMdd.csv; without one it is just the title.
    QString name = title;
    if (range)
        name += QStringLiteral("_%1-%2").arg(from.toString(QStringLiteral("yyyyMMdd")),
                                             to.toString(QStringLiteral("yyyyMMdd")));
    const QString path = chooseCsvFileToWrite(this, name + QStringLiteral(".csv"));
    if (path.isEmpty())
        return;
    // The connection is opened only after a path is chosen; if that fails, nothing is written.
    if (!DM->FDConnection1.ensureOpen())
        return;
    CsvExportResult result;
    {
        BusyScope busy;
        const QSqlDatabase db = DM->FDConnection1.database();
        const CsvEncoding encoding = G_Encoding->encoding();
        // The encoding is read once, and the same one is used for all three exporters.
        result = crewTable ? exportCrewTable(db, encoding, path, from, to)
                 : results ? exportMonthResults(db, encoding, path, from, to)
                           : exportCsv(db, k, encoding, path, from, to);
    }
    if (!result.ok()) {
        MessageBox::critical(this, result.error);
        return;
    }
    // The report gives the title, result.rows, the encoding's name and the path in native
    // separators.
    MessageBox::information(
        this, QStringLiteral("%1 %2件をCSVファイル（%3）に出力しました。\n%4")
                  .arg(title)
                  .arg(result.rows)
                  .arg(csvEncodingName(G_Encoding->encoding()), QDir::toNativeSeparators(path)));
}

} // namespace kepo
