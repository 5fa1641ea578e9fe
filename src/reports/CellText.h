#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

// How a value is set in its cell. The value is printed whole: it wraps
// inside the cell, and where it still does not fit the font shrinks step by
// step down to 70 % of the layout's size; only a value that even then does
// not fit is cut, and the cut is marked with "…". A cell never shows a
// shorter value that could be read as another one.
namespace kepo {

inline constexpr double kSmallestFontScale = 0.70;
inline const QString kCutMark = QStringLiteral("…");

struct CellTextSetting {
    double scale = 1.0;     // the font's size against the layout's
    bool cut = false;       // the value did not fit even at the smallest size
    bool overflows = false; // a glyph wider or a line higher than the cell: clip
    QString shown;          // the text as set, lines separated by "\n"
    // Shaped glyphs with positions from the cell's top-left corner.
    QList<QGlyphRun> glyphs;
};

// Sets a text in a cell of the given size: left- or centred, top- or
// middle-aligned, one unit below the cell's top border.
CellTextSetting setCellText(const QString &text, int fontPx, QSizeF cell, bool hCenter,
                            bool vCenter);

// Settings remembered for one painting run (a report, a preview): the same
// value in a column of the same width is shaped once, not once per cell.
class CellTextCache {
public:
    const CellTextSetting &setting(const QString &text, int fontPx, QSizeF cell, bool hCenter,
                                   bool vCenter);

private:
    struct Key {
        QString text;
        int fontPx;
        qint64 width, height; // in hundredths of a unit
        bool hCenter, vCenter;
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &key, size_t seed) {
        return qHashMulti(seed, key.text, key.fontPx, key.width, key.height, key.hCenter,
                          key.vCenter);
    }
    QHash<Key, CellTextSetting> m_settings;
};

} // namespace kepo
