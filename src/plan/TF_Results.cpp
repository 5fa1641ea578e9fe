/*
 * Lets the user enter what happened on each visit of a day, one table row per visit of the
 * DayPlan, sorted by car and then start time. Each edit takes one of two paths. Code columns go
 * through chooseCode, reached from the delegate's list or from digit keys caught in eventFilter.
 * Text columns go through cellEdited. Both build a changed Visit and hand it to change(), which
 * records it as one history step of the day and redraws the row. m_rowVisit maps rows to visit
 * indexes, and m_filling keeps cellEdited quiet while the code writes cell texts itself.
 * enterResults loads the day, runs the window modally and saves, reopening it when the save fails.
 */
#include "TF_Results.h"

#include "BoardGeometry.h"
#include "data/base/Clock.h"
#include "data/base/DataHooks.h"
#include "data/calendar/Holidays.h"
#include "data/records/TDM.h"
#include "data/store/ChangeCheck.h"
#include "data/store/CodeNames.h"
#include "data/store/StoreErrors.h"
#include "data/text/ClockText.h"
#include "plan/day/CrewChecks.h"
#include "plan/day/DayPlan.h"
#include "plan/day/VisitResult.h"
#include "ui/FixedDialog.h"
#include "ui/MessageBox.h"
#include "ui/TextInput.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kepo {

namespace {

// The codes a column chooses among, by their names.
QStringList codeNames(int column) {
    // Only the four code columns have names here; every other column gets an empty list, which is
    // what isCodeColumn tests.
    switch (column) {
    case TF_Results::StateColumn:
        return visitStateNames();
    case TF_Results::ReasonColumn:
        return cancelReasonNames();
    case TF_Results::BathColumn:
        return bathKindNames();
    case TF_Results::TeamColumn:
        return visitTeamNames();
    default:
        return {};
    }
}

// Adding a case to codeNames is enough to give that column a list editor and digit keys.
bool isCodeColumn(int column) {
    return !codeNames(column).isEmpty();
}

// The code a digit key chooses in a column: 状態 0 未入力, 1 実施, 2 中止;
// the others count from 1. -1 for a key that chooses nothing there.
int codeForDigit(int column, int digit) {
    // In the reason column, digit 3 gives code 2, kept only while the list has more than two
    // names. Digit 0 there gives -1, so the key chooses nothing.
    const int count = int(codeNames(column).size());
    const int code = column == TF_Results::StateColumn ? digit : digit - 1;
    return code >= 0 && code < count ? code : -1;
}

// A result's time; empty while none is entered.
QString resultTime(int minutes) {
    // A negative minute count is how a visit holds "no time entered".
    return minutes < 0 ? QString() : clockText(minutes);
}

// Lists for the code columns (F2, a double click), line edits of the
// stored lengths for the times and notes.
class ResultDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps the window so that it can read header texts and the row's visit, and can
    // send a chosen code through chooseCode instead of into the model.
    explicit ResultDelegate(TF_Results *window) : QStyledItemDelegate(window), m_window(window) {}

    // The list's entries are added in code order, so a combo index is the code itself.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        const int column = index.column();
        if (isCodeColumn(column)) {
            auto *box = new QComboBox(parent);
            box->addItems(codeNames(column));
            box->setAccessibleName(m_window->TG_Results->horizontalHeaderItem(column)->text());
            return box;
        }
        // Only a default editor that is a QLineEdit gets the length limit: 20 for the reason text,
        // 50 for the note and 8 for the times.
        auto *edit =
            qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (edit) {
            // As every edit of the program: the stored width in characters,
            // no control characters, an emoji never cut in half.
            limitInput(edit, column == TF_Results::ReasonTextColumn ? 20
                             : column == TF_Results::NoteColumn     ? 50
                                                                    : 8);
            edit->setAccessibleName(m_window->TG_Results->horizontalHeaderItem(column)->text());
        }
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            const Visit &v = m_window->visitOfRow(index.row());
            const int code = index.column() == TF_Results::StateColumn    ? v.sstate
                             : index.column() == TF_Results::ReasonColumn ? v.scancel
                             : index.column() == TF_Results::BathColumn   ? v.sbath
                                                                          : v.steam;
            // A negative code (nothing chosen yet) opens the list on its first entry.
            box->setCurrentIndex(std::max(code, 0));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // The item's text is not written here; change() redraws the row from the changed
            // visit, and an unchanged visit leaves the row as it was.
            m_window->chooseCode(index.row(), index.column(), box->currentIndex());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    TF_Results *m_window;
};

} // namespace

// The DayPlan is a child of the window, so it lives as long as the window does.
TF_Results::TF_Results(QWidget *parent) : QDialog(parent), m_day(new DayPlan(this)) {
    setUpResizableDialog(this, QStringLiteral("TF_Results"), QStringLiteral("実績入力"),
                         QSize(1040, 560));
    L_Day = new QLabel(this);
    L_Day->setObjectName(QStringLiteral("L_Day"));
    QFont big = font();
    big.setPixelSize(18);
    big.setBold(true);
    L_Day->setFont(big);
    L_Count = new QLabel(this);
    L_Count->setObjectName(QStringLiteral("L_Count"));
    TG_Results = new QTableWidget(0, ColumnCount, this);
    TG_Results->setObjectName(QStringLiteral("TG_Results"));
    TG_Results->setAccessibleName(QStringLiteral("実績"));
    TG_Results->setAccessibleDescription(
        QStringLiteral("状態は数字キー 1 で実施、2 で中止、0 で未入力。中止理由は 1 から 6、"
                       "入浴区分と訪問者は 1 か 2。F2 で一覧から選べます"));
    const QStringList heads{
        QStringLiteral("車両"),     QStringLiteral("開始"),         QStringLiteral("顧客"),
        QStringLiteral("サービス"), QStringLiteral("状態"),         QStringLiteral("中止理由"),
        QStringLiteral("入浴区分"), QStringLiteral("訪問者"),       QStringLiteral("実績開始"),
        QStringLiteral("実績終了"), QStringLiteral("その他の理由"), QStringLiteral("実績メモ")};
    TG_Results->setHorizontalHeaderLabels(heads);
    // The widths are in column order and must have ColumnCount entries.
    const int widths[ColumnCount] = {70, 50, 100, 70, 50, 110, 96, 124, 64, 64, 100, 90};
    for (int c = 0; c < ColumnCount; ++c)
        TG_Results->setColumnWidth(c, widths[c]);
    TG_Results->horizontalHeader()->setStretchLastSection(true);
    TG_Results->verticalHeader()->setDefaultSectionSize(24);
    TG_Results->setSelectionMode(QAbstractItemView::SingleSelection);
    TG_Results->setSelectionBehavior(QAbstractItemView::SelectItems);
    // AnyKeyPressed makes typing start an edit. In the code columns, eventFilter takes digit keys
    // first, so a digit never opens the list.
    TG_Results->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    TG_Results->setItemDelegate(new ResultDelegate(this));
    TG_Results->installEventFilter(this);
    auto *hint = new QLabel(
        QStringLiteral("数字キーで選べます　状態：1 実施・2 中止・0 未入力　中止理由：1～6　"
                       "入浴区分・訪問者：1・2　（F2 またはダブルクリックで一覧）"),
        this);
    hint->setWordWrap(true);
    B_AllDone = new QPushButton(QStringLiteral("未入力をすべて実施にする(&A)"), this);
    B_AllDone->setObjectName(QStringLiteral("B_AllDone"));
    B_Ok = new QPushButton(QStringLiteral("登録(&S)"), this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    B_Cancel->setObjectName(QStringLiteral("B_Cancel"));
    for (QPushButton *b : {B_AllDone, B_Ok, B_Cancel}) {
        // "登録(&S)" becomes "登録": the mnemonic in brackets is stripped from the spoken name.
        b->setAccessibleName(
            QString(b->text()).remove(QRegularExpression(QStringLiteral("\\(&.\\)"))));
        b->setAutoDefault(false);
    }
    auto *top = new QHBoxLayout;
    top->addWidget(L_Day);
    top->addSpacing(24);
    top->addWidget(L_Count);
    top->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(B_AllDone);
    buttons->addStretch(1);
    buttons->addWidget(B_Ok);
    buttons->addWidget(B_Cancel);
    auto *column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(TG_Results, 1);
    column->addWidget(hint);
    column->addLayout(buttons);
    // 登録 and キャンセル go through the overridden accept and reject, so checking and the discard
    // question always run.
    connect(B_AllDone, &QPushButton::clicked, this, &TF_Results::markAllDone);
    connect(B_Ok, &QPushButton::clicked, this, &TF_Results::accept);
    connect(B_Cancel, &QPushButton::clicked, this, &TF_Results::reject);
    // Every text change of a cell reaches cellEdited unless m_filling is set.
    connect(TG_Results, &QTableWidget::cellChanged, this, &TF_Results::cellEdited);
}

TF_Results::~TF_Results() = default;

// A day after today is refused before anything is read. The service kinds (nid to nkind) are read
// again on each load because markedDone needs a visit's kind.
bool TF_Results::load(const QDate &day) {
    if (day > currentDate()) {
        // The warning is parented to the caller's window when there is one, since this window is
        // not shown yet.
        MessageBox::warning(parentWidget() ? parentWidget() : this,
                            QStringLiteral("実績は今日までの日にだけ入力できます。\n"
                                           "%1はまだ先の日です。")
                                .arg(day.toString(QStringLiteral("yyyy/MM/dd"))));
        return false;
    }
    if (!m_day->load(day))
        return false;
    m_serviceKinds.clear();
    QSqlQuery kinds(DM->FDConnection1.database());
    if (!kinds.exec(QStringLiteral("SELECT nid, nkind FROM tm_n"))) {
        reportError(describeStoreError(kinds.lastError()));
        return false;
    }
    while (kinds.next())
        m_serviceKinds.insert(kinds.value(0).toInt(), kinds.value(1).toInt());
    // The snapshot is taken after the day is read. changed() and the list of our own changes
    // compare against it.
    m_asRead = m_day->visits();
    L_Day->setText(day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("（") +
                   weekdayAndHoliday(day) + QStringLiteral("）の実績"));
    fillTable();
    return true;
}

// Each pass of the loop shows the window again with the user's entries, until a save succeeds or
// the user cancels.
bool TF_Results::enterResults(const QDate &day) {
    if (!load(day))
        return false;
    while (exec() == QDialog::Accepted) {
        QString error;
        const DaySave saved = m_day->saveVisits(&error);
        if (saved == DaySave::Saved)
            return true;
        if (saved == DaySave::ChangedElsewhere) {
            QStringList ours;
            const QList<Visit> &now = m_day->visits();
            // Visits are paired by position up to the shorter list. Each one that differs from the
            // snapshot becomes a line with its start, customer and result, or 未入力 when the result
            // summary is empty.
            for (qsizetype i = 0; i < now.size() && i < m_asRead.size(); ++i)
                if (now[i] != m_asRead[i])
                    ours << QStringLiteral("実績：%1 %2 %3")
                                .arg(board::hhmm(now[i].ss1, now[i].ss2), now[i].cname1,
                                     resultSummary(now[i]).isEmpty()
                                         ? visitStateName(VisitState::NotEntered)
                                         : resultSummary(now[i]));
            const QString text =
                changedElsewhereMessage(QStringLiteral("この日（%1）の予定")
                                            .arg(day.toString(QStringLiteral("yyyy/MM/dd"))),
                                        {}, ours);
            // Reading anew replaces the entries and the snapshot with the stored day, and a failed
            // read ends with false. Declining keeps the user's entries for the next pass.
            if (MessageBox::readAnewQuestion(this, text) && !load(day))
                return false;
            continue;
        }
        // When the save gives no text of its own, the connection's last error is shown.
        if (error.isEmpty())
            error = DM->FDConnection1.lastError();
        MessageBox::critical(this, QStringLiteral("実績を登録できませんでした。%1の予定は変更されて"
                                                  "いません。\n%2")
                                       .arg(day.toString(QStringLiteral("yyyy/MM/dd")), error));
    }
    return false;
}

// m_rowVisit starts as 0, 1, 2… and is sorted rather than the visits themselves, so the day's
// order is left untouched.
void TF_Results::fillTable() {
    m_rowVisit.clear();
    const QList<Visit> &visits = m_day->visits();
    for (qsizetype i = 0; i < visits.size(); ++i)
        m_rowVisit.append(i);
    // Car by car, each car's visits in time order, as the cars went.
    std::stable_sort(m_rowVisit.begin(), m_rowVisit.end(), [&visits](qsizetype a, qsizetype b) {
        const Visit &x = visits[a], &y = visits[b];
        // The key is the car and then the start in minutes, so car 2 at 9:30 (2, 570) comes after
        // car 2 at 9:00 (2, 540) and after every row of car 1. The stable sort keeps the day's
        // order for equal keys.
        return std::tuple(x.carid, x.ss1 * 60 + x.ss2) < std::tuple(y.carid, y.ss1 * 60 + y.ss2);
    });
    // Creating items and setting their texts raises cellChanged; the flag keeps those signals from
    // being taken as user edits.
    m_filling = true;
    TG_Results->clearContents();
    TG_Results->setRowCount(int(m_rowVisit.size()));
    for (int row = 0; row < TG_Results->rowCount(); ++row) {
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem;
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // This relies on the column order: only 状態 and the columns after it are editable.
            if (c >= StateColumn)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            TG_Results->setItem(row, c, item);
        }
        showRow(row);
    }
    m_filling = false;
    L_Count->setText(countText());
    // The cursor starts on the first row's state, where digit keys work at once.
    if (TG_Results->rowCount() > 0)
        TG_Results->setCurrentCell(0, StateColumn);
}

const Visit &TF_Results::visitOfRow(int row) const {
    return m_day->visits().at(m_rowVisit.at(row));
}

// Result columns show only for a done visit and the reason only for a cancelled one, so switching
// a state hides what no longer applies.
void TF_Results::showRow(int row) {
    const Visit &v = visitOfRow(row);
    const bool done = v.sstate == VisitState::Done;
    const bool cancelled = v.sstate == VisitState::Cancelled;
    const QString texts[ColumnCount] = {
        v.carname1,
        board::hhmm(v.ss1, v.ss2),
        v.cname1,
        v.nname1,
        visitStateName(v.sstate),
        cancelled ? cancelReasonName(v.scancel) : QString(),
        done ? bathKindName(v.sbath) : QString(),
        done ? visitTeamName(v.steam) : QString(),
        done ? resultTime(v.srfrom) : QString(),
        done ? resultTime(v.srto) : QString(),
        v.scnote,
        v.srnote,
    };
    // The previous value is restored rather than cleared, so a call from inside fillTable leaves
    // the flag set. Texts are set only when they differ, to avoid raising cellChanged needlessly.
    const bool was = m_filling;
    m_filling = true;
    for (int c = 0; c < ColumnCount; ++c) {
        QTableWidgetItem *item = TG_Results->item(row, c);
        if (item->text() != texts[c])
            item->setText(texts[c]);
        QFont face = TG_Results->font();
        // A cancelled visit is struck through, as on the board.
        face.setStrikeOut(cancelled && c < StateColumn);
        item->setFont(face);
    }
    m_filling = was;
}

bool TF_Results::careWorkersOnly(int row) const {
    // The team is looked up by the visit's index in the day's crew marks; a visit without an entry
    // gets the default team value.
    return m_day->crewMarks().teams.value(m_rowVisit.at(row)).careWorkersOnly();
}

void TF_Results::change(int row, const Visit &after) {
    const qsizetype index = m_rowVisit.at(row);
    // An equal visit makes no history step and no redraw.
    if (m_day->visits().at(index) == after)
        return;
    m_day->change(index, after, QStringLiteral("実績"));
    showRow(row);
    L_Count->setText(countText());
}

void TF_Results::chooseCode(int row, int column, int code) {
    // A list with nothing chosen gives -1, which is ignored along with rows outside the table.
    if (row < 0 || row >= TG_Results->rowCount() || code < 0)
        return;
    const Visit &v = visitOfRow(row);
    const bool done = v.sstate == VisitState::Done;
    Visit after = v;
    switch (column) {
    case StateColumn:
        // Done fills in the result from the service kind and the crew. Cancelled keeps the reason
        // when the visit was already cancelled and otherwise starts with -1 (none). Any other code
        // makes the visit not entered.
        after = code == VisitState::Done
                    ? markedDone(v, m_serviceKinds.value(v.nid), careWorkersOnly(row))
                : code == VisitState::Cancelled
                    ? markedCancelled(v, v.sstate == VisitState::Cancelled ? v.scancel : -1)
                    : markedNotEntered(v);
        break;
    case ReasonColumn:
        after = markedCancelled(v, code);
        break;
    case BathColumn:
    case TeamColumn:
        // Choosing how a visit went says that it took place.
        if (!done)
            after = markedDone(v, m_serviceKinds.value(v.nid), careWorkersOnly(row));
        (column == BathColumn ? after.sbath : after.steam) = code;
        break;
    default:
        return;
    }
    change(row, after);
    // A cancellation goes on to its reason, and その他 to its text.
    if (column == StateColumn && code == VisitState::Cancelled && after.scancel < 0)
        TG_Results->setCurrentCell(row, ReasonColumn);
    else if (column == ReasonColumn && code == kCancelReasonOther) {
        TG_Results->setCurrentCell(row, ReasonTextColumn);
        TG_Results->editItem(TG_Results->item(row, ReasonTextColumn));
    }
}

void TF_Results::cellEdited(int row, int column) {
    // Writes made by the code itself arrive here with m_filling set and are ignored.
    if (m_filling || row < 0 || row >= TG_Results->rowCount())
        return;
    const Visit &v = visitOfRow(row);
    const QString typed = cleanTypedText(TG_Results->item(row, column)->text()).trimmed();
    Visit after = v;
    QString refused;
    switch (column) {
    case FromColumn:
    case ToColumn: {
        const std::optional<int> minutes = crew::parseClock(typed);
        if (!minutes) {
            refused = QStringLiteral("時刻が読めません。9:30 のように入れてください。");
            break;
        }
        if (v.sstate == VisitState::Cancelled) {
            refused = QStringLiteral("中止の予定には実績の時刻を入れません。");
            break;
        }
        // Typing a time into a visit that is not entered marks it done first, then sets that one
        // time.
        if (v.sstate != VisitState::Done)
            after = markedDone(v, m_serviceKinds.value(v.nid), careWorkersOnly(row));
        (column == FromColumn ? after.srfrom : after.srto) = *minutes;
        break;
    }
    case ReasonTextColumn:
        // An empty text is always accepted and clears the reason text, whatever the state.
        if (!typed.isEmpty() &&
            (v.sstate != VisitState::Cancelled || v.scancel != kCancelReasonOther)) {
            refused = QStringLiteral("その他の理由は、中止理由が「その他」のときに入れます。");
            break;
        }
        // The text is cut to the stored width in characters.
        after.scnote = leftCharacters(typed, 20);
        break;
    case NoteColumn:
        after.srnote = leftCharacters(typed, 50);
        break;
    default:
        break;
    }
    if (!refused.isEmpty()) {
        // Refusing puts the cell back from the unchanged visit before the message, so the refused
        // text is not left in view.
        showRow(row); // back as it was
        MessageBox::warning(this, refused);
        return;
    }
    change(row, after);
    showRow(row); // as stored, such as 9:30 typed as 930
}

// Digit keys choose codes only with no modifier held. A digit that chooses nothing is still
// swallowed.
bool TF_Results::eventFilter(QObject *watched, QEvent *event) {
    // Keys reach the table itself only while no cell is being edited.
    if (watched == TG_Results && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int column = TG_Results->currentColumn();
        const int row = TG_Results->currentRow();
        if (isCodeColumn(column) && key->modifiers() == Qt::NoModifier && key->text().size() == 1 &&
            key->text().at(0).isDigit()) {
            const int code = codeForDigit(column, key->text().at(0).digitValue());
            if (code >= 0)
                chooseCode(row, column, code);
            return true; // a digit never opens the list's editor
        }
        // Delete empties a time or a note.
        if (key->key() == Qt::Key_Delete && column >= FromColumn) {
            TG_Results->item(row, column)->setText(QString());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Results::markAllDone() {
    // Marking visits done changes no crew: the teams are counted once.
    const crew::DayMarks marks = m_day->crewMarks();
    for (int row = 0; row < TG_Results->rowCount(); ++row) {
        const Visit &v = visitOfRow(row);
        if (v.sstate == VisitState::NotEntered)
            change(row, markedDone(v, m_serviceKinds.value(v.nid),
                                   marks.teams.value(m_rowVisit.at(row)).careWorkersOnly()));
    }
    TG_Results->setFocus(); // on to the exceptions
}

QString TF_Results::countText() const {
    // The clamp keeps an out-of-range state inside the array: a state below 0 counts in the first
    // slot and one above 2 in the last.
    int counts[3] = {0, 0, 0};
    for (const Visit &v : m_day->visits())
        ++counts[std::clamp(v.sstate, 0, 2)];
    return QStringLiteral("未入力 %1件　実施 %2件　中止 %3件")
        .arg(counts[VisitState::NotEntered])
        .arg(counts[VisitState::Done])
        .arg(counts[VisitState::Cancelled]);
}

bool TF_Results::changed() const {
    // The whole list is compared with the snapshot, so an edit changed back to its read value
    // counts as no change.
    return m_day->visits() != m_asRead;
}

void TF_Results::accept() {
    // What is being typed counts (登録 reached with Alt+S leaves it open).
    if (QWidget *editor = TG_Results->indexWidget(TG_Results->currentIndex())) {
        QMetaObject::invokeMethod(TG_Results, "commitData", Q_ARG(QWidget *, editor));
        QMetaObject::invokeMethod(
            TG_Results, "closeEditor", Q_ARG(QWidget *, editor),
            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    for (int row = 0; row < TG_Results->rowCount(); ++row) {
        const Visit &v = visitOfRow(row);
        const QString problem = resultProblem(v, m_day->date(), currentDate());
        if (problem.isEmpty())
            continue;
        // The first visit with a problem stops the close. The cursor goes to the reason when a
        // cancelled visit has none, to the reason text for any other cancelled visit, and to the
        // end time otherwise.
        TG_Results->setCurrentCell(row, v.sstate == VisitState::Cancelled && v.scancel < 0
                                            ? ReasonColumn
                                        : v.sstate == VisitState::Cancelled ? ReasonTextColumn
                                                                            : ToColumn);
        MessageBox::warning(
            this, QStringLiteral("%1 %2：%3").arg(board::hhmm(v.ss1, v.ss2), v.cname1, problem));
        return;
    }
    QDialog::accept();
}

void TF_Results::reject() {
    // The question is asked only when something changed; any answer but Ok keeps the window open.
    if (changed() &&
        MessageBox::riskyQuestion(
            this, QStringLiteral("入力した実績はまだ登録されていません。\n破棄して閉じますか？"),
            QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    QDialog::reject();
}

} // namespace kepo
