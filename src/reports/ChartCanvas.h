#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include <memory>

// Where the day chart is drawn. The chart's drawing code (DayChart) says
// what goes where in picture pixels; a canvas puts it on its surface:
// `PictureCanvas` into the 1888 x 1200 picture written as JPEG,
// `PainterCanvas` on any painter (the preview, a printer, a PDF file), as
// lines and text.
namespace kepo {

class ChartText;

class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    // The baseline of a text line lies this far below its top.
    virtual int ascent() const = 0;
    // A white box framed with the thick solid pen (lane titles).
    virtual void titleBox(const QRect &r) = 0;
    // Text left- and top-aligned in `r`, cut off at it.
    virtual void clippedText(const QRect &r, const QString &text) = 0;
    // Text with its top-left corner at `topLeft`, not cut.
    virtual void label(QPoint topLeft, const QString &text) = 0;
    // Text in the small face (a lane's crew), wrapped at any character to
    // the width of `r` and cut off at it.
    virtual void smallText(const QRect &r, const QString &text) = 0;
    // Dotted lines 2 pixels wide, centred on y (x), both ends included.
    virtual void dottedHLine(int x0, int x1, int y) = 0;
    virtual void dottedVLine(int x, int y0, int y1) = 0;
    // White over everything in `r` (both corners included).
    virtual void whiteBox(const QRect &r) = 0;
    // Text starting at x on the baseline, not cut.
    virtual void text(int x, int baseline, const QString &text) = 0;
};

// Draws on the RGB888 picture. Lines and boxes are only ever horizontal or
// vertical, so they are set straight into the picture's bytes, and texts
// are stamped from cached glyphs: a day's drawing stays far cheaper than its
// JPEG encoding.
class PictureCanvas : public ChartCanvas {
public:
    PictureCanvas(QImage &picture, ChartText &text);
    int ascent() const override;
    void titleBox(const QRect &r) override;
    void clippedText(const QRect &r, const QString &text) override;
    void label(QPoint topLeft, const QString &text) override;
    void smallText(const QRect &r, const QString &text) override;
    void dottedHLine(int x0, int x1, int y) override;
    void dottedVLine(int x, int y0, int y1) override;
    void whiteBox(const QRect &r) override;
    void text(int x, int baseline, const QString &text) override;

private:
    void setBlack(int x, int y);

    QImage &m_picture;
    ChartText &m_text;
    QPainter m_painter; // for frames and texts that need shaping
};

// Draws with an active painter whose coordinates are picture pixels: a
// vector chart on paper, text that stays text.
class PainterCanvas : public ChartCanvas {
public:
    explicit PainterCanvas(QPainter &painter);
    int ascent() const override;
    void titleBox(const QRect &r) override;
    void clippedText(const QRect &r, const QString &text) override;
    void label(QPoint topLeft, const QString &text) override;
    void smallText(const QRect &r, const QString &text) override;
    void dottedHLine(int x0, int x1, int y) override;
    void dottedVLine(int x, int y0, int y1) override;
    void whiteBox(const QRect &r) override;
    void text(int x, int baseline, const QString &text) override;

private:
    QPainter &m_painter;
    QPen m_dotted;
    int m_ascent;
};

} // namespace kepo
