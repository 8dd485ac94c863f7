/*
 * Draws a history string as a row of badges and arrows in a horizontally scrolling area.
 * setHistory stores the string and rebuilds the row, and resizeEvent rebuilds it too once a
 * history has been assigned. DivisionStrip does the parsing and the arithmetic, and buildStrip
 * turns its items into children of a fresh m_strip. A missing or empty history leaves that strip
 * empty and puts a dash on the content view.
 */
#include "ui/teams/QVXTeamDivisionHistoryCell.h"

#include "teams/DivisionStrip.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScrollView.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

QVXTeamDivisionHistoryCell::QVXTeamDivisionHistoryCell(QWidget* parent)
    : QWidget(parent)
    , m_scrollView(new QVXScrollView(this))
    , m_contentView(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content view's width is computed in buildStrip; a resizable widget would be stretched by
    // the scroll area instead.
    m_scrollView->setWidgetResizable(false);
    // The scroll area takes ownership of the content view, which was created without a parent.
    m_scrollView->setWidget(m_contentView);
    m_scrollView->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget, which turns background filling on for the widget it receives.
    m_contentView->setAutoFillBackground(false);
    m_contentView->resize(0, kHeight);
    layout->addWidget(m_scrollView);
    setMinimumHeight(kHeight);
}

void QVXTeamDivisionHistoryCell::setHistory(const std::optional<QString>& history) {
    m_history = history;
    // Set even for an absent history, so a resize draws the dash after an assignment but nothing
    // before the first one.
    m_assigned = true;
    buildStrip();
}

QLabel* QVXTeamDivisionHistoryCell::arrowLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(UIDefs::boldFontOfSize(20));
    ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    return label;
}

void QVXTeamDivisionHistoryCell::buildStrip() {
    // Removes the old strip with its badges and arrows, and an old dash, which is a direct child
    // as well. findChildren returns its own list, so the deletions do not disturb the loop.
    for (QWidget* child : m_contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    m_strip = new QWidget(m_contentView);
    const int scrollWidth = m_scrollView->width();
    if (!m_history || m_history->isEmpty()) {
        showNoHistory();
        return;
    }
    const DivisionStrip layout = DivisionStrip::build(*m_history);
    const int height = m_contentView->height();
    for (const DivisionStrip::Item& item : layout.items) {
        if (item.kind == DivisionStrip::Item::Kind::badge) {
            auto* badge = new DivisionViewX(m_strip);
            badge->setWhite(false);
            badge->setDivision(item.division);
            badge->setGeometry(item.x, 0, DivisionStrip::kBadgeWidth, height);
        } else {
            QLabel* arrow = arrowLabel(item.glyph, m_strip);
            // A larger raise lifts the arrow: a raise of 4 puts its top at -4.
            arrow->setGeometry(item.x, -item.raise, DivisionStrip::kArrowWidth, height);
        }
    }
    const DivisionStrip::Placement place = DivisionStrip::place(layout.width, scrollWidth);
    m_contentView->resize(place.contentWidth, height);
    m_strip->setGeometry(place.offset, 0, layout.width, height);
    // A child added to a parent that is already visible stays hidden until it is shown; the badges
    // and arrows appear along with the strip.
    m_strip->show();
    // Comes after the content view's resize, because the scroll bar's maximum follows from the
    // content width. The maximum is 0 when the content fits.
    m_scrollView->horizontalScrollBar()->setValue(m_scrollView->horizontalScrollBar()->maximum());
}

// Makes the content view as wide as the scroll view less the inset, but not below 0, and centres a
// dash 20 pixels wide. At a content width of 380 the dash starts at (380 - 20) / 2 = 180.
void QVXTeamDivisionHistoryCell::showNoHistory() {
    const int height = m_contentView->height();
    m_contentView->resize(std::max(0, m_scrollView->width() - DivisionStrip::kScrollInset), height);
    QLabel* dash = arrowLabel(QStringLiteral("-"), m_contentView);
    dash->setGeometry((m_contentView->width() - 20) / 2, 0, 20, height);
    dash->show();
}

QList<DivisionViewX*> QVXTeamDivisionHistoryCell::badges() const {
    return m_strip ? m_strip->findChildren<DivisionViewX*>() : QList<DivisionViewX*>();
}

QList<QLabel*> QVXTeamDivisionHistoryCell::arrows() const {
    return m_strip ? m_strip->findChildren<QLabel*>() : QList<QLabel*>();
}

void QVXTeamDivisionHistoryCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The height must be set before the rebuild, since buildStrip gives it to the strip, the
    // badges and the arrows.
    m_contentView->resize(m_contentView->width(), m_scrollView->viewport()->height());
    // The strip is placed from the scroll view's width.
    if (m_assigned)
        buildStrip();
}

} // namespace qv
