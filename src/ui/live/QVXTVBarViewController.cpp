/*
 * Runs the live viewer's tab bar: rows of buttons above a container that holds up to two panels,
 * the comments and one other. A click reaches selectTab, which gets a step from LiveBarRules for
 * the present m_state and carries it out: old panels are deleted, new ones made, laid out and
 * attached. updateButtons then derives enabling, highlights and dimming from the host's core and
 * m_state, while fitTitles shares out the row widths. Each panel is handed m_coreVC as it is made,
 * so the host has to be in place by then.
 */
#include "ui/live/QVXTVBarViewController.h"

#include "live/LiveViewerCore.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "ui/kit/ConsoleLog.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXHelper.h"
#include "ui/kit/UIDefs.h"
#include "ui/live/LiveBarButton.h"
#include "ui/live/LiveBarHost.h"
#include "ui/live/QVXTVDealsViewController.h"
#include "ui/live/QVXTVRankingViewController.h"
#include "ui/live/QVXTVResultsViewController.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace qv {

namespace {

void printLine(const QString& line) {
    ConsoleLog::line(line);
}

constexpr int kImageSide = 20;

// The pixel size grows with the ratio while drawing coordinates stay 0 to 20: at a ratio of 2 the
// pixmap has 40 by 40 pixels and (10, 10) is still its middle. The ratio has to be set before a
// painter opens on the pixmap.
QPixmap canvas(qreal dpr) {
    QPixmap pixmap(QSize(kImageSide, kImageSide) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A screen with a play triangle: the video tab.
QPixmap videoImage(qreal dpr) {
    QPixmap pixmap = canvas(dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2, 4, 16, 12), 2, 2);
    QPainterPath play;
    play.moveTo(8, 7);
    play.lineTo(13.5, 10);
    play.lineTo(8, 13);
    play.closeSubpath();
    p.fillPath(play, Qt::white);
    return pixmap;
}

// A chevron pointing on: the other-table tab.
QPixmap arrowImage(qreal dpr) {
    QPixmap pixmap = canvas(dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(8, 4), QPointF(14, 10), QPointF(8, 16)}));
    return pixmap;
}

// What a tab whose panel comes with another part of the viewer shows until then.
class LivePlaceholderPanel : public QVXTVViewController {
public:
    LivePlaceholderPanel(const QString& title, QWidget* parent)
        : QVXTVViewController(parent)
        , m_title(title) {}
    QString screenClass() const override { return QStringLiteral("LivePlaceholderPanel"); }

protected:
    void initView() override {
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(m_title, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(UIDefs::fontOfSize(16));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QVColors::averageGrey());
        label->setPalette(palette);
        layout->addWidget(label);
    }

private:
    QString m_title;
};

// Comments on top, the other panel below, each half of the height whatever its contents ask: a
// panel of lists, which grows with the room, would otherwise take the comments' share.
class HalvesLayout : public QVBoxLayout {
public:
    using QVBoxLayout::QVBoxLayout;
    void setGeometry(const QRect& rect) override {
        // With a single panel the ordinary box layout applies, and that panel gets the whole
        // container.
        if (count() != 2) {
            QVBoxLayout::setGeometry(rect);
            return;
        }
        // Only records the rectangle. The QVBoxLayout version would share out the heights by size
        // hints and limits. Margins and spacing play no part below, which fits the zeros initView
        // sets.
        QLayout::setGeometry(rect);
        // The odd pixel goes to the top: a height of 301 gives 150 + 1 = 151 above and 301 - 151 =
        // 150 below, so the halves fill the rectangle exactly.
        const int top = rect.height() / 2 + rect.height() % 2;
        itemAt(0)->setGeometry(QRect(rect.x(), rect.y(), rect.width(), top));
        itemAt(1)->setGeometry(QRect(rect.x(), rect.y() + top, rect.width(), rect.height() - top));
    }
};

} // namespace

QVXTVBarViewController::QVXTVBarViewController(QWidget* parent)
    : QVXViewController(parent) {}

// The panels are children of the container and are destroyed by the QWidget base destructor, after
// this body and after the bar's own members are gone. Their host pointer is therefore cleared
// here, while m_current and m_comments can still be read; either may be null when its tab is
// closed.
QVXTVBarViewController::~QVXTVBarViewController() {
    // The panels ask the host nothing once the bar is going.
    for (QPointer<QVXTVViewController>* panel : {&m_current, &m_comments})
        if (*panel)
            (*panel)->setCoreVC(nullptr);
    m_coreVC = nullptr;
    printLine(QStringLiteral("QVXTVBarVC deinit"));
}

void QVXTVBarViewController::initView() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    const qreal dpr = devicePixelRatioF();
    // The loop index is the raw tag value: it picks the slot in m_buttons and is stored as the
    // "tag" property, from which onButton learns which button was clicked.
    for (int tag = 0; tag < 8; ++tag) {
        auto* b = new LiveBarButton(this);
        b->setProperty("tag", tag);
        b->setTitleColor(Qt::white);
        b->setBackgroundColor(QVColors::averageGrey());
        connect(b, &QPushButton::clicked, this, &QVXTVBarViewController::onButton);
        m_buttons[size_t(tag)] = b;
    }
    button(QVXTVBarBtnTags::comments)->setText(L(QStringLiteral("Comments")));
    button(QVXTVBarBtnTags::video)->setImage(videoImage(dpr));
    LiveBarButton* other = button(QVXTVBarBtnTags::otherTable);
    other->setText(L(QStringLiteral("seeOtherTable")));
    other->setTitleColor(QVColors::textOnBackground());
    other->setImage(QVXHelper::ipMaskedImage(arrowImage(dpr), QVColors::textOnBackground()), true);
    other->setBorderColor(QVColors::textOnBackground());
    other->setBackgroundColor(Qt::white);
    button(QVXTVBarBtnTags::deals)->setText(L(QStringLiteral("DealList")));
    button(QVXTVBarBtnTags::ranking)->setText(L(QStringLiteral("Ranking")));
    button(QVXTVBarBtnTags::results)->setText(L(QStringLiteral("Results")));
    const QPixmap gear =
        ImageRegistry::named(QStringLiteral("settings"), QSizeF(kImageSide, kImageSide), dpr);
    button(QVXTVBarBtnTags::settings)->setImage(QVXHelper::ipMaskedImage(gear, Qt::white));
    button(QVXTVBarBtnTags::debug)->setText(QStringLiteral("Debug"));
    // The other-table tab stays out of m_styled. It keeps its white fill and border, so the
    // dimming pass in updateButtons must not rewrite its background.
    for (QVXTVBarBtnTags tag :
         {QVXTVBarBtnTags::comments, QVXTVBarBtnTags::video, QVXTVBarBtnTags::deals, QVXTVBarBtnTags::ranking,
          QVXTVBarBtnTags::results, QVXTVBarBtnTags::settings, QVXTVBarBtnTags::debug})
        m_styled << button(tag);

    // Two rows: the data tabs, then comments with the other table and the icon tabs. A shown
    // optional button is as wide as its row's neighbour (equal stretch).
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(1);
    m_tabsRow = new QHBoxLayout;
    m_tabsRow->setSpacing(0);
    m_tabsRow->addWidget(button(QVXTVBarBtnTags::deals), 1);
    // The gap before an optional tab is kept as a member because hiding a button does not remove
    // the spacer beside it; setOptional collapses both. The layout owns the spacer.
    m_rankingGap = new QSpacerItem(kOptionalGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_tabsRow->addSpacerItem(m_rankingGap);
    m_tabsRow->addWidget(button(QVXTVBarBtnTags::ranking), 1);
    m_tabsRow->addSpacing(1);
    m_tabsRow->addWidget(button(QVXTVBarBtnTags::results), 1);
    root->addLayout(m_tabsRow);

    m_toolsRow = new QHBoxLayout;
    m_toolsRow->setSpacing(0);
    m_toolsRow->addWidget(button(QVXTVBarBtnTags::comments), 1);
    m_otherTableGap = new QSpacerItem(kOptionalGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_toolsRow->addSpacerItem(m_otherTableGap);
    m_toolsRow->addWidget(other, 1);
    m_toolsRow->addSpacing(1);
    m_toolsRow->addWidget(button(QVXTVBarBtnTags::video));
    m_toolsRow->addSpacing(1);
    m_toolsRow->addWidget(button(QVXTVBarBtnTags::settings));
    m_debugGap = new QSpacerItem(kOptionalGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_toolsRow->addSpacerItem(m_debugGap);
    m_toolsRow->addWidget(button(QVXTVBarBtnTags::debug));
    for (QVXTVBarBtnTags tag : {QVXTVBarBtnTags::video, QVXTVBarBtnTags::settings, QVXTVBarBtnTags::debug})
        button(tag)->setFixedWidth(kIconButtonWidth);
    // The stretch alone shares a row out; fitTitles sets it.
    for (QVXTVBarBtnTags tag : {QVXTVBarBtnTags::deals, QVXTVBarBtnTags::ranking, QVXTVBarBtnTags::results,
                                QVXTVBarBtnTags::comments, QVXTVBarBtnTags::otherTable})
        button(tag)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    root->addLayout(m_toolsRow);

    m_containerView = new QWidget(this);
    m_containerView->setObjectName(QStringLiteral("containerView"));
    m_containerLayout = new HalvesLayout(m_containerView);
    m_containerLayout->setContentsMargins(0, 0, 0, 0);
    m_containerLayout->setSpacing(0);
    root->addWidget(m_containerView, 1);

    updateOptionalButtons();

    // Decided once: a later change of the developer flag leaves an open viewer as it is.
    m_debug = QVXMainWindowController::wController().debugQVLive();
    if (m_debug) {
        printLine(QStringLiteral("QVLive Debug activate"));
    } else {
        LiveBarButton* debug = button(QVXTVBarBtnTags::debug);
        debug->setEnabled(false);
        // Squeezed to width 0 together with its gap, so the row closes up. fitTitles leaves this
        // width alone as long as m_debug is false.
        debug->setFixedWidth(0);
        m_debugGap->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        m_toolsRow->invalidate();
    }
    fitTitles();
}

void QVXTVBarViewController::resizeEvent(QResizeEvent* event) {
    QVXViewController::resizeEvent(event);
    fitTitles();
}

// While an equal share of its row holds every title, a row looks as designed. Narrower (the
// viewer in an 800-wide window), its title tabs share it out by what their titles need, and the
// icon tabs beside them narrow to their picture; a title still too long is drawn smaller.
void QVXTVBarViewController::fitTitles() {
    // A resize can arrive before initView has built the rows; there is nothing to share out then.
    if (!m_tabsRow)
        return;
    const auto titled = [this](std::initializer_list<QVXTVBarBtnTags> tags) {
        QList<LiveBarButton*> out;
        for (QVXTVBarBtnTags tag : tags)
            // An optional button left out is held at no width.
            if (button(tag)->maximumWidth() > 0)
                out << button(tag);
        return out;
    };
    QList<LiveBarButton*> icons{button(QVXTVBarBtnTags::video), button(QVXTVBarBtnTags::settings)};
    // The debug tab counts as an icon only when it is on. Otherwise the loop at the end would give
    // it a width again and the icon room would be reckoned too large.
    if (m_debug)
        icons << button(QVXTVBarBtnTags::debug);
    // One pixel between neighbours.
    const auto fit = [this](QHBoxLayout* row, const QList<LiveBarButton*>& buttons, int fixed) {
        // n buttons have n - 1 gaps of one pixel: three tabs in a bar 400 wide, with nothing
        // fixed, leave 400 - 0 - 3 + 1 = 398.
        const int room = width() - fixed - int(buttons.size()) + 1;
        // Equal shares are enough only if the widest title fits one. With three tabs and a room of
        // 398, a hint of 132 passes (396) and one of 133 fails (399), which switches the whole row
        // to shares in proportion to the hints.
        bool roomy = true;
        for (LiveBarButton* b : buttons)
            roomy = roomy && b->sizeHint().width() * buttons.size() <= room;
        // A stretch that is already right is not written again, so a resize that changes nothing
        // does not invalidate the row once more.
        for (LiveBarButton* b : buttons)
            if (const int stretch = roomy ? 1 : b->sizeHint().width();
                row->stretch(row->indexOf(b)) != stretch)
                row->setStretchFactor(b, stretch);
        return roomy;
    };
    fit(m_tabsRow, titled({QVXTVBarBtnTags::deals, QVXTVBarBtnTags::ranking, QVXTVBarBtnTags::results}), 0);
    const QList<LiveBarButton*> tools = titled({QVXTVBarBtnTags::comments, QVXTVBarBtnTags::otherTable});
    const int iconsRoom = int(icons.size()) * (kIconButtonWidth + 1);
    // The first fit assumes icons at full width. If the titles do not fit beside them, the icons
    // go compact and the fit runs again with the room gained. Its result is not used: the icons
    // stay compact even if the titles now fit equal shares, since widening them would bring back
    // the shortage.
    const int iconWidth = fit(m_toolsRow, tools, iconsRoom) ? kIconButtonWidth : kCompactIconButtonWidth;
    if (iconWidth == kCompactIconButtonWidth)
        fit(m_toolsRow, tools, int(icons.size()) * (kCompactIconButtonWidth + 1));
    for (LiveBarButton* b : icons)
        if (b->minimumWidth() != iconWidth || b->maximumWidth() != iconWidth)
            b->setFixedWidth(iconWidth);
}

// Reads the width back from the spacer, so it reports what setOptional last set: 0 for a collapsed
// gap. -1 marks a tab that has no gap of its own.
int QVXTVBarViewController::gapBefore(QVXTVBarBtnTags tag) const {
    const QSpacerItem* gap = tag == QVXTVBarBtnTags::ranking      ? m_rankingGap
                             : tag == QVXTVBarBtnTags::otherTable ? m_otherTableGap
                             : tag == QVXTVBarBtnTags::debug      ? m_debugGap
                                                                  : nullptr;
    return gap ? gap->sizeHint().width() : -1;
}

// Enabling, visibility, width and gap have to change together. Width 0 is set besides hiding
// because fitTitles takes a maximum width of 0 as the sign that a tab is left out, and a gap left
// behind would show as an uneven space in the row.
void QVXTVBarViewController::setOptional(QVXTVBarBtnTags tag, QSpacerItem* gap, QHBoxLayout* row,
                                         bool shown) {
    LiveBarButton* b = button(tag);
    b->setEnabled(shown);
    b->setHidden(!shown);
    if (shown) {
        // setFixedWidth(0) set both limits, so both have to be lifted before the tab can take a
        // share again.
        b->setMinimumWidth(0);
        b->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        b->setFixedWidth(0);
    }
    gap->changeSize(shown ? kOptionalGap : 0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer changed after it was added does not tell its layout, so without this the row could
    // keep the old gap.
    row->invalidate();
    fitTitles();
}

// A missing host, core or match all reach the rules as a null match, so the rules alone decide
// what is shown before any data has arrived. Does nothing until the rows exist.
void QVXTVBarViewController::updateOptionalButtons() {
    if (!m_tabsRow)
        return;
    const QVTVMatch* match = m_coreVC && m_coreVC->core() ? m_coreVC->core()->match().get() : nullptr;
    setOptional(QVXTVBarBtnTags::ranking, m_rankingGap, m_tabsRow, LiveBarRules::rankingShown(match));
    setOptional(QVXTVBarBtnTags::otherTable, m_otherTableGap, m_toolsRow,
                LiveBarRules::otherTableShown(match));
}

// Recomputes the look of the bar from scratch, so it can be called after any change. The order
// matters: highlights set the base colours, updateOptionalButtons settles which optional tabs are
// enabled, and only then does the last loop read isEnabled to dim. Without a table, or with one
// that has no video id, the video tab is disabled.
void QVXTVBarViewController::updateButtons() {
    loadViewIfNeeded();
    LiveViewerCore* core = m_coreVC ? m_coreVC->core() : nullptr;
    const QVTVTable* table = core ? core->table().get() : nullptr;
    button(QVXTVBarBtnTags::video)->setEnabled(table && table->videoId().has_value());

    const QColor& rest = QVColors::averageGrey();
    const QColor& highlight = QVColors::textOnBackground();
    button(QVXTVBarBtnTags::video)->setBackgroundColor(core && core->videoPlayerVisible() ? highlight : rest);
    button(QVXTVBarBtnTags::comments)->setBackgroundColor(m_comments ? highlight : rest);
    for (QVXTVBarBtnTags tag : {QVXTVBarBtnTags::deals, QVXTVBarBtnTags::results, QVXTVBarBtnTags::ranking,
                                QVXTVBarBtnTags::settings, QVXTVBarBtnTags::debug})
        button(tag)->setBackgroundColor(m_state.currentTabIndex == int(tag) ? highlight : rest);

    updateOptionalButtons();

    // The alpha is set outright, not multiplied into the old one, so repeated calls do not fade a
    // button further: a disabled tab stays at 0.5 and returns to 1.0 once enabled.
    for (LiveBarButton* b : std::as_const(m_styled)) {
        const double alpha = b->isEnabled() ? 1.0 : 0.5;
        QColor background = b->backgroundColor();
        background.setAlphaF(float(alpha));
        b->setBackgroundColor(background);
        b->setAlphaValue(alpha);
    }
}

// Video and the other table are left out because their state follows the table and the match,
// which updateButtons reads. Colours and alpha are not touched here; they follow at the next
// updateButtons.
void QVXTVBarViewController::setButtonsEnabled(bool enabled) {
    loadViewIfNeeded();
    for (QVXTVBarBtnTags tag : {QVXTVBarBtnTags::comments, QVXTVBarBtnTags::deals, QVXTVBarBtnTags::ranking,
                                QVXTVBarBtnTags::results, QVXTVBarBtnTags::settings, QVXTVBarBtnTags::debug})
        button(tag)->setEnabled(enabled);
}

// One slot serves all the buttons, so it relies on sender(). Called directly rather than through a
// signal, it finds no button and does nothing.
void QVXTVBarViewController::onButton() {
    if (auto* b = qobject_cast<LiveBarButton*>(sender()))
        selectTab(b->property("tag").toInt());
}

// Carries out one step of the tab rules. Leaving panels go first, because m_current and m_comments
// each hold a single panel and the new one takes over the same pointer. The new panels are then
// made, placed and attached, and the requests to the host for video or another table come after
// the container is settled.
void QVXTVBarViewController::selectTab(int tag) {
    loadViewIfNeeded();
    const LiveBarStep step = LiveBarRules::selectTab(m_state, tag);
    if (step.releaseCurrent)
        release(m_current);
    if (step.releaseComments) {
        release(m_comments);
        // The chat container goes with the panel that shows it, not before.
        if (m_coreVC)
            m_coreVC->clearChatRoomContainer();
    }
    // Taken over before the panels are made. Where makePanel returns null, the branches below take
    // the claim back (comments to false, the tab index to -1), so that m_state does not name a
    // panel that is not there and updateButtons does not highlight its tab.
    m_state = step.next;
    if (step.makeComments) {
        m_comments = makePanel(int(QVXTVBarBtnTags::comments));
        if (!m_comments)
            m_state.comments = false;
    }
    if (step.makeCurrent) {
        m_current = makePanel(tag);
        if (!m_current)
            m_state.currentTabIndex = -1;
    }
    // Both panels get their place before either is attached, so a new panel is already in the
    // layout when its view loads and shows.
    layoutContainer();
    if (step.makeComments && m_comments)
        attach(m_comments);
    if (step.makeCurrent && m_current)
        attach(m_current);
    if (step.toggleVideo && m_coreVC)
        m_coreVC->toggleVideo();
    if (step.switchTable && m_coreVC)
        m_coreVC->switchToOtherTable();

    // Tests the open tab, not step.makeCurrent, so the call is repeated by any later step that
    // leaves the settings open, for instance one that changes the room they share with the
    // comments.
    if (m_current && m_state.currentTabIndex == int(QVXTVBarBtnTags::settings))
        m_current->windowResized();
    // Comes last so that the colours reflect the panels now open and any change of video or table
    // just asked for.
    updateButtons();
}

// Returns null for tabs that have no panel. Video and the other table fall to the default case,
// and an unknown tag is first turned into video and so ends there too. Deals, results and ranking
// are built here; the remaining three come from the panel factory when one is set.
QVXTVViewController* QVXTVBarViewController::makePanel(int tag) {
    QVXTVViewController* panel = nullptr;
    switch (barTagFromRawValue(tag).value_or(QVXTVBarBtnTags::video)) {
    case QVXTVBarBtnTags::deals:
        panel = new QVXTVDealsViewController(m_containerView);
        break;
    case QVXTVBarBtnTags::results:
        panel = new QVXTVResultsViewController(m_containerView);
        break;
    case QVXTVBarBtnTags::ranking:
        panel = new QVXTVRankingViewController(m_containerView);
        break;
    case QVXTVBarBtnTags::comments:
    case QVXTVBarBtnTags::settings:
    case QVXTVBarBtnTags::debug:
        if (m_panelFactory)
            panel = m_panelFactory(tag);
        // Covers both a missing factory and one that returns null. The settings button carries a
        // picture and no text, so its title has to be given here.
        if (!panel)
            panel = new LivePlaceholderPanel(tag == int(QVXTVBarBtnTags::settings)
                                                 ? L(QStringLiteral("Settings"))
                                                 : button(QVXTVBarBtnTags(tag))->text(),
                                             m_containerView);
        break;
    default:
        return nullptr;
    }
    // A panel from the factory may have come with another parent. The container becomes its owner
    // here, and the host is handed over before attach loads the view, so initView can already use
    // it.
    panel->setParent(m_containerView);
    panel->setCoreVC(m_coreVC);
    return panel;
}

// Rebuilds the order from nothing, because comments opened after another panel would otherwise be
// appended below it. Deleting a layout item does not delete its widget, so panels that stay open
// survive this.
void QVXTVBarViewController::layoutContainer() {
    while (m_containerLayout->count() > 0)
        delete m_containerLayout->takeAt(0);
    // Comments on top, both the full width, equal heights, no gaps.
    if (m_comments)
        m_containerLayout->addWidget(m_comments, 1);
    if (m_current)
        m_containerLayout->addWidget(m_current, 1);
}

// A child added to a visible parent stays hidden until it is shown, hence the explicit show
// between the two appearance calls. The view is loaded first, so both find its widgets built.
void QVXTVBarViewController::attach(QVXTVViewController* panel) {
    panel->loadViewIfNeeded();
    panel->viewWillAppear();
    panel->show();
    panel->viewDidAppear();
}

// Takes the QPointer by reference to clear the bar's own member. That happens before the
// callbacks, so code that runs during them no longer finds the leaving panel through the bar. The
// panel is still alive for both callbacks and is deleted only after the last one; an empty pointer
// is ignored.
void QVXTVBarViewController::release(QPointer<QVXTVViewController>& panel) {
    if (!panel)
        return;
    QVXTVViewController* leaving = panel;
    panel = nullptr;
    leaving->viewWillDisappear();
    m_containerLayout->removeWidget(leaving);
    leaving->hide();
    leaving->viewDidDisappear();
    // A fresh panel each time the tab opens again; an answer still on its way finds nothing.
    delete leaving;
}

// Only the first load chooses a tab: the deal list for a finished table, the comments otherwise,
// also when there is no table. Later loads leave the open tabs as they are and post notifications
// instead; calling selectTab again would run the tab rules as a fresh click does.
void QVXTVBarViewController::tableLoaded() {
    if (!m_initialized) {
        const QVTVTable* table = m_coreVC && m_coreVC->core() ? m_coreVC->core()->table().get() : nullptr;
        const bool finished = table && table->liveStatus() == QVTVStatus::finished;
        selectTab(int(finished ? QVXTVBarBtnTags::deals : QVXTVBarBtnTags::comments));
        m_initialized = true;
        return;
    }
    NotificationCenter::defaultCenter().post(kNotifQVTVReload);
    NotificationCenter::defaultCenter().post(kNotifQVTVVideoIDChanged);
}

// Reloads the panel beside the comments; the comments themselves are not touched.
void QVXTVBarViewController::refreshPanel() {
    if (m_current)
        m_current->reloadPanel();
}

// The index is checked because m_current may hold another tab's panel, for which a queue reload is
// not meant.
void QVXTVBarViewController::refreshDebugPanel() {
    if (m_current && m_state.currentTabIndex == int(QVXTVBarBtnTags::debug))
        m_current->reloadQueue();
}

// The appearance calls are passed on to the open panels, comments first. Before the first tab is
// chosen both pointers are null and nothing happens; a panel opened later gets its calls from
// attach.
void QVXTVBarViewController::viewWillAppear() {
    for (QVXTVViewController* panel : {m_comments.data(), m_current.data()})
        if (panel)
            panel->viewWillAppear();
}

void QVXTVBarViewController::viewDidAppear() {
    for (QVXTVViewController* panel : {m_comments.data(), m_current.data()})
        if (panel)
            panel->viewDidAppear();
}

// The host and the open panel stay: a minimised viewer comes back with a working bar.
void QVXTVBarViewController::viewWillDisappear() {
    for (QVXTVViewController* panel : {m_comments.data(), m_current.data()})
        if (panel)
            panel->viewWillDisappear();
}

// Unlike release, this neither deletes a panel nor changes m_state, so the same tabs still count
// as open when the viewer returns.
void QVXTVBarViewController::viewDidDisappear() {
    for (QVXTVViewController* panel : {m_comments.data(), m_current.data()})
        if (panel)
            panel->viewDidDisappear();
}

} // namespace qv
