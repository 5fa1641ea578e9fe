#include "TF_CsvImport.h"

#include "CsvEncodingBox.h"
#include "CsvWindowParts.h"
#include "FileChoice.h"

#include "data/DataHooks.h"
#include "data/OldFileImport.h"
#include "data/TDM.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kepo {

namespace {

void fill(QTableWidget *table, const QStringList &header, const QList<QStringList> &rows) {
    table->clear();
    table->setColumnCount(int(header.size()));
    table->setRowCount(int(rows.size()));
    table->setHorizontalHeaderLabels(header);
    QStringList numbers;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        numbers << QString::number(r + 2); // the row in the file, after the header
        for (qsizetype c = 0; c < rows.at(r).size() && c < header.size(); ++c)
            table->setItem(int(r), int(c), new QTableWidgetItem(rows.at(r).at(c)));
    }
    table->setVerticalHeaderLabels(numbers);
}

} // namespace

TF_CsvImport::TF_CsvImport(QWidget *parent) : QDialog(parent) {
    setUpFixedDialog(this, QStringLiteral("TF_CsvImport"), QStringLiteral("CSV取込"),
                     QSize(760, 560));
    QLabel *whatTitle = nullptr;
    QFrame *what = csvBand(QStringLiteral("取り込むデータ"), this, &whatTitle);
    R_cust = csvChoice("R_cust", QStringLiteral("顧客情報(&C)"), what);
    R_week = csvChoice("R_week", QStringLiteral("週間予定(&W)"), what);
    R_old = csvChoice(
        "R_old", QStringLiteral("以前のデータベース（mdb-exportで出力したCSV一式）(&M)"), what);
    R_cust->setChecked(true);
    auto *whatLayout = new QVBoxLayout(what);
    whatLayout->addWidget(whatTitle);
    whatLayout->addWidget(R_cust);
    whatLayout->addWidget(R_week);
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

    T_Preview = new QTableWidget(this);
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

    B_Import = csvButton("B_Import", QStringLiteral("取込(&I)"), this);
    B_Close = csvButton("B_Close", QStringLiteral("閉じる(&X)"), this);
    auto *buttons = new QHBoxLayout;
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
    for (QRadioButton *r : {R_cust, R_week, R_old})
        connect(r, &QRadioButton::toggled, this, [this] { clearPreview(); });
    connect(G_Encoding->R_ShiftJis, &QRadioButton::toggled, this, [this] { clearPreview(); });
    connect(B_Choose, &QPushButton::clicked, this, &TF_CsvImport::B_ChooseClick);
    connect(B_Import, &QPushButton::clicked, this, &TF_CsvImport::B_ImportClick);
    connect(B_Close, &QPushButton::clicked, this, &QDialog::reject);
    clearPreview();
}

int TF_CsvImport::execute() {
    clearPreview();
    return exec();
}

CsvKind TF_CsvImport::kind() const {
    return R_week->isChecked() ? CsvKind::WeeklyPatterns : CsvKind::Customers;
}

void TF_CsvImport::clearPreview() {
    m_path.clear();
    m_import = CsvImport();
    L_File->setText(QStringLiteral("（まだ選ばれていません）"));
    T_Preview->clear();
    T_Preview->setRowCount(0);
    T_Preview->setColumnCount(0);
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
    if (!DM || !DM->FDConnection1.ensureOpen())
        return;
    m_path = path;
    L_File->setText(QDir::toNativeSeparators(path));
    BusyScope busy;
    if (R_old->isChecked()) {
        const OldFileImport check = checkOldFiles(DM->FDConnection1.database(), path);
        QList<QStringList> rows;
        for (const QString &c : check.counts)
            rows << c.split(QStringLiteral("："));
        fill(T_Preview, {QStringLiteral("ファイル"), QStringLiteral("行数")}, rows);
        M_Problems->setPlainText(check.problemText());
        L_Summary->setText(check.ok() ? QStringLiteral("すべての表を取り込めます。「取込」を押すと"
                                                       "書き込みます。")
                                      : QStringLiteral("取り込めないものがあります（下の一覧）。"
                                                       "ファイルを直してから、もう一度選んでくだ"
                                                       "さい。"));
        B_Import->setEnabled(check.ok());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_import.fileError = QStringLiteral("ファイルを読めません（%1）。").arg(file.errorString());
    } else {
        m_import = checkCsvImport(DM->FDConnection1.database(), kind(), file.readAll(),
                                  G_Encoding->encoding());
    }
    fill(T_Preview, m_import.header, m_import.rows);
    for (const CsvRowProblem &p : std::as_const(m_import.problems)) {
        // Refused rows in red, their reason as the row title's tool tip.
        const int r = p.row - 2;
        for (int c = 0; c < T_Preview->columnCount(); ++c)
            if (QTableWidgetItem *item = T_Preview->item(r, c))
                item->setForeground(QColor(0xd0, 0, 0));
        if (QTableWidgetItem *title = T_Preview->verticalHeaderItem(r)) {
            title->setForeground(QColor(0xd0, 0, 0));
            title->setToolTip(p.reason);
        }
    }
    M_Problems->setPlainText(m_import.problemText());
    if (m_import.ok())
        L_Summary->setText(QStringLiteral("%1行を取り込めます（追加 %2件、変更 %3件）。"
                                          "「取込」を押すと書き込みます。")
                               .arg(m_import.rows.size())
                               .arg(m_import.adds)
                               .arg(m_import.changes));
    else if (m_import.fileError.isEmpty())
        L_Summary->setText(QStringLiteral("%1行のうち %2行は取り込めません（下の一覧）。"
                                          "ファイルを直してから、もう一度選んでください。")
                               .arg(m_import.rows.size())
                               .arg(m_import.problems.size()));
    else
        L_Summary->setText(QStringLiteral("このファイルは取り込めません。"));
    B_Import->setEnabled(m_import.ok());
}

void TF_CsvImport::B_ImportClick() {
    if (!DM || m_path.isEmpty() || !DM->FDConnection1.ensureOpen())
        return;
    QString message;
    bool ok;
    {
        BusyScope busy;
        if (R_old->isChecked()) {
            const OldFileImport result = importOldFiles(DM->FDConnection1.database(), m_path);
            ok = result.ok();
            message = ok ? QStringLiteral("以前のデータベースの表を取り込みました。\n") +
                               result.counts.join(QLatin1Char('\n'))
                         : result.problemText() + QStringLiteral("\n何も書き込んでいません。");
        } else {
            ok = applyCsvImport(DM->FDConnection1.database(), m_import, &message);
            if (ok)
                message = QStringLiteral("%1を取り込みました（追加 %2件、変更 %3件）。")
                              .arg(csvTable(m_import.kind).title)
                              .arg(m_import.adds)
                              .arg(m_import.changes);
        }
    }
    const QString path = m_path;
    if (ok) {
        clearPreview();
        MessageBox::information(this, message);
    } else {
        MessageBox::critical(this, message);
        preview(path); // shows what is wrong now
    }
}

} // namespace kepo
