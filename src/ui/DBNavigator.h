#pragma once

#include <QFlags>
#include <QHash>
#include <QWidget>

class QPushButton;

namespace kepo {

class Dataset;

// A record navigator: buttons that move through a dataset and post, cancel,
// edit, append or delete its current row. Each button is enabled only when
// its action makes sense in the dataset's state.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button {
        First = 0x1,
        Prior = 0x2,
        Next = 0x4,
        Last = 0x8,
        Insert = 0x10,
        Delete = 0x20,
        Edit = 0x40,
        Post = 0x80,
        Cancel = 0x100,
    };
    Q_DECLARE_FLAGS(Buttons, Button)

    DBNavigator(Dataset *dataset, Buttons buttons, QWidget *parent = nullptr);

    QPushButton *button(Button b) const { return m_buttons.value(b); }

private:
    void updateButtons();
    void run(Button b);

    Dataset *m_dataset;
    QHash<Button, QPushButton *> m_buttons;
};

} // namespace kepo

Q_DECLARE_OPERATORS_FOR_FLAGS(kepo::DBNavigator::Buttons)
