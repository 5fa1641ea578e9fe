#include "ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace kepo {

namespace {

const char kAreaName[] = "screenFitArea";
const char kZoomName[] = "screenFitZoom";
const char kChoiceName[] = "screenFitChoice";
const char kZoomProperty[] = "screenZoom";
// The user's choice between scrolling and zooming, for all windows.
const char kZoomSetting[] = "display/zoomToFit";

// The window system tells the frame only once a window has been on screen;
// before that, a frame as large as the usual desktops draw is assumed.
QMargins frameOf(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    const QMargins m = handle ? handle->frameMargins() : QMargins();
    return m.isNull() ? QMargins(8, 31, 8, 8) : m;
}

void showWhole(QScrollArea *area, const QWidget *w) {
    const QRect r(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
    area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
}

class ScreenFit : public QObject {
public:
    ScreenFit(QWidget *window, bool scrollsBelowMinimum)
        : QObject(window), m_window(window), m_scrollsBelowMinimum(scrollsBelowMinimum) {
        window->installEventFilter(this);
        // Qt scrolls a line edit only as far as its text cursor; the whole
        // control comes into view here, however it got the focus, in the
        // window's scroll area and in any of the window's own.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now->window() == m_window)
                scrollIntoView(now);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == m_window && event->type() == QEvent::Show)
            fit();
        else if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize)
            rescale();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        QScreen *screen =
            m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect free = screen->availableGeometry();
        const QMargins frame = frameOf(m_window);
        const QSize room = free.size().shrunkBy(frame);
        auto fits = [&room](QSize s) {
            return s.width() <= room.width() && s.height() <= room.height();
        };
        // A laid-out window that its layout cannot make small enough for the
        // room scrolls as a window of fixed size does.
        const bool fixed = m_window->minimumSize() == m_window->maximumSize() || m_area ||
                           (m_scrollsBelowMinimum && !fits(m_window->minimumSize()));
        if (!m_area && fits(m_window->size())) {
            // As designed; only a place that runs off the screen (a dialog
            // centred over a larger window) is mended.
        } else if (!m_area && !fixed) {
            // A window the user may resize is made smaller, as far as its
            // layout allows; its own layout keeps its controls in reach.
            m_window->resize(m_window->size().boundedTo(room));
        } else {
            if (!m_area) {
                m_designed = m_window->size();
                wrap();
            }
            // The designed size plus the scroll bars it needs in the room there is.
            const int bar = m_window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            bool across = m_designed.width() > room.width();
            const bool down = m_designed.height() + (across ? bar : 0) > room.height();
            across = m_designed.width() + (down ? bar : 0) > room.width();
            const QSize whole(m_designed.width() + (down ? bar : 0),
                              m_designed.height() + (across ? bar : 0) +
                                  m_choice->sizeHint().height());
            m_window->setMinimumSize(QSize(200, 150).boundedTo(whole));
            m_window->setMaximumSize(whole);
            m_window->resize(whole.boundedTo(room));
            const bool zoom = zoomToFitChosen();
            if (m_choice->isChecked() != zoom)
                m_choice->setChecked(zoom); // as chosen in another window
        }
        // Onto the screen, frame and all.
        QRect placed(m_window->pos(), m_window->size().grownBy(frame));
        if (!free.contains(placed)) {
            placed.moveLeft(
                std::clamp(placed.left(), free.left(), free.right() + 1 - placed.width()));
            placed.moveTop(
                std::clamp(placed.top(), free.top(), free.bottom() + 1 - placed.height()));
            m_window->move(placed.topLeft());
        }
    }

    // The window's contents, as designed, into a scroll area that fills it,
    // under the choice between scrolling and zooming.
    void wrap() {
        m_area = new QScrollArea;
        m_area->setObjectName(QLatin1String(kAreaName));
        m_area->setFrameShape(QFrame::NoFrame);
        m_area->setWidgetResizable(true);
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("screenFitHolder"));
        m_choice = new QCheckBox(QStringLiteral("画面に合わせて縮小(&Z)"), holder);
        m_choice->setObjectName(QLatin1String(kChoiceName));
        m_choice->setAccessibleName(QStringLiteral("画面に合わせて縮小"));
        m_stack = new QStackedWidget(holder);
        m_stack->addWidget(m_area);
        auto *column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_choice, 0, Qt::AlignLeft);
        column->addWidget(m_stack, 1);
        connect(m_choice, &QCheckBox::toggled, this, [this](bool zoom) {
            chooseZoomToFit(zoom);
            setZoomed(zoom);
        });

        if (auto *main = qobject_cast<QMainWindow *>(m_window)) {
            QWidget *central = main->takeCentralWidget();
            central->setMinimumSize(m_designed);
            m_area->setWidget(central);
            main->setCentralWidget(holder);
            return;
        }
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("screenFitContent"));
        if (QLayout *layout = m_window->layout())
            content->setLayout(layout); // takes the layout's widgets along
        const QList<QWidget *> children =
            m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children) {
            if (child->isWindow())
                continue; // the window's own dialogs stay its own
            const QRect place = child->geometry();
            const bool shown = !child->isHidden();
            child->setParent(content);
            child->setGeometry(place);
            child->setVisible(shown);
        }
        content->setMinimumSize(m_designed);
        m_area->setWidget(content);
        auto *fill = new QVBoxLayout(m_window);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(holder);
        // First among the window's children again, ahead of its own dialogs,
        // as its contents were: a search by name finds the same control.
        holder->lower();
    }

    // Zoomed, the contents are drawn scaled down to the window in a
    // graphics view (never enlarged); the controls work as they do unscaled.
    void setZoomed(bool zoom) {
        if (zoom == (m_proxy != nullptr))
            return;
        if (zoom) {
            if (!m_view) {
                m_view = new QGraphicsView;
                m_view->setObjectName(QLatin1String(kZoomName));
                m_view->setScene(new QGraphicsScene(m_view));
                m_view->setFrameShape(QFrame::NoFrame);
                m_view->setBackgroundBrush(m_window->palette().window()); // beside the contents
                m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
                m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                       QPainter::SmoothPixmapTransform);
                m_view->viewport()->installEventFilter(this);
                m_stack->addWidget(m_view);
            }
            QWidget *content = m_area->takeWidget();
            m_proxy = m_view->scene()->addWidget(content);
            m_view->setSceneRect(QRectF(QPointF(0, 0), QSizeF(m_designed)));
            m_stack->setCurrentWidget(m_view);
            rescale();
        } else {
            QWidget *content = m_proxy->widget();
            m_proxy->setWidget(nullptr);
            delete m_proxy;
            m_proxy = nullptr;
            m_area->setWidget(content);
            content->show();
            m_stack->setCurrentWidget(m_area);
            m_window->setProperty(kZoomProperty, 1.0);
        }
    }

    void rescale() {
        if (!m_proxy)
            return;
        const QSize room = m_view->viewport()->size();
        const qreal f = std::min({1.0, qreal(room.width()) / m_designed.width(),
                                  qreal(room.height()) / m_designed.height()});
        m_view->setTransform(QTransform::fromScale(f, f));
        m_window->setProperty(kZoomProperty, f);
    }

    QWidget *m_window;
    bool m_scrollsBelowMinimum;
    QSize m_designed; // the contents' size, once they scroll
    QScrollArea *m_area = nullptr;
    QCheckBox *m_choice = nullptr;
    QStackedWidget *m_stack = nullptr;
    QGraphicsView *m_view = nullptr;
    QGraphicsProxyWidget *m_proxy = nullptr;
};

} // namespace

bool zoomToFitChosen() {
    return QSettings().value(QLatin1String(kZoomSetting), false).toBool();
}

void chooseZoomToFit(bool zoom) {
    QSettings().setValue(QLatin1String(kZoomSetting), zoom);
}

void fitToScreen(QWidget *window, SmallScreen smallScreen) {
    new ScreenFit(window, smallScreen == SmallScreen::ScrollBelowMinimum);
}

void scrollIntoView(const QWidget *w) {
    // Every scroll area it sits in, the innermost first.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(p);
            area && area->widget() && area->widget()->isAncestorOf(w))
            showWhole(area, w);
        if (p->isWindow())
            break;
    }
}

namespace {

// A child of the window itself by name, not one of its own dialogs'.
template <typename T> T *ownChild(const QWidget *window, const char *name) {
    for (T *w : window->findChildren<T *>(QLatin1String(name)))
        if (w->window() == window)
            return w;
    return nullptr;
}

} // namespace

qreal screenZoom(const QWidget *w) {
    const QVariant zoom = w->window()->property(kZoomProperty);
    return zoom.isValid() ? zoom.toReal() : 1.0;
}

QCheckBox *screenFitChoice(const QWidget *window) {
    return ownChild<QCheckBox>(window, kChoiceName);
}

QGraphicsView *screenFitZoomView(const QWidget *window) {
    auto *view = ownChild<QGraphicsView>(window, kZoomName);
    return view && view->isVisibleTo(window) ? view : nullptr;
}

QScrollArea *screenFitArea(const QWidget *window) {
    return ownChild<QScrollArea>(window, kAreaName);
}

} // namespace kepo
