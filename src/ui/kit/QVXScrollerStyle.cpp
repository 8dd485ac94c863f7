/*
 * Adapts Fusion in two places and leaves other drawing to it. Scroll bars are reduced to the knob
 * that QVXScroller paints, with geometry still taken from the underlying style. The two toolbar
 * extension icons are returned as placeholders whose engine fetches the real icon from Fusion on
 * first use, so the request itself stays cheap.
 */
#include "ui/kit/QVXScrollerStyle.h"

#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScroller.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionSlider>

#include <functional>
#include <memory>

namespace qv {

namespace {

// An icon made by its maker when first drawn or measured; copies share what it made.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make)
        : m_state(std::make_shared<State>()) {
        m_state->make = std::move(make);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Asked when the icon is set on a button, long before it shows.
    bool isNull() override { return m_state->made ? m_state->icon.isNull() : false; }
    // The copy holds the same State pointer, so whichever copy is used first fills in the icon for
    // the others.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

private:
    struct State {
        std::function<QIcon()> make;
        QIcon icon;
        bool made = false;
    };

    const QIcon& icon() {
        if (!m_state->made) {
            // Set before the maker runs, so a nested request during the making gets the still
            // empty icon instead of recursing.
            m_state->made = true;
            m_state->icon = m_state->make();
            // Dropping the maker releases whatever it captured; it is not needed again.
            m_state->make = nullptr;
        }
        return m_state->icon;
    }

    std::shared_ptr<State> m_state;
};

} // namespace

QVXScrollerStyle::QVXScrollerStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void QVXScrollerStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const {
    // The cast yields null for a missing option or one of another type, and such calls go to
    // Fusion unchanged.
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // An empty range leaves nothing to scroll, so not even a knob is drawn.
    if (bar->minimum == bar->maximum)
        return;
    const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
    // The second case keeps the knob at full opacity during a drag, even when the pointer has
    // strayed off the bar. There is no fade here: opacity switches directly between 0.5 and 1.0.
    const bool active = (bar->state & State_MouseOver) ||
                        ((bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider));
    QVXScroller::paintKnob(*painter,
                           QVXScroller::knobRect(QRectF(slider), bar->orientation == Qt::Horizontal),
                           QVColors::buttonGrey(), active ? 1.0 : 0.5);
}

QIcon QVXScrollerStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                     const QWidget* widget) const {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // The option says only which way the arrow points; a menu bar passes none.
    const Qt::LayoutDirection direction = option ? option->direction : QApplication::layoutDirection();
    // The icon can outlive both the style and the widget, hence the guarded pointers: a destroyed
    // widget is passed as null, and a destroyed style is replaced by the application's current
    // one. The caller's option is not captured, since it may be gone by then; only its direction
    // is kept.
    return QIcon(new DeferredIconEngine([style = QPointer<const QVXScrollerStyle>(this), icon, direction,
                                         owner = QPointer<const QWidget>(widget)] {
        QStyleOption own;
        own.direction = direction;
        // The qualified call bypasses the override above, which would answer with another deferred
        // icon, and so on without end.
        return style ? style->QProxyStyle::standardIcon(icon, &own, owner.data())
                     : QApplication::style()->standardIcon(icon, &own, owner.data());
    }));
}

} // namespace qv
