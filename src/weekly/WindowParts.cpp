/*
 * Small widget builders shared by the weekly windows: named buttons, the top band holding 閉じる, and
 * the year and month combos. The combos' item order is what the windows use to turn an index back
 * into a year or month.
 */
#include "WindowParts.h"

#include "ui/EnterClicks.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kepo {

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // With autoDefault off, a focused button never becomes the dialog's default, so Enter does not
    // press it through that rule.
    b->setAutoDefault(false);
    enterClicks(b);
    return b;
}

QFrame *closeBand(QWidget *parent, QPushButton **close) {
    auto *band = new QFrame(parent);
    band->setObjectName(QStringLiteral("band"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(6, 4, 6, 4);
    // The stretch pushes 閉じる to the right edge of the band.
    row->addStretch();
    *close = makeButton(band, "B_Close", QStringLiteral("閉じる(&X)"));
    row->addWidget(*close);
    return band;
}

MonthLists addMonthLists(QWidget *parent, QHBoxLayout *row) {
    MonthLists lists{new QComboBox(parent), new QComboBox(parent)};
    lists.year->setObjectName(QStringLiteral("CB_Year"));
    lists.year->setAccessibleName(QStringLiteral("年"));
    // Index i holds year kFirstPlanYear + i.
    for (int y = kFirstPlanYear; y <= kLastPlanYear; ++y)
        lists.year->addItem(QString::number(y));
    lists.month->setObjectName(QStringLiteral("CB_Month"));
    lists.month->setAccessibleName(QStringLiteral("月"));
    for (int m = 1; m <= 12; ++m)
        lists.month->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    auto *yearLabel = new QLabel(QStringLiteral("年"), parent);
    yearLabel->setBuddy(lists.year);
    auto *monthLabel = new QLabel(QStringLiteral("月"), parent);
    monthLabel->setBuddy(lists.month);
    row->addWidget(lists.year);
    row->addWidget(yearLabel);
    row->addSpacing(8);
    row->addWidget(lists.month);
    row->addWidget(monthLabel);
    return lists;
}

} // namespace kepo
