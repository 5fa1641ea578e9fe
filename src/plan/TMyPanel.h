#pragma once

#include "BoardGeometry.h"
#include "plan/day/Visit.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace kepo {

// A panel of the day board. In the time area it carries one visit, placed by
// its start (x), car (lane) and duration (width); in the label column it
// names a car. Its tag tells the two apart: -1 for a lane label, >= 0 for a
// visit. It paints itself: a raised frame, its colour, and its caption
// clipped to the panel without wrapping. A visit's panel is its Visit
// (sid, cid, … setc2, the panel's fields).
class TMyPanel : public QWidget, public Visit {
    Q_OBJECT
public:
    explicit TMyPanel(QWidget *parent = nullptr);

    const Visit &visit() const { return *this; }
    // Takes the visit's values and lays the panel out (calchn), which marks
    // the overlaps again.
    void setVisit(const Visit &visit);

    // The lanes the board shows, which place the panel (by default every
    // car's lane); the board keeps them for as long as the panel lives.
    void setLanes(const board::Lanes *lanes) { m_lanes = lanes; }
    const board::Lanes &lanes() const;

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isVisit() const { return m_tag >= 0; }

    QString caption() const { return m_caption; }
    // Lines are separated by CR LF. Screen readers announce the caption.
    void setCaption(const QString &caption);
    QString hint() const { return m_hint; }
    void setHint(const QString &hint);
    // A lane title's line under the car's name: who rides the car ("青木・伊藤"),
    // in a smaller font at the title's foot.
    void setCrewLine(const QString &line);
    QString crewLine() const { return m_crewLine; }
    // A visit's crew marks ("看護職員なし", "人数不足" …): a band at the
    // visit's foot, red for a fault and amber otherwise; their reasons
    // follow the visit's hint in its tool tip and accessible description.
    void setCrewMarks(const QString &marks, const QString &reasons, bool fault);
    QString crewMarks() const { return m_crewMarks; }

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // The colour of a visit that overlaps nothing: the system's button face.
    static QColor normalColor();
    static QColor overlapColor() { return Qt::red; }

    // Whether the caption adds the customer's number to the short name, as
    // where another customer of the day has the same short name.
    void setNumberShown(bool shown);
    bool numberShown() const { return m_numberShown; }
    // The short name as the board shows it: "山田" or "山田（12）".
    QString shownName() const;

    // Start and end as "hh:nn".
    QString getpm1() const;
    QString getpm2() const;

    // Lays the panel out from its fields, sets its texts, then asks the board
    // to mark overlaps again (layoutChanged).
    void calchn();
    // The inverse: the start and the car follow the panel's position (a
    // move keeps the duration).
    void calcxy();

signals:
    // The visit's place or time changed: overlaps must be marked again.
    void layoutChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    // A focused visit shows a frame (see paintEvent).
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setTexts();

    const board::Lanes *m_lanes = nullptr;
    bool m_numberShown = false;
    int m_tag = 0;
    QString m_caption;
    QString m_crewLine;
    QString m_crewMarks;
    QString m_crewReasons;
    bool m_crewFault = false;
    QString m_hint;
    QColor m_color;
};

} // namespace kepo
