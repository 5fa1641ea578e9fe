/*
 * Runs the CSV import window: the user picks what to import and, unless it is the earlier
 * database, an encoding, then a file or folder. preview reads and checks the file on a worker
 * thread, with a nested event loop and a timer that update the progress bar from the atomic
 * counters. The result is held in m_import and drawn by showImport. B_ImportClick writes it in
 * batches, pumping events between batches so 中止 works. Changing the kind, the encoding or the file
 * goes through clearPreview, so 取込 only applies to rows checked under the current choices.
 */
#include "TF_CsvImport.h"

#include "CsvEncodingBox.h"
#include "CsvPreviewModel.h"
#include "CsvWindowParts.h"
#include "ui/FileChoice.h"

#include "data/base/DataHooks.h"
#include "data/records/TDM.h"
#include "data/transfer/OldFileImport.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace kepo {

TF_CsvImport::TF_CsvImport(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_CsvImport"), QStringLiteral("CSV取込"),
                     QSize(760, 560));
    QLabel *whatTitle = nullptr;
    QFrame *what = csvBand(QStringLiteral("取り込むデータ"), this, &whatTitle);
    // The first five buttons pick the CsvKind that kind() returns. R_old instead switches
    // choosing, checking and writing to the OldFileImport functions.
    R_cust = csvChoice("R_cust", QStringLiteral("顧客情報(&C)"), what);
    R_week = csvChoice("R_week", QStringLiteral("週間予定(&W)"), what);
    R_staff = csvChoice("R_staff", QStringLiteral("スタッフ(&S)"), what);
    R_crew = csvChoice("R_crew", QStringLiteral("乗務(&D)"), what);
    R_result = csvChoice("R_result", QStringLiteral("実績(&R)"), what);
    R_old = csvChoice(
        "R_old", QStringLiteral("以前のデータベース（mdb-exportで出力したCSV一式）(&M)"), what);
    // Checked before the toggled connections below exist, so this first choice does not call
    // clearPreview; the constructor's last line does that.
    R_cust->setChecked(true);
    auto *whatLayout = new QVBoxLayout(what);
    whatLayout->addWidget(whatTitle);
    whatLayout->addWidget(R_cust);
    whatLayout->addWidget(R_week);
    whatLayout->addWidget(R_staff);
    whatLayout->addWidget(R_crew);
    whatLayout->addWidget(R_result);
    whatLayout->addWidget(R_old);
    G_Encoding = new CsvEncodingBox(this);
    auto *top = new QHBoxLayout;
    top->addWidget(what, 2);
    top->addWidget(G_Encoding, 1);

    B_Choose = csvButton("B_Choose", QStringLiteral("ファイルを選ぶ(&F)..."), this);
    L_File = new QLabel(this);
    L_File->setObjectName(QStringLiteral("L_File"));
    L_File->setWordWrap(true);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(B_Choose);
    fileRow->addWidget(L_File, 1);

    m_model = new CsvPreviewModel(this);
    T_Preview = new QTableView(this);
    T_Preview->setModel(m_model);
    T_Preview->setObjectName(QStringLiteral("T_Preview"));
    T_Preview->setAccessibleName(QStringLiteral("取り込む行"));
    T_Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    T_Preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    T_Preview->setTabKeyNavigation(false);
    L_Summary = new QLabel(this);
    L_Summary->setObjectName(QStringLiteral("L_Summary"));
    L_Summary->setWordWrap(true);
    M_Problems = new QPlainTextEdit(this);
    M_Problems->setObjectName(QStringLiteral("M_Problems"));
    M_Problems->setAccessibleName(QStringLiteral("取り込めない行"));
    M_Problems->setReadOnly(true);
    M_Problems->setTabChangesFocus(true);
    M_Problems->setMaximumHeight(110);

    P_Progress = new QProgressBar(this);
    P_Progress->setObjectName(QStringLiteral("P_Progress"));
    P_Progress->setAccessibleName(QStringLiteral("進み具合"));
    P_Progress->setFormat(QStringLiteral("%v / %m 行"));
    B_Cancel = csvButton("B_Cancel", QStringLiteral("中止(&A)"), this);
    B_Import = csvButton("B_Import", QStringLiteral("取込(&I)"), this);
    B_Close = csvButton("B_Close", QStringLiteral("閉じる(&X)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(P_Progress, 1);
    buttons->addWidget(B_Cancel);
    buttons->addStretch();
    buttons->addWidget(B_Import);
    buttons->addWidget(B_Close);

    auto *root = new QVBoxLayout(this);
    root->addLayout(top);
    root->addLayout(fileRow);
    root->addWidget(T_Preview, 1);
    root->addWidget(L_Summary);
    root->addWidget(M_Problems);
    root->addLayout(buttons);

    connect(R_old, &QRadioButton::toggled, this, [this](bool old) {
        G_Encoding->setEnabled(!old); // mdb-export writes UTF-8
        B_Choose->setText(old ? QStringLiteral("フォルダーを選ぶ(&F)...")
                              : QStringLiteral("ファイルを選ぶ(&F)..."));
        B_Choose->setAccessibleName(old ? QStringLiteral("フォルダーを選ぶ")
                                        : QStringLiteral("ファイルを選ぶ"));
    });
    // One switch fires toggled on two buttons, one turning off and one on, so clearPreview runs
    // twice; the second call finds everything already empty.
    for (QRadioButton *r : {R_cust, R_week, R_staff, R_crew, R_result, R_old})
        connect(r, &QRadioButton::toggled, this, [this] { clearPreview(); });
    // Either change to R_ShiftJis drops the preview, so the rows must be read again in the newly
    // chosen encoding before 取込 is offered.
    connect(G_Encoding->R_ShiftJis, &QRadioButton::toggled, this, [this] { clearPreview(); });
    connect(B_Choose, &QPushButton::clicked, this, &TF_CsvImport::B_ChooseClick);
    connect(B_Import, &QPushButton::clicked, this, &TF_CsvImport::B_ImportClick);
    connect(B_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Cancel, &QPushButton::clicked, this, [this] { m_cancel = true; });
    setWorking(false);
    clearPreview();
}

TF_CsvImport::~TF_CsvImport() = default;

// Escape and 閉じる reach here. 閉じる is disabled while working, but Escape is not, so a close during
// work only asks the worker or the batch callback to stop.
void TF_CsvImport::reject() {
    if (m_working) {
        m_cancel = true; // the window closes once the work has stopped
        m_closeWhenDone = true;
        return;
    }
    QDialog::reject();
}

// Stopping does not re-enable 取込. Each caller follows setWorking(false) with showImport,
// clearPreview or a close, and those set it.
void TF_CsvImport::setWorking(bool working) {
    m_working = working;
    P_Progress->setVisible(working);
    B_Cancel->setVisible(working);
    for (QWidget *w : std::initializer_list<QWidget *>{R_cust, R_week, R_staff, R_crew, R_result,
                                                       R_old, G_Encoding, B_Choose, B_Close})
        w->setEnabled(!working);
    if (working) {
        m_cancel = false;
        m_done = 0;
        m_total = 0;
        // A range of 0 to 0 shows a busy bar until the first progress call reports a total.
        P_Progress->setRange(0, 0);
        B_Import->setEnabled(false);
        B_Cancel->setFocus();
    }
}

// Called from the worker thread during a read, so it only touches the atomics. The tick timer in
// preview copies them to the bar. Returning false tells the reader to stop.
bool TF_CsvImport::progress(qint64 done, qint64 total) {
    m_done = done;
    m_total = total;
    return !m_cancel;
}

int TF_CsvImport::execute() {
    clearPreview();
    return exec();
}

CsvKind TF_CsvImport::kind() const {
    if (R_staff->isChecked())
        return CsvKind::Staff;
    if (R_crew->isChecked())
        return CsvKind::Crews;
    if (R_result->isChecked())
        return CsvKind::Results;
    // Reached with R_cust or R_old checked. With R_old it is not consulted, because preview and
    // B_ImportClick branch on R_old first.
    return R_week->isChecked() ? CsvKind::WeeklyPatterns : CsvKind::Customers;
}

void TF_CsvImport::clearPreview() {
    m_path.clear();
    m_model->clear();
    // Dropping m_accepted means a folder chosen again must be agreed to again before any of its
    // replacements are accepted.
    m_import = CsvImport();
    m_accepted.clear();
    L_File->setText(QStringLiteral("（まだ選ばれていません）"));
    L_Summary->clear();
    M_Problems->clear();
    B_Import->setEnabled(false);
}

void TF_CsvImport::B_ChooseClick() {
    const QString path =
        R_old->isChecked()
            ? chooseFolder(this, QStringLiteral("mdb-exportで出力したCSVのフォルダー"))
            : chooseCsvFileToRead(this);
    if (!path.isEmpty())
        preview(path);
}

void TF_CsvImport::preview(const QString &path) {
    clearPreview();
    // Without a data module or an open connection the preview stays empty and m_path stays
    // cleared, so B_ImportClick returns at once.
    if (!DM || !DM->FDConnection1.ensureOpen())
        return;
    m_path = path;
    L_File->setText(QDir::toNativeSeparators(path));
    if (R_old->isChecked()) {
        previewOldFiles(path);
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_import.fileError = QStringLiteral("ファイルを読めません（%1）。").arg(file.errorString());
        showImport();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // What the check needs of the database is read here, on the connection's
    // thread; parsing and checking run on a thread of their own.
    CsvImportContext context;
    QString error;
    if (!readCsvImportContext(DM->FDConnection1.database(), kind(), &context, &error)) {
        m_import.fileError = error;
        showImport();
        return;
    }
    setWorking(true);
    const CsvKind k = kind();
    const CsvEncoding encoding = G_Encoding->encoding();
    CsvImport result;
    // The lambda holds result, bytes and context by reference. This only works because this
    // function does not return until the thread has finished and been waited on below.
    QThread *worker = QThread::create([&] {
        result = readCsvImport(k, bytes, encoding, context,
                               [this](qint64 done, qint64 total) { return progress(done, total); });
    });
    QEventLoop wait;
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    QTimer tick;
    // Every 50 ms the bar is set from the counters, once a total is known. The casts to int assume
    // the row count fits an int.
    connect(&tick, &QTimer::timeout, this, [this] {
        if (m_total > 0) {
            P_Progress->setRange(0, int(m_total));
            P_Progress->setValue(int(m_done));
        }
    });
    tick.start(50);
    worker->start();
    // Runs events while the worker reads, so the window paints and 中止 or Escape can set m_cancel.
    // The radio buttons, encoding box and file button are disabled, so nothing can call
    // clearPreview meanwhile.
    wait.exec();
    // finished is emitted from the thread before it has fully ended, so this wait is still needed
    // before deleting it.
    worker->wait();
    delete worker;
    setWorking(false);
    m_import = std::move(result);
    if (m_import.cancelled) {
        clearPreview();
        L_Summary->setText(QStringLiteral("読み込みを中止しました。"));
        // std::exchange both reads and resets the flag, so a later open of the window does not
        // close on its own.
        if (std::exchange(m_closeWhenDone, false))
            QDialog::reject();
        return;
    }
    showImport();
}

// Picks one of three summaries. With ok() it gives the row, add and change counts, for example 120
// rows as 100 additions and 20 changes. With row problems but no file error it gives the count of
// rows that cannot be taken. With a fileError it says only that the file cannot be imported. The
// cleaned-cells note is added only to the first case.
void TF_CsvImport::showImport() {
    m_model->show(m_import.header, &m_import.rows, m_import.problems);
    M_Problems->setPlainText(m_import.problemText());
    const QString cleaned =
        m_import.cleanedCells > 0
            ? QStringLiteral("（%1か所の文字から、改行や制御文字を取り除きます）")
                  .arg(m_import.cleanedCells)
            : QString();
    if (m_import.ok())
        L_Summary->setText(QStringLiteral("%1行を取り込めます（追加 %2件、変更 %3件）。"
                                          "「取込」を押すと書き込みます。")
                               .arg(m_import.rows.size())
                               .arg(m_import.adds)
                               .arg(m_import.changes) +
                           cleaned);
    else if (m_import.fileError.isEmpty())
        L_Summary->setText(QStringLiteral("%1行のうち %2行は取り込めません（下の一覧）。"
                                          "ファイルを直してから、もう一度選んでください。")
                               .arg(m_import.rows.size())
                               .arg(m_import.problems.size()));
    else
        L_Summary->setText(QStringLiteral("このファイルは取り込めません。"));
    B_Import->setEnabled(m_import.ok());
}

void TF_CsvImport::previewOldFiles(const QString &path) {
    OldFileImport check;
    // Each pass checks with the rows agreed so far. The loop ends when a check lists nothing in
    // replaced. Each Yes carries that round's list into the next check. Each No abandons the
    // folder.
    for (;;) {
        {
            BusyScope busy;
            check = checkOldFiles(DM->FDConnection1.database(), path, m_accepted);
        }
        if (check.replaced.isEmpty())
            break;
        // The office changed cars, services or the office row here: replaced
        // only on its word.
        if (MessageBox::riskyQuestion(this, check.error, QMessageBox::Yes | QMessageBox::No) !=
            QMessageBox::Yes) {
            // clearPreview empties m_path and L_File, so the folder is kept to show it again.
            // m_path stays empty so 取込 cannot write the refused folder.
            const QString kept = m_path;
            clearPreview();
            m_path.clear();
            L_File->setText(QDir::toNativeSeparators(kept));
            L_Summary->setText(QStringLiteral("取り込みません。このデータベースの車両や事業所情報"
                                              "などはそのままです。"));
            return;
        }
        m_accepted = check.replaced;
    }
    QList<QStringList> counts;
    for (const QString &c : check.counts)
        counts << c.split(QStringLiteral("："));
    // The row and problem lists are not passed here, unlike in showImport.
    m_model->show({QStringLiteral("ファイル"), QStringLiteral("行数")}, counts);
    M_Problems->setPlainText(check.problemText());
    L_Summary->setText(check.ok() ? QStringLiteral("すべての表を取り込めます。「取込」を押すと"
                                                   "書き込みます。")
                                  : QStringLiteral("取り込めないものがあります（下の一覧）。"
                                                   "ファイルを直してから、もう一度選んでくだ"
                                                   "さい。"));
    B_Import->setEnabled(check.ok());
}

void TF_CsvImport::B_ImportClick() {
    // m_path is empty after a refusal, a cancelled read or a failed open, so nothing is written
    // then.
    if (!DM || m_path.isEmpty() || !DM->FDConnection1.ensureOpen())
        return;
    QString message;
    bool ok;
    if (R_old->isChecked()) {
        OldFileImport result;
        {
            BusyScope busy;
            result = importOldFiles(DM->FDConnection1.database(), m_path, m_accepted);
        }
        ok = result.ok();
        message = ok ? QStringLiteral("以前のデータベースの表を取り込みました。\n") +
                           result.counts.join(QLatin1Char('\n'))
                     : result.problemText() + QStringLiteral("\n何も書き込んでいません。");
    } else {
        // Written on the program's connection, a batch at a time; the window
        // paints between batches, and "中止" undoes everything.
        setWorking(true);
        // Set before the first batch reports, so the bar shows a known end rather than the busy
        // state setWorking left.
        P_Progress->setRange(0, int(m_import.rows.size()));
        ok = applyCsvImport(DM->FDConnection1.database(), m_import, &message,
                            [this](qint64 done, qint64 total) {
                                P_Progress->setRange(0, int(total));
                                P_Progress->setValue(int(done));
                                // Lets the window paint and lets 中止 or Escape be seen between
                                // batches. The callback's return value tells applyCsvImport
                                // whether to go on.
                                QCoreApplication::processEvents();
                                return !m_cancel;
                            });
        // Read before setWorking(false) so the decision rests on what stopped this write.
        const bool cancelled = m_cancel;
        setWorking(false);
        if (cancelled) {
            MessageBox::information(this, message);
            if (std::exchange(m_closeWhenDone, false))
                QDialog::reject();
            else
                showImport();
            return;
        }
        if (ok)
            message = QStringLiteral("%1を取り込みました（追加 %2件、変更 %3件）。")
                          .arg(csvTable(m_import.kind).title)
                          .arg(m_import.adds)
                          .arg(m_import.changes);
    }
    // Copied because clearPreview empties m_path, and preview takes its path by reference and
    // calls clearPreview first. Passing m_path itself would hand preview an empty path.
    const QString path = m_path;
    if (ok) {
        clearPreview();
        MessageBox::information(this, message);
    } else {
        MessageBox::critical(this, message);
        // Reads the same file or folder again, so the window lists the problems as they are after
        // the failed write.
        preview(path); // shows what is wrong now
    }
}

} // namespace kepo
