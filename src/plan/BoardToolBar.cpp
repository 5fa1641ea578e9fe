#include "BoardToolBar.h"

#include "ui/DateInput.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QUndoStack>

namespace kepo {

namespace {

QPushButton *barButton(QWidget *bar, const char *name, const QString &text, const QString &keys) {
    auto *b = new QPushButton(text, bar);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("%1 (%2)").arg(text, keys));
    bar->layout()->addWidget(b);
    return b;
}

// A key of the board that runs `run`, wherever the focus is in the board.
QAction *boardKey(QWidget *board, const QList<QKeySequence> &keys,
                  const std::function<void()> &run) {
    auto *a = new QAction(board);
    a->setShortcuts(keys);
    QObject::connect(a, &QAction::triggered, board, run);
    board->addAction(a);
    return a;
}

} // namespace

BoardToolBar::BoardToolBar(QWidget *board, QUndoStack *history, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BoardToolBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    B_PrevDay = barButton(this, "B_PrevDay", QStringLiteral("前日"), QStringLiteral("Alt+←"));
    DE_Date = new DateInput(this);
    DE_Date->setObjectName(QStringLiteral("DE_Date"));
    DE_Date->setAccessibleName(QStringLiteral("日付"));
    DE_Date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    DE_Date->setCalendarPopup(true);
    DE_Date->setKeyboardTracking(false);
    row->addWidget(DE_Date);
    B_NextDay = barButton(this, "B_NextDay", QStringLiteral("翌日"), QStringLiteral("Alt+→"));
    row->addSpacing(12);
    B_CopyWeek = barButton(this, "B_CopyWeek", QStringLiteral("前週の同じ曜日から複写"), {});
    B_CopyWeek->setToolTip({});
    B_Results = barButton(this, "B_Results", QStringLiteral("実績入力"), {});
    B_Results->setToolTip(QStringLiteral("この日の実績を入力します（今日までの日）"));
    B_RouteSheets = barButton(this, "B_RouteSheets", QStringLiteral("車両別訪問表"), {});
    B_RouteSheets->setToolTip(QStringLiteral("この日の車両ごとの訪問先を印刷します"));
    row->addSpacing(12);
    B_Undo = barButton(this, "B_Undo", QStringLiteral("元に戻す"), QStringLiteral("Ctrl+Z"));
    B_Redo = barButton(this, "B_Redo", QStringLiteral("やり直し"), QStringLiteral("Ctrl+Y"));
    row->addStretch();

    auto dayBy = [this](int days) {
        return [this, days] { emit dayRequested(m_day.addDays(days)); };
    };
    connect(B_PrevDay, &QPushButton::clicked, this, dayBy(-1));
    connect(B_NextDay, &QPushButton::clicked, this, dayBy(1));
    boardKey(board, {QKeySequence(Qt::ALT | Qt::Key_Left)}, dayBy(-1));
    boardKey(board, {QKeySequence(Qt::ALT | Qt::Key_Right)}, dayBy(1));
    DE_Date->installEventFilter(this);
    connect(DE_Date, &QDateEdit::editingFinished, this, &BoardToolBar::dateEntered);
    connect(DE_Date->calendarWidget(), &QCalendarWidget::clicked, this, &BoardToolBar::dateEntered);
    connect(B_CopyWeek, &QPushButton::clicked, this, &BoardToolBar::copyWeekRequested);
    connect(B_Results, &QPushButton::clicked, this, &BoardToolBar::resultsRequested);
    connect(B_RouteSheets, &QPushButton::clicked, this, &BoardToolBar::routeSheetsRequested);

    connect(B_Undo, &QPushButton::clicked, history, &QUndoStack::undo);
    connect(B_Redo, &QPushButton::clicked, history, &QUndoStack::redo);
    connect(history, &QUndoStack::canUndoChanged, B_Undo, &QWidget::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, B_Redo, &QWidget::setEnabled);
    B_Undo->setEnabled(history->canUndo());
    B_Redo->setEnabled(history->canRedo());
    boardKey(board, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [history] { history->undo(); });
    boardKey(board,
             {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
             [history] { history->redo(); });
    boardKey(board, {QKeySequence(Qt::Key_Insert)}, [this] { emit addVisitRequested(); });
}

// Enter in the date field goes to the day typed and goes no further: in a
// dialog it would press a button of the board.
bool BoardToolBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == DE_Date && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            DE_Date->interpretText();
            dateEntered();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BoardToolBar::showDate(const QDate &date) {
    m_day = date;
    const QSignalBlocker quiet(DE_Date);
    DE_Date->setDate(date);
}

// Enter, leaving the field or a day picked in its calendar: the board goes to
// that day (or stays, and the field shows the board's day again).
void BoardToolBar::dateEntered() {
    // The question about unregistered changes takes the focus from the field,
    // which must not ask a second time.
    if (m_entering)
        return;
    m_entering = true;
    if (DE_Date->date() != m_day)
        emit dayRequested(DE_Date->date()); // the board shows its day again
    showDate(m_day);
    m_entering = false;
}

} // namespace kepo
