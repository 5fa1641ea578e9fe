/*
 * Finds the backup copies of one database in a folder by their file names and decides which of
 * them the keeping rule lets go. backupCopies reads each copy's time from its name and returns the
 * list newest first. copiesPastKeeping depends on that order: the first copy it meets on a day or
 * in a week is the newest one. hasCopyOf checks whether a day already has a copy.
 */
#include "BackupKeeping.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace kepo {

QList<BackupCopy> backupCopies(const QString &folder, const QString &databasePath) {
    const QFileInfo database(databasePath);
    // The base name and suffix are matched literally, so for data.db the pattern accepts data_,
    // then 8 digits, _, 6 digits, an optional _ with more digits, and .db; capture 1 is the date
    // and time.
    const QRegularExpression name(QStringLiteral("^%1_(\\d{8}_\\d{6})(?:_\\d+)?\\.%2$")
                                      .arg(QRegularExpression::escape(database.completeBaseName()),
                                           QRegularExpression::escape(database.suffix())));
    QList<BackupCopy> copies;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch m = name.match(file.fileName());
        if (!m.hasMatch())
            continue;
        const QDateTime taken =
            QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd_HHmmss"));
        // Digits that make no real date or time, such as month 13, give an invalid QDateTime, and
        // that file is skipped.
        if (taken.isValid())
            copies.append({file.absoluteFilePath(), taken, file.size()});
    }
    // Copies taken in the same second are ordered by path descending. Because '_' sorts above '.',
    // a copy ending in _2 comes before the unsuffixed one.
    std::stable_sort(copies.begin(), copies.end(), [](const BackupCopy &a, const BackupCopy &b) {
        return a.taken > b.taken || (a.taken == b.taken && a.path > b.path);
    });
    return copies;
}

QList<BackupCopy> copiesPastKeeping(const QList<BackupCopy> &copies, int days, int weeks) {
    QSet<QDate> keptDays;
    QSet<QDate> coveredWeeks; // by their Mondays: a week with a copy kept
    int weekly = 0;
    QList<BackupCopy> past;
    for (const BackupCopy &c : copies) {
        const QDate day = c.taken.date();
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so a Wednesday (3) moves back 2 days to
        // its Monday.
        const QDate monday = day.addDays(1 - day.dayOfWeek());
        if (keptDays.contains(day)) {
            past.append(c); // an older copy of a day kept already
        } else if (keptDays.size() < days) {
            keptDays.insert(day);
            // A day that is kept also covers its week, so weekly places go only to weeks with no
            // daily copy kept.
            coveredWeeks.insert(monday);
        } else if (weekly < weeks && !coveredWeeks.contains(monday)) {
            coveredWeeks.insert(monday);
            ++weekly;
        } else {
            past.append(c);
        }
    }
    return past;
}

bool hasCopyOf(const QList<BackupCopy> &copies, const QDate &day) {
    return std::any_of(copies.cbegin(), copies.cend(),
                       [&day](const BackupCopy &c) { return c.taken.date() == day; });
}

} // namespace kepo
