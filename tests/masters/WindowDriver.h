#pragma once

#include "TypeText.h"

#include "ui/DatasetGrid.h"

#include <QDialog>
#include <QHeaderView>
#include <QTest>
#include <QTimer>

#include <functional>

// Opens `window` the way the main menu does (its execute()) and runs
// `steps` once its modal loop has started, as a user working in the window
// would. Steps are expected to close the window; if they leave it open (a
// failed check returned early), it is closed so that the test ends.
// Returns whether the steps closed it themselves.
template <typename Window> bool driveModal(Window &window, const std::function<void()> &steps) {
    bool closedBySteps = true;
    QTimer::singleShot(0, &window, [&] {
        steps();
        if (window.isVisible()) {
            closedBySteps = false;
            window.done(QDialog::Rejected);
        }
    });
    window.execute();
    return closedBySteps;
}

// Clears an edit the way a user does: select all, delete.
inline void clearByKeys(QWidget *edit) {
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
}

// Clicks a row of a list.
inline void clickRow(kepo::DatasetGrid *grid, int row) {
    const int column = grid->horizontalHeader()->logicalIndex(0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}
