#pragma once

#include <QGroupBox>

class QListWidget;
class QListWidgetItem;

namespace kepo {

// The cars window's "既定の乗務員": the staff with a tick for each person
// who usually rides the current car. A tick or its removal is written at
// once, as the register's rows are. The people listed are those with the
// office (在籍) and anyone already ticked.
class CarCrewPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit CarCrewPanel(QWidget *parent = nullptr);

    // Shows the usual crew of car `carid` (0: none chosen).
    void showCar(int carid);

    QListWidget *LB_Crew;

private:
    void reload();
    void itemChanged(QListWidgetItem *item);

    int m_carid = 0;
    bool m_loading = false;
};

} // namespace kepo
