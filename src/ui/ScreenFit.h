#pragma once

#include <QtGlobal>

class QCheckBox;
class QGraphicsView;
class QScrollArea;
class QWidget;

namespace kepo {

// Keeps a window within reach on a small screen or at a large scale factor.
// Each time the window is shown it is measured against the free area of its
// screen, frame included: where it fits, it is left exactly as designed.
// Where it does not, a window the user may resize is made smaller (as far
// as its layout allows); a window of fixed, designed size has its contents
// go into a scroll area of their designed size and the window shrinks to
// the screen (it can then be resized up to its designed size). Either way
// it is moved fully onto the screen. A fixed window that scrolls shows the
// check box "画面に合わせて縮小" above its contents: checked, the contents are
// drawn scaled down to the window instead of scrolling. The choice is the
// user's for every window and is kept in the user's settings. Every control
// can be scrolled to, by the keyboard as well: a control reached with Tab is
// scrolled into view, and the scroll area takes focus itself so that the
// arrow and page keys scroll it.
//
// Call once, after the window has its designed size; windows set up by
// setUpFixedDialog() or setUpResizableDialog() are already fitted. A
// resizable window made as small as its minimum allows and still too large
// stays so (Shrink), or scrolls like a window of fixed size
// (ScrollBelowMinimum, the registers).
enum class SmallScreen { Shrink, ScrollBelowMinimum };
void fitToScreen(QWidget *window, SmallScreen smallScreen = SmallScreen::Shrink);

// The user's choice "画面に合わせて縮小", kept in the user's settings for
// every window; windows that fit their contents in their own way (the day
// board) follow it too.
bool zoomToFitChosen();
void chooseZoomToFit(bool zoom);

// The scroll area a fitted window put its contents in, or null while the
// window fits its screen as designed.
QScrollArea *screenFitArea(const QWidget *window);

// The check box "画面に合わせて縮小" of a fitted window, or null while the
// window fits its screen as designed.
QCheckBox *screenFitChoice(const QWidget *window);

// The scale a window's contents are drawn at: below 1 while zoomed to fit.
qreal screenZoom(const QWidget *w);

// The view a fitted window draws its zoomed contents in, or null while it
// does not zoom.
QGraphicsView *screenFitZoomView(const QWidget *window);

// Scrolls every scroll area `w` sits in, the fitted window's as well, so
// that the whole of `w` shows (as far as it fits).
void scrollIntoView(const QWidget *w);

} // namespace kepo
