/*
 * Shows a list of players as cards in a grid, with a message laid over it when the list is empty
 * and a spinner while the session is loading. load() is the entry point: it stores the list,
 * settles both overlays and reloads the grid. The grid then pulls what it needs through
 * numberOfItems, makeItem and fillItem, which read the stored list, text colour and flag. In
 * request mode, a card's answer travels back through answerRequest to the session.
 */
#include "ui/community/QVXFriendKitViewController.h"

#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/community/FriendRequestGridViewItem.h"
#include "ui/kit/NoResultViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qv {

namespace {
constexpr QSize kItemSize(110, 130);
constexpr QSize kRequestItemSize(120, 220);
constexpr int kSpinnerSide = 60;
} // namespace

QVXFriendKitViewController::QVXFriendKitViewController(const Options& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_textColor(QVColors::textOnBackground()) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_gridView = new GridView(this);
    // The cast gives null when the grid's bar is not a QVXScroller, and the colour is then simply
    // not applied.
    if (options.scrollerColor)
        if (auto* scroller = qobject_cast<QVXScroller*>(m_gridView->verticalScrollBar()))
            scroller->setColor(options.scrollerColor);
    m_gridView->setItemSize(options.isRequest ? kRequestItemSize : kItemSize);
    m_gridView->setBackgroundColor(Qt::white);
    m_gridView->setDataSource(this);
    root->addWidget(m_gridView);

    // Over the grid, not in the layout: it covers the whole view.
    m_noResult = new NoResultViewX(this);
    m_noResult->message()->setTextFormat(Qt::PlainText);
    m_noResult->message()->setText(options.noResultMessage);
    m_noResult->setColor(options.noResultColor);
    ViewUtils::setPaletteColor(m_noResult->message(), QPalette::WindowText, options.noResultColor);
    // The message covers the whole grid, so clicks and wheel turns have to pass through it to
    // reach the cards.
    m_noResult->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noResult->hide();
    m_loadingProbe = [] { return QVCore::sharedCore().players().playersLoading(); };
}

QVXFriendKitViewController::~QVXFriendKitViewController() {
    // The grid is a child widget, deleted by the QWidget destructor after this class's members are
    // gone. Detaching first keeps it from calling a data source that no longer exists.
    m_gridView->setDataSource(nullptr);
}

QSize QVXFriendKitViewController::sizeHint() const {
    return m_gridView->sizeHint();
}

// Cards receive the colour only when they are filled, hence the reload.
void QVXFriendKitViewController::setTextColor(const QColor& color) {
    m_textColor = color;
    m_gridView->reloadData();
}

void QVXFriendKitViewController::setGridBackground(const QColor& color) {
    m_gridView->setBackgroundColor(color);
}

void QVXFriendKitViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Neither overlay is in the layout, so both follow the size by hand. In a view 300 wide the
    // spinner starts at (300 - 60) / 2 = 120.
    m_noResult->setGeometry(rect());
    if (m_activity)
        m_activity->move((width() - kSpinnerSide) / 2, (height() - kSpinnerSide) / 2);
}

void QVXFriendKitViewController::load(const QList<QVPlayerLightPtr>& players) {
    m_items = players;
    m_noResult->setGeometry(rect());
    m_noResult->setVisible(m_items.isEmpty());
    if (m_noResult->isVisible())
        m_noResult->raise();
    // An empty probe counts as not loading. The probe is read only here, so the spinner appears or
    // goes at a load, not at the moment the session's state changes.
    const bool loading = m_loadingProbe && m_loadingProbe();
    if (loading && !m_activity) {
        m_activity = new QVXActivityIndicator(QRect(0, 0, kSpinnerSide, kSpinnerSide), this);
        m_activity->move((width() - kSpinnerSide) / 2, (height() - kSpinnerSide) / 2);
        m_activity->show();
        m_activity->raise();
        m_activity->startAnimating();
    } else if (!loading && m_activity) {
        m_activity->stopAnimating();
        // Deleting the spinner also clears the QPointer, which lets a later load create a new one.
        delete m_activity.data();
    }
    m_gridView->reloadData();
}

int QVXFriendKitViewController::numberOfItems(const GridView&) const {
    return int(m_items.size());
}

QWidget* QVXFriendKitViewController::makeItem(GridView& grid, QWidget* parent) {
    if (!m_options.isRequest)
        return new FriendGridViewItem(parent);
    auto* card = new FriendRequestGridViewItem(parent);
    card->resize(grid.itemSize());
    const QPointer<QVXFriendKitViewController> self(this);
    card->setAnswer([self](const QVPlayerLightPtr& player, qint64 mask) {
        if (self)
            self->answerRequest(player, mask);
    });
    return card;
}

void QVXFriendKitViewController::fillItem(GridView& grid, QWidget* item, int index) {
    // Holds for both kinds of card made by makeItem; a new kind must derive from
    // FriendGridViewItem too.
    auto* card = static_cast<FriendGridViewItem*>(item);
    card->resize(grid.itemSize());
    card->fill(m_items.value(index), m_textColor, m_displayFlag);
}

// Through the session, so that its list changes and the pages showing it hear of it; the card
// changes only when the host loads the new list.
void QVXFriendKitViewController::answerRequest(const QVPlayerLightPtr& player, qint64 mask) {
    const QPointer<QVXFriendKitViewController> self(this);
    // An answer of -1 means failure and is the only one handled here; the guard covers a view
    // closed before it arrives.
    QVCore::sharedCore().players().requestRelationWithPlayer(
        player->playerID(), mask, std::nullopt, [self](qint64 answer, const ErrorPtr& error) {
            if (self && answer == -1)
                QVXMainWindowController::wController().handleError(error);
        });
}

} // namespace qv
