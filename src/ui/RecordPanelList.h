#pragma once

#include <QFrame>
#include <QHash>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QScrollBar;

namespace kepo {

struct BoundRow;
class Dataset;
class RecordPanelList;

// One panel of a RecordPanelList: the field controls of one row of the list's
// dataset. The controls always show their panel's row. Clicking into a panel
// makes its row the dataset's current row (posting the pending change of the
// row left, as any move does); what the user enters then goes into that row.
class RecordPanel : public QFrame {
    Q_OBJECT
public:
    int row() const { return m_row; }
    bool isCurrent() const;

    void bindEdit(QLineEdit *edit, const QString &field);
    void bindCheck(QCheckBox *check, const QString &field);
    // The combo's item data are the stored values (as in bindCombo).
    void bindCombo(QComboBox *combo, const QString &field);
    void bindDate(QDateEdit *edit, const QString &field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class RecordPanelList;
    RecordPanel(RecordPanelList *list, Dataset *dataset, QWidget *parent);

    struct Binding {
        QWidget *widget;
        QString field;
        std::function<void()> show;
    };
    void watch(QWidget *w);
    void setRow(int row);
    // Shown while the list has no row at all: empty, disabled, `why` as
    // its tool tip.
    void showEmpty(const QString &why);
    void showAll();
    void showField(const QString &field);
    // Makes this panel's row current; false when the move was refused.
    bool makeCurrent();
    // This panel's row as its controls see it: what they show, and where
    // the user's input goes (the row is made current first).
    BoundRow boundRow(const QString &field);
    QVariant rowValue(const QString &field) const;

    RecordPanelList *m_list;
    Dataset *m_dataset;
    int m_row = -1;
    bool m_showing = false;
    QList<Binding> m_bindings;
};

// A scrolling column of record panels, each showing one row of a dataset: a
// fixed number of panels is built once, and scrolling shows other rows in
// them. The panel of the current row is marked, and the list scrolls so that
// the current row is always in view. `build` lays out and binds one panel's
// controls; it runs once per panel.
class RecordPanelList : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<void(RecordPanel *panel)>;

    RecordPanelList(Dataset *dataset, const QSize &panelSize, Builder build, int panelCount,
                    QWidget *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    // Panels shown at once; panels are added when the number grows.
    void setPanelCount(int count);
    int panelCount() const { return m_visible; }
    RecordPanel *panel(int index) const { return m_panels.value(index); }
    // The panel showing `row`, or null when the row is not in view.
    RecordPanel *panelForRow(int row) const;
    int topRow() const { return m_top; }
    void scrollToTop(int row);
    QScrollBar *scrollBar() const { return m_scroll; }
    // While the dataset has no row, the first panel shows empty and
    // disabled with `why` as its tool tip (rows of such a list are added
    // by the window's button, never by typing into nothing).
    void setNoRowHint(const QString &why);

    // Fills the combo named `objectName` in every panel: display texts and,
    // as item data, the stored values. Panels added later get the same lists.
    void setComboItems(const QString &objectName, const QStringList &texts,
                       const QVariantList &values);
    // The same from the rows of `source` (opened afresh and closed again),
    // at most `limit` rows when limit >= 0; values are read as integers.
    bool setComboItems(const QString &objectName, Dataset *source, const QString &textField,
                       const QString &valueField, int limit = -1);

    QSize sizeHint() const override;

protected:
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class RecordPanel;
    struct ComboItems {
        QStringList texts;
        QVariantList values;
    };
    RecordPanel *addPanel();
    static void fillCombo(RecordPanel *panel, const QString &objectName, const ComboItems &items);
    void placePanels();
    void updateRange();
    void showRows();
    void followCurrent();
    void scrollBy(int rows);

    Dataset *m_dataset;
    QSize m_panelSize;
    Builder m_build;
    QList<RecordPanel *> m_panels;
    QHash<QString, ComboItems> m_comboItems; // by the combo's object name
    QScrollBar *m_scroll;
    int m_visible = 0;
    int m_top = 0;
    QString m_noRowHint;
};

} // namespace kepo
