/*
 * A labelled search field that filters a DatasetGrid. attach hands the grid the subject's field
 * names and forwards every text change to the grid's setSearchText. Once attached, arrow and page
 * keys typed in the field are passed to the grid, so the user moves through the results without
 * leaving the field. A subject gives the caption, the accessible description and the fields.
 * listWithSearch stacks the field above the grid.
 */
#include "CustomerSearch.h"

#include "DatasetGrid.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kepo {

QStringList customerSearchFields() {
    return {QStringLiteral("cid"), QStringLiteral("cname1"), QStringLiteral("cname2"),
            QStringLiteral("ckana")};
}

SearchSubject customerSubject() {
    return {QStringLiteral("顧客検索"),
            QStringLiteral("顧客番号・顧客名略・顧客名・カナのどれかで探します"),
            customerSearchFields()};
}

SearchSubject staffSubject() {
    return {QStringLiteral("スタッフ検索"), QStringLiteral("職員番号・氏名・カナのどれかで探します"),
            {QStringLiteral("stid"), QStringLiteral("stname"), QStringLiteral("stkana")}};
}

CustomerSearch::CustomerSearch(QWidget *parent, SearchSubject subject)
    : QWidget(parent), m_fields(subject.fields) {
    setObjectName(QStringLiteral("CustomerSearch"));
    // "(&F)" gives the label Alt+F, which through the buddy puts the focus in the edit.
    m_label = new QLabel(subject.caption + QStringLiteral("(&F)："), this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("E_Search"));
    m_edit->setAccessibleName(subject.caption);
    m_edit->setAccessibleDescription(subject.description);
    m_edit->setPlaceholderText(QStringLiteral("番号・名前・カナ"));
    m_edit->setClearButtonEnabled(true);
    m_edit->setMaxLength(40);
    m_label->setBuddy(m_edit);
    m_edit->installEventFilter(this);
    // Focus given to the widget goes to the edit.
    setFocusProxy(m_edit);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addWidget(m_edit, 1);

    // Forwards the edit's every text change, typed or set, as this widget's own signal.
    connect(m_edit, &QLineEdit::textChanged, this, &CustomerSearch::textChanged);
}

void CustomerSearch::attach(DatasetGrid *grid) {
    m_grid = grid;
    grid->setSearchFields(m_fields);
    // From here on, each text change filters the grid on the fields handed over just above.
    connect(this, &CustomerSearch::textChanged, grid, &DatasetGrid::setSearchText);
}

QString CustomerSearch::text() const {
    return m_edit->text();
}

void CustomerSearch::clear() {
    m_edit->clear();
}

void CustomerSearch::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A show the program asks for, not one from the window system, clears the text. Through
    // textChanged this also clears the grid's filter, so the list opens unfiltered.
    if (!event->spontaneous())
        m_edit->clear();
}

bool CustomerSearch::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_edit && m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // A copy goes to the grid and the original is consumed, so the edit does not also
            // handle these keys.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(m_grid, &copy);
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kepo

namespace kepo {

// The box is made without a parent, so the caller owns it; the layout moves the search and the
// grid into it. The new search is handed back through `search`.
QWidget *listWithSearch(DatasetGrid *grid, CustomerSearch **search, SearchSubject subject) {
    auto *box = new QWidget;
    *search = new CustomerSearch(box, std::move(subject));
    (*search)->attach(grid);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(*search);
    column->addWidget(grid, 1);
    return box;
}

} // namespace kepo
