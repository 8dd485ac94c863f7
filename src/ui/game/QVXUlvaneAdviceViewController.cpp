/*
 * Shows the robot's advice in a popup and lets the user play or refuse it. The first appearance
 * starts the request; its shown signal swaps the spinner for the bid or card and enables Play, its
 * failed signal goes to the owner as a message. Both buttons close the popup through the owner,
 * and for Play the completion comes back to playAdvice, which hands the advice over. The owner is
 * held weakly and checked before it is called.
 */
#include "ui/game/QVXUlvaneAdviceViewController.h"

#include "platform/Localization.h"
#include "ui/kit/BidViewX.h"
#include "ui/kit/CardArt.h"
#include "ui/kit/ImageRegistry.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXActivityIndicator.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Width over height of the card picture: a height of 300 gives a width of 192.
constexpr double kCardRatio = 0.6424242424242425;

void colourText(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QVColors::textOnBackground());
    label->setPalette(p);
}

void styleButton(QVXRoundedButton* button, const QString& key, const QColor& colour) {
    button->setTitle(L(key));
    button->setColor(colour);
    button->setTitleColor(Qt::white);
    button->setFont(UIDefs::buttonFontMedium());
    button->setCommon(true);
    button->setMinimumSize(130, 40);
}

} // namespace

QVXUlvaneAdviceViewController::QVXUlvaneAdviceViewController(bool isBids, qint64 currentPlayer, DealPtr deal,
                                                             AdviceOwner* parentVC, QWidget* parent)
    : QVXViewController(parent)
    , m_request(isBids, currentPlayer, std::move(deal))
    , m_parentVC(parentVC) {
    // Connected in the constructor, before a request can start, so that no result is missed; the
    // widgets may not exist yet when one arrives.
    connect(&m_request, &RobotAdvice::shown, this, [this] { showAdvice(); });
    connect(&m_request, &RobotAdvice::failed, this, [this] { reportAdviceUnavailable(); });
}

QSize QVXUlvaneAdviceViewController::sizeHint() const {
    // The 200 more for a card match the advice area of initView, which is 300 high for a card and
    // 100 for a bid.
    return {380, isBids() ? 300 : 500};
}

void QVXUlvaneAdviceViewController::initView() {
    setLayerColor(Qt::white);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(28, 24, 28, 24);
    root->setSpacing(12);
    m_label1 = new QLabel(L(QStringLiteral("Help")), this);
    m_label1->setFont(UIDefs::boldFontOfSize(26));
    m_label1->setAlignment(Qt::AlignCenter);
    colourText(m_label1);
    m_label2 = new QLabel(
        L(isBids() ? QStringLiteral("ulvaneAdviceBid") : QStringLiteral("ulvaneAdviceCard")), this);
    m_label2->setFont(UIDefs::fontOfSize(16));
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setWordWrap(true);
    colourText(m_label2);
    m_adviceView = new QWidget(this);
    m_adviceView->setFixedHeight(isBids() ? 100 : 300);
    auto* adviceLayout = new QHBoxLayout(m_adviceView);
    adviceLayout->setContentsMargins(0, 0, 0, 0);
    m_indicator = new QVXActivityIndicator(m_adviceView);
    adviceLayout->addWidget(m_indicator, 0, Qt::AlignCenter);

    m_btn1 = new QVXRoundedButton(this);
    styleButton(m_btn1, QStringLiteral("Refuse"), QVColors::red());
    m_btn2 = new QVXRoundedButton(this);
    styleButton(m_btn2, QStringLiteral("Play"), QVColors::green());
    // Stays off until showAdvice runs, so that Play can't be pressed while the request is still
    // open.
    m_btn2->setEnabled(false);
    connect(m_btn1, &QAbstractButton::clicked, this, [this] { onRefuse(); });
    connect(m_btn2, &QAbstractButton::clicked, this, [this] { onPlay(); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addWidget(m_btn1);
    buttons->addWidget(m_btn2);

    root->addWidget(m_label1);
    root->addWidget(m_label2);
    root->addWidget(m_adviceView);
    root->addStretch(1);
    root->addLayout(buttons);
}

void QVXUlvaneAdviceViewController::viewWillAppear() {
    QVXViewController::viewWillAppear();
    // The request leaves Idle once started, so a popup that appears a second time doesn't ask the
    // server again.
    if (m_request.state() != RobotAdvice::State::Idle)
        return;
    if (m_indicator)
        m_indicator->startAnimating();
    m_request.start(m_parentVC ? m_parentVC->adviceRequest() : RobotAdvice::Request());
}

void QVXUlvaneAdviceViewController::viewWillDisappear() {
    QVXViewController::viewWillDisappear();
    // A popup that is off screen must not report a timeout.
    m_request.stopWatchdog();
}

void QVXUlvaneAdviceViewController::receivedAdviceWithAdvice(const QString& advice) {
    m_request.receivedAdvice(advice);
}

void QVXUlvaneAdviceViewController::showAdvice() {
    // The indicator, the advice area and the Play button are made in initView and used below
    // without a check, so the view has to be loaded first.
    loadViewIfNeeded();
    m_indicator->stopAnimating();
    m_indicator->hide();
    // The fixed height from initView is also the minimum height, which serves while the area has
    // no height of its own.
    const int h = m_adviceView->height() > 0 ? m_adviceView->height() : m_adviceView->minimumHeight();
    // A bid is drawn as a square of the area's height; a card is looked at only when there is no
    // bid.
    if (const QVBidPtr& bid = m_request.bid()) {
        auto* view = new BidViewX(m_adviceView);
        view->setBidAndUpdate(bid);
        view->setFixedSize(h, h);
        m_adviceView->layout()->addWidget(view);
        m_adviceView->layout()->setAlignment(view, Qt::AlignHCenter);
    } else if (const CardPtr& card = m_request.card()) {
        const QSize size(int(h * kCardRatio), h);
        auto* view = new QLabel(m_adviceView);
        view->setObjectName(QStringLiteral("cardView"));
        view->setFixedSize(size);
        view->setPixmap(ImageRegistry::named(
            CardArt::faceName({int(card->value()), int(card->color()), false, CardArt::Variant::TwoColours}),
            size));
        m_adviceView->layout()->addWidget(view);
        m_adviceView->layout()->setAlignment(view, Qt::AlignHCenter);
    }
    m_btn2->setEnabled(true);
}

// May run before the view is loaded, hence the check of the indicator. The popup doesn't close
// itself here: what follows a failure is up to the owner.
void QVXUlvaneAdviceViewController::reportAdviceUnavailable() {
    if (m_indicator)
        m_indicator->stopAnimating();
    if (m_parentVC)
        m_parentVC->adviceFailed(L(QStringLiteral("adviceUnavailable")));
}

void QVXUlvaneAdviceViewController::onRefuse() {
    dismissWithCompletion([] {});
}

void QVXUlvaneAdviceViewController::onPlay() {
    // The completion runs after the owner has closed the popup, which may have deleted it, and the
    // advice to play is stored in the popup.
    const QPointer<QVXUlvaneAdviceViewController> self(this);
    dismissWithCompletion([self] {
        if (self)
            self->playAdvice();
    });
}

void QVXUlvaneAdviceViewController::dismissWithCompletion(std::function<void()> completion) {
    // Stopped before the owner is called, so that a popup being closed by the user can't still
    // report a timeout. Without an owner the completion is dropped.
    m_request.stopWatchdog();
    if (m_parentVC)
        m_parentVC->dismissAdvice(completion);
}

void QVXUlvaneAdviceViewController::playAdvice() {
    // Checked again, as the owner may have gone while the popup closed. The advice must also fit
    // the phase: a bid in the auction, a card in the play.
    if (!m_parentVC)
        return;
    if (isBids() && m_request.bid())
        m_parentVC->playBidAdvice(*m_request.bid());
    else if (!isBids() && m_request.card())
        m_parentVC->playCardAdvice(*m_request.card());
}

} // namespace qv
