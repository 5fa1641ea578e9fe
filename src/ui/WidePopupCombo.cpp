/*
 * Widens a combo box's list as it opens, measuring every entry's text plus frame, margins and
 * scroll bar, then bounding that by the box and the screen.
 */
#include "WidePopupCombo.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyle>

namespace kepo {

int WidePopupCombo::popupWidth() const {
    const QFontMetrics metrics(view()->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)));
    // The frame, the item's margins and a scroll bar beside the entries.
    const int around = 2 * view()->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    // For example, a 300-pixel entry with 40 around it in a 120-pixel box gives 340.
    int w = qMax(width(), widest + around);
    if (const QScreen *s = screen())
        w = qMin(w, s->availableGeometry().width());
    return w;
}

void WidePopupCombo::showPopup() {
    view()->setMinimumWidth(popupWidth());
    QComboBox::showPopup();
}

} // namespace kepo
