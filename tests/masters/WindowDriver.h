#pragma once

#include "ModalSteps.h"
#include "TypeText.h"

#include "ui/DatasetGrid.h"

#include <QDialog>
#include <QHeaderView>
#include <QTest>

#include <functional>

// Opens `window` the way the main menu does (its execute()) and runs
// `steps` once its modal loop has started, as a user working in the window
// would. The test fails when the window did not open or the steps did not
// run in it (see inModalWindow). Returns whether the steps closed it
// themselves.
template <typename Window>
bool driveModal(Window &window, const std::function<void()> &steps,
                std::source_location where = std::source_location::current()) {
    return inModalWindow(
        &window, [&] { window.execute(); }, steps, where);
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
