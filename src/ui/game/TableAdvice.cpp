/*
 * Puts the advice button on the felt of a replayed deal and acts as the owner of the popup that
 * the button opens. The popup takes its request from the hooks and calls back here to be
 * dismissed, to report a failure or to have its advice played at the card table. m_adviceVC marks
 * the open popup: while it is set no second one opens, and dismissal and failure clear it. The
 * hooks start out bound to the main window, the popup manager and the game service.
 */
#include "ui/game/TableAdvice.h"

#include "calls/GameService.h"
#include "game/TableState.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/game/CardTable.h"
#include "ui/game/QVXUlvaneAdviceViewController.h"
#include "ui/game/TableServices.h"
#include "ui/kit/BidItemX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/TapisView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace qv {

namespace {

// A light bulb in white, our own drawing.
QPixmap bulb(int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes are given in a square of 32 units, so a side of 64 draws them at twice their
    // size.
    const double s = side / 32.0;
    p.scale(s, s);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath glass;
    glass.addEllipse(QRectF(8, 3, 16, 16));
    glass.moveTo(11, 16);
    glass.lineTo(21, 16);
    glass.lineTo(19.5, 23);
    glass.lineTo(12.5, 23);
    glass.closeSubpath();
    p.drawPath(glass.simplified());
    p.drawRoundedRect(QRectF(12.5, 24, 7, 2.2), 1, 1);
    p.drawRoundedRect(QRectF(13.5, 27, 5, 2.2), 1, 1);
    return pixmap;
}

class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent)
        , m_onResize(std::move(onResize)) {}
    // The base class's result is returned, so the watched widget still handles its own resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

TableAdvice::TableAdvice(CardTable& table, QObject* parent)
    : AdviceOwner(parent)
    , m_table(&table) {
    m_hooks.showPopup = [](QVXViewController* popup) {
        QVXMainWindowController::wController().showPopup(popup, false, true);
    };
    m_hooks.closePopup = [] { QVXMainWindowController::wController().closePopup(); };
    m_hooks.unavailable = [](const QString& message) {
        QVXPopupManager::sharedManager().showInfoPopup(QString(), message, L(QStringLiteral("Close")), {});
    };
    // The lambda keeps its own copy of the game service and doesn't reach back into the table; it
    // is mutable because the call is made on that copy.
    m_hooks.request = [game = table.services().game()](RobotAdvice::Answer answer) mutable {
        game.getUlvaneAdvice(std::move(answer));
    };
}

TableAdvice::~TableAdvice() = default;

void TableAdvice::createButton() {
    // A second call does nothing while the button exists, and a table without a deal or with one
    // that is no replay gets no button.
    if (m_adviceButton || !m_table || !m_table->tableState().deal || !m_table->tableState().deal->isReplay())
        return;
    QWidget* felt = m_table->views().board;
    if (!felt)
        return;
    auto* button = new QVXRoundedButton(felt);
    button->setObjectName(QStringLiteral("adviceButton"));
    button->setProperty("tag", kButtonTag);
    button->setTitle(QString());
    button->setCommon(true);
    button->setColor(QVColors::orange());
    button->setImage(bulb(64));
    button->setImageSize({30, 30});
    button->setFixedSize(50, 50);
    // Off until updateButton finds that the user is to act.
    button->setEnabled(false);
    connect(button, &QAbstractButton::clicked, this, [this] { showUlvaneAdvice(); });
    m_adviceButton = button;
    // The watcher is a child of the button and is deleted with it; Qt then drops it from the
    // felt's event filters.
    felt->installEventFilter(new ResizeWatcher(button, [this] { layoutButton(); }));
    layoutButton();
    button->show();
    button->raise();
}

void TableAdvice::layoutButton() {
    if (!m_adviceButton)
        return;
    const QWidget* felt = m_adviceButton->parentWidget();
    // Centre at 1.85 x and 1.66 x the felt's centre, counted from the bottom left corner.
    const double x = felt->width() / 2.0 * 1.85;
    // On a felt of 600 x 400 the centre is at (555, 68), since 400 - 200 x 1.66 = 68. Half the
    // button's 50 is taken off, so its corner goes to (530, 43).
    const double y = felt->height() - felt->height() / 2.0 * 1.66;
    m_adviceButton->move(int(x - 25), int(y - 25));
}

void TableAdvice::setButtonEnabled(bool enabled) {
    if (m_adviceButton)
        m_adviceButton->setEnabled(enabled);
}

void TableAdvice::updateButton(bool canPlay, bool autoPlayed) {
    // A card that the table plays by itself leaves nothing to advise, so the button stays off then
    // too.
    setButtonEnabled(canPlay && !autoPlayed);
}

void TableAdvice::showUlvaneAdvice() {
    // One popup at a time. The button is made only when the table has a deal, so its presence also
    // stands for the deal used below.
    if (m_adviceVC || !m_table || !m_adviceButton)
        return;
    auto* popup = new QVXUlvaneAdviceViewController(m_table->tableState().isBidsPhase,
                                                    m_table->tableState().deal->currentPlayer(),
                                                    m_table->tableState().deal, this);
    // Must come before the popup is shown, because its appearance starts the request.
    popup->request().setWatchdogInterval(m_hooks.watchdogMs);
    m_adviceVC = popup;
    m_hooks.showPopup(popup);
}

void TableAdvice::receivedAdvice(const QString& advice) {
    // Advice that arrives after the popup has gone is dropped.
    if (m_adviceVC)
        m_adviceVC->receivedAdviceWithAdvice(advice);
}

void TableAdvice::dismissAdvice(const std::function<void()>& completion) {
    // Kept alive until the completion has run: "Play" still reads the advice.
    const QPointer<QVXUlvaneAdviceViewController> popup = m_adviceVC;
    if (m_hooks.closePopup)
        m_hooks.closePopup();
    // Cleared before the completion runs: if playing the advice leads to userActed, that finds no
    // popup to dismiss a second time.
    m_adviceVC = nullptr;
    if (completion)
        completion();
    Q_UNUSED(popup);
}

void TableAdvice::adviceFailed(const QString& message) {
    m_adviceVC = nullptr;
    if (m_hooks.unavailable)
        m_hooks.unavailable(message);
}

void TableAdvice::playBidAdvice(const QVBid& bid) {
    if (!m_table)
        return;
    // The advice is matched by value and colour to a bid on the table, and the table's own bid
    // object is played. Without a match nothing is played and the button keeps its state.
    for (BidItemX* view : m_table->bids()) {
        if (view->bid() && view->bid()->value() == bid.value() && view->bid()->color() == bid.color()) {
            m_table->playBid(*view->bid());
            setButtonEnabled(false);
            return;
        }
    }
}

void TableAdvice::playCardAdvice(const Card& card) {
    if (!m_table)
        return;
    // Needs no search as a bid does: the table is given the advised card itself.
    m_table->playCard(card);
    setButtonEnabled(false);
}

void TableAdvice::userActed() {
    if (!m_adviceButton)
        return;
    setButtonEnabled(false);
    // The empty completion closes the popup without playing its advice.
    if (m_adviceVC)
        dismissAdvice({});
}

} // namespace qv
