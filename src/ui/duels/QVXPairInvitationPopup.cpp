/*
 * Asks the user about a game with a partner, in one of two forms: an invitation to accept or
 * refuse before a countdown ends, or a training that can be played or ignored. initialize reads
 * m_datas and m_isInvitation, so both must be set before it is called. Answers to an invitation go
 * to the server, and an accepted challenge starts once the server agrees; the other form starts or
 * closes straight away. Each way out goes through close, which acts only while this popup is the
 * current one.
 */
#include "ui/duels/QVXPairInvitationPopup.h"

#include "duels/PartnerTrainingLook.h"
#include "model/QVHelper.h"
#include "platform/Localization.h"
#include "platform/UsageTracker.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "session/SessionSummaries.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace qv {

namespace {

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

void colour(QWidget* w, const QColor& color) {
    QPalette palette = w->palette();
    // WindowText is the palette role a QLabel draws its text with.
    palette.setColor(QPalette::WindowText, color);
    w->setPalette(palette);
}

void logAnswer(bool enabled) {
    UsageTracker::shared().logEvent(
        QStringLiteral("Per Pair"),
        {{QStringLiteral("enabled"), enabled ? QStringLiteral("YES") : QStringLiteral("NO")}});
}

} // namespace

QVXPairInvitationPopup::QVXPairInvitationPopup(QWidget* parent)
    : QVXViewController(parent) {}

// The label is a child widget and outlives this destructor's body, so it must let go of its
// delegate here. It is null if the view was never built.
QVXPairInvitationPopup::~QVXPairInvitationPopup() {
    if (m_countDown)
        m_countDown->setCountDownDelegate(nullptr);
}

void QVXPairInvitationPopup::initView() {
    setLayerColor(Qt::white);
    setCornerRadius(5);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    m_avatarView = new QVXAvatarView(this);
    m_avatarView->setFixedSize(70, 70);
    // Stays in place unless initialize finds the partner among the session's players.
    m_avatarView->setGenericAvatar();
    m_titleLabel = new QLabel(this);
    m_messageLabel = new QLabel(this);
    // Both are the server's or another player's text.
    for (QLabel* l : {m_titleLabel, m_messageLabel}) {
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
    }
    m_countDown = new CountDownLabelX(this);
    m_countDown->setAlignment(Qt::AlignCenter);
    m_countDown->setCountDownDelegate(this);
    m_acceptButton = new QVXRoundedButton(this);
    m_refuseButton = new QVXRoundedButton(this);
    for (QVXRoundedButton* b : {m_acceptButton, m_refuseButton})
        b->setMinimumSize(140, 40);
    m_acceptButton->setClickHandler([this](QVXRoundedButton*) { onAccept(); });
    m_refuseButton->setClickHandler([this](QVXRoundedButton*) { onRefuse(); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    buttons->addWidget(m_refuseButton);
    buttons->addWidget(m_acceptButton);
    buttons->addStretch(1);
    column->addWidget(m_avatarView, 0, Qt::AlignHCenter);
    column->addWidget(m_titleLabel);
    column->addWidget(m_messageLabel, 1);
    column->addWidget(m_countDown);
    column->addLayout(buttons);
}

// Fills the view from m_datas. Empty data leaves the texts and the buttons unset.
void QVXPairInvitationPopup::initialize() {
    loadViewIfNeeded();
    if (m_datas.isEmpty())
        return;
    m_avatarView->setDisplayIcons(false);
    m_avatarView->setClickable(false);
    m_titleLabel->setFont(UIDefs::fontOfSize(22));
    m_messageLabel->setFont(UIDefs::fontOfSize(16));
    m_countDown->setFont(UIDefs::fontOfSize(26));
    // The list's type is spelled out because the pointers are of different classes, and the
    // compiler couldn't deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{m_titleLabel, m_messageLabel, m_countDown})
        colour(w, QVColors::textOnBackground());
    m_acceptButton->setColor(QVColors::green());
    m_refuseButton->setColor(QVColors::red());
    for (QVXRoundedButton* b : {m_acceptButton, m_refuseButton}) {
        b->setFont(UIDefs::buttonFontMedium());
        b->setTitleColor(Qt::white);
        b->setCommon(true);
    }
    if (m_isInvitation) {
        m_titleLabel->setText(L(QStringLiteral("Invitation")));
        m_acceptButton->setTitle(L(QStringLiteral("accept")));
        m_refuseButton->setTitle(L(QStringLiteral("Refuse")));
        // The partner is the one who created the invitation; in the other form the ID comes under
        // partnerID. A missing ID becomes -1.
        m_partnerID = m_datas.value(QLatin1String("creatorID")).toInteger(-1);
        // The end date has to be known before the countdown starts.
        m_countDown->setEndDate(PartnerTrainingLook::invitationEnd(m_datas));
        m_countDown->start();
        m_messageLabel->setText(PartnerTrainingLook::invitationMessage(m_datas));
    } else {
        m_countDown->hide();
        m_titleLabel->setText(L(QStringLiteral("twoPlayersTraining")));
        m_partnerID = m_datas.value(QLatin1String("partnerID")).toInteger(-1);
        m_acceptButton->setTitle(L(QStringLiteral("Play")));
        m_refuseButton->setTitle(L(QStringLiteral("Ignore")));
        m_messageLabel->setText(m_datas.value(QLatin1String("message")).toString());
    }
    if (const QVPlayerLightPtr partner = QVCore::sharedCore().players().getPlayerWithID(m_partnerID))
        m_avatarView->setPlayerID(partner->playerID(), partner->avatar());
}

// Gives -1 if the data has no challenge ID.
qint64 QVXPairInvitationPopup::challengeID() const {
    return m_datas.value(QLatin1String("challengeID")).toInteger(-1);
}

// An invitation is first accepted on the server, and only a positive answer starts the challenge.
// The callback captures the ID and not this, because the popup closes right away without waiting
// for the answer.
void QVXPairInvitationPopup::onAccept() {
    logAnswer(true);
    const qint64 id = challengeID();
    SessionSummaries& summaries = QVCore::sharedCore().summaries();
    if (m_isInvitation) {
        summaries.setChallengeResponse(
            id, true, m_partnerID, [id, busy = wc().holdActivity()](bool ok, const ErrorPtr& error) mutable {
                // The table's start holds the overlay of its own.
                busy.release();
                if (ok)
                    QVCore::sharedCore().summaries().playTournamentChallenge(id);
                else
                    wc().handleError(error);
            });
    } else {
        summaries.playTournamentChallenge(id);
    }
    close();
}

void QVXPairInvitationPopup::onRefuse() {
    logAnswer(false);
    // Ignoring a training sends nothing to the server.
    if (!m_isInvitation) {
        close();
        return;
    }
    // Unlike acceptance, a refusal keeps the popup open until the server has answered, and an
    // error closes it too. The user may have closed it meanwhile, hence the QPointer.
    const QPointer<QVXPairInvitationPopup> self(this);
    QVCore::sharedCore().summaries().setChallengeResponse(
        challengeID(), false, m_partnerID,
        [self, busy = wc().holdActivity()](bool ok, const ErrorPtr& error) mutable {
            busy.release();
            if (!ok)
                wc().handleError(error);
            if (self)
                self->close();
        });
}

// Running out of time closes the popup without sending a refusal.
void QVXPairInvitationPopup::countDownExpired() {
    close();
}

void QVXPairInvitationPopup::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    const QDateTime end = m_countDown->endDate();
    // An invitation may already have run out when it is shown. The close is queued because the
    // popup is still in the middle of its show event; it runs once control is back in the event
    // loop. An invalid end date never closes it here.
    if (m_isInvitation && end.isValid() && QVHelper::dateHasPassed(end, true))
        QMetaObject::invokeMethod(this, &QVXPairInvitationPopup::close, Qt::QueuedConnection);
}

void QVXPairInvitationPopup::close() {
    QVXPopupManager& popups = QVXPopupManager::sharedManager();
    // closePopup isn't told which popup is meant, so the test keeps a late answer or countdown
    // from closing another one that has since taken this one's place.
    if (wc().currentPopup() == this)
        popups.closePopup();
}

} // namespace qv
