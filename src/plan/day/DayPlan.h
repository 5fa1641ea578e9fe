#pragma once

#include "BoardSaveDay.h"
#include "CrewChecks.h"
#include "Visit.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QUndoStack;

namespace kepo {

// One day of visits as the board adjusts it, without a widget: the day's
// cars, its visits in order, the history of the changes since it was read
// (undo, redo) and what registering needs (the visits and fingerprint as
// read). Every change is a step of the history; the steps change the day
// through setVisit, insertVisit and takeVisit, and each of those says so
// with a signal, which the board turns into panels.
class DayPlan : public QObject {
    Q_OBJECT
public:
    // A car of the office, in the vehicle master's order.
    struct Car {
        int carid = 0;
        QString name; // carname1
        QString note; // caretc1
        bool unused = false;
    };

    explicit DayPlan(QObject *parent = nullptr);
    ~DayPlan() override;

    // Reads `date`: the cars, the visits and their fingerprint; the history
    // starts anew. False when the store could not be read (already
    // reported); the day is then empty.
    bool load(const QDate &date);

    QDate date() const { return m_date; }
    const QList<Car> &cars() const { return m_cars; }
    const QList<Visit> &visits() const { return m_visits; }
    // A visit's place in the day's query as read; 0 for one added since.
    int tag(qsizetype index) const { return m_tags.value(index); }
    // Who rides each car: the day's crews as registered; a car without a
    // registered crew that day has its usual crew (crewIsUsual), which
    // registering the day registers.
    const QList<crew::Seat> &seats() const { return m_seats; }
    QList<crew::Seat> seatsOf(int carid) const;
    bool crewIsUsual(int carid) const { return m_usualCrews.contains(carid); }
    // The office's staff as the day sees them (leave that covers the day
    // included), by number, and their numbers in the order of their reading.
    const QHash<int, crew::Person> &people() const { return m_people; }
    const QList<int> &staffOrder() const { return m_staffOrder; }
    // The crew of a car in a line: "青木・伊藤～12:00", "（既定）青木・伊藤"
    // for a usual crew not yet registered for the day.
    QString crewLine(int carid) const;
    QString carName(int carid) const { return m_carNames.value(carid); }
    // The crew checks of the day as it is now (CrewChecks). An office that
    // has registered no staff does not use crews: its day has no marks.
    crew::DayMarks crewMarks() const;
    QUndoStack *history() const { return m_history; }

    // Changes, each one step of the history (`what` names it). A change
    // that changes nothing is no step.
    void change(qsizetype index, const Visit &after, const QString &what);
    void add(const Visit &visit);
    void remove(qsizetype index);
    // The crew of car `carid` becomes `seats` (their carid is set to it).
    void setCrew(int carid, const QList<crew::Seat> &seats);
    // Adds the visits of the date seven days earlier as new visits of this
    // day, and takes that day's registered crews, one step. The number added; -1 when that day
    // could not be read (already reported).
    int copyPreviousWeek();

    // Registers the day as it is now, in one transaction, unless another
    // desk changed it since it was read (ChangedElsewhere: nothing written).
    // Saved, the day is read again: new visits get their keys and the
    // history starts anew. On failure `error` holds the store's message.
    DaySave save(QString *error);
    // The same for the visits alone (the results entered), the crews left
    // as they are stored.
    DaySave saveVisits(QString *error);
    // What changed since the day was read, a line each ("追加：…"), for the
    // user whose registering met another desk's changes.
    QStringList changesSinceRead() const;

    // What the steps of the history do; each says so with its signal.
    void setVisit(qsizetype index, const Visit &visit);
    void insertVisit(qsizetype index, const Visit &visit, int tag);
    void takeVisit(qsizetype index);
    void putCrew(int carid, const QList<crew::Seat> &seats, bool usual);

signals:
    // The day was read (load, save): every visit is new.
    void reset();
    void visitInserted(qsizetype index);
    void visitRemoved(qsizetype index);
    void visitChanged(qsizetype index);
    void crewChanged(int carid);

private:
    QDate m_date;
    QList<Car> m_cars;
    QHash<int, QString> m_carNames;
    QList<Visit> m_visits;
    QList<int> m_tags;
    // The day as it was read: its fingerprint and visits.
    QByteArray m_asRead;
    QList<Visit> m_loaded;
    QList<crew::Seat> m_seats;
    QSet<int> m_usualCrews;
    QByteArray m_crewsAsRead;
    QList<crew::Seat> m_seatsLoaded;
    QHash<int, crew::Person> m_people;
    QList<int> m_staffOrder;
    QHash<int, crew::Needs> m_needs; // by customer
    QUndoStack *m_history;
};

// The visits of `date` as the board shows them (the day's query), in its
// order. False when the store could not be read (already reported).
bool readDayVisits(const QDate &date, QList<Visit> *visits);

} // namespace kepo
