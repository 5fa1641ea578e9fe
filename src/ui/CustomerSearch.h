#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace kepo {

class DatasetGrid;

// The search field over a list of customers, "顧客検索(&F)：": what is typed
// narrows the list at once to the customers whose number, short name, full
// name or reading contains it, in hiragana, katakana, half- or full-width
// alike. The arrow and page keys move in the list while the field keeps the
// focus, so a customer is found and chosen without the mouse.
// What a search field looks for: its caption (without the key), what it
// tells a screen reader, and the fields a row is found by.
struct SearchSubject {
    QString caption;
    QString description;
    QStringList fields;
};
// Customers by number, short name, full name and reading.
SearchSubject customerSubject();
// The staff by number, name and reading.
SearchSubject staffSubject();

class CustomerSearch : public QWidget {
    Q_OBJECT
public:
    explicit CustomerSearch(QWidget *parent = nullptr, SearchSubject subject = customerSubject());

    // The grid the field narrows; it matches number, names and reading.
    void attach(DatasetGrid *grid);
    QLineEdit *edit() const { return m_edit; }
    QString text() const;
    void clear();

signals:
    void textChanged(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A window opens with an empty search: every customer shows.
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label;
    QLineEdit *m_edit;
    DatasetGrid *m_grid = nullptr;
    QStringList m_fields;
};

// The fields a customer is found by.
QStringList customerSearchFields();

// `grid` under a search field attached to it, as one widget for a layout.
QWidget *listWithSearch(DatasetGrid *grid, CustomerSearch **search,
                        SearchSubject subject = customerSubject());

} // namespace kepo
