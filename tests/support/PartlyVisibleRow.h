#pragma once

// Clicking the partly visible last row of a dataset grid, as a user aiming
// at the bottom of a list does, and checking that the grid, its dataset
// and the window agree on the row afterwards.

#include "data/records/Dataset.h"
#include "ui/DatasetGrid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTest>

// The row shown only partly at the bottom of the grid, or -1.
inline int partlyVisibleRow(kepo::DatasetGrid *grid) {
    const int bottom = grid->viewport()->height();
    const int row = grid->rowAt(bottom - 1);
    if (row < 0 || grid->rowViewportPosition(row) + grid->rowHeight(row) <= bottom)
        return -1;
    return row;
}

// Clicks into the visible part of the partly visible last row and returns
// that row (-1 when there is none: too few rows). When the rows happen to
// fit the grid's height exactly, they are made a little taller first.
inline int clickPartlyVisibleRow(kepo::DatasetGrid *grid) {
    grid->scrollToTop();
    QHeaderView *rows = grid->verticalHeader();
    for (int i = 0;
         i < 10 && partlyVisibleRow(grid) < 0 &&
         grid->model()->rowCount() * rows->defaultSectionSize() > grid->viewport()->height();
         ++i)
        rows->setDefaultSectionSize(rows->defaultSectionSize() + 1);
    const int row = partlyVisibleRow(grid);
    if (row < 0)
        return -1;
    const int column = grid->horizontalHeader()->logicalIndex(0);
    const int top = grid->rowViewportPosition(row);
    const QPoint at(grid->columnViewportPosition(column) + grid->columnWidth(column) / 2,
                    (top + grid->viewport()->height()) / 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    return row;
}

// Empty when the highlighted row, the grid's current row and the dataset's
// current row are all `row`, and the row is now shown whole; otherwise what
// differs.
inline QString rowDisagreement(kepo::DatasetGrid *grid, int row) {
    QList<int> selected;
    for (const QModelIndex &i : grid->selectionModel()->selectedRows())
        selected << i.row();
    const int current = grid->currentIndex().row();
    const int datasetRow = grid->dataset()->recNo();
    const QRect shown =
        grid->visualRect(grid->model()->index(row, grid->horizontalHeader()->logicalIndex(0)));
    const bool whole = grid->viewport()->rect().contains(shown);
    if (selected == QList<int>{row} && current == row && datasetRow == row && whole)
        return {};
    QStringList highlighted;
    for (int r : std::as_const(selected))
        highlighted << QString::number(r);
    return QStringLiteral("clicked row %1; highlighted rows [%2], grid's current row %3, "
                          "dataset's current row %4, %5")
        .arg(row)
        .arg(highlighted.join(QLatin1Char(',')))
        .arg(current)
        .arg(datasetRow)
        .arg(whole ? QStringLiteral("shown whole") : QStringLiteral("not shown whole"));
}
