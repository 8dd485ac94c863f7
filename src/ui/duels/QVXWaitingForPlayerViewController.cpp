/*
 * Builds a screen that waits for a partner's answer, with two count-downs running to the
 * challenge's expiration date. The constructor loads the view at once, showEvent starts both
 * count-downs and hideEvent stops them. The text count-down has this screen as its delegate, so
 * the end of the wait arrives through countDownExpired. That method resets the partner's status,
 * announces the change and navigates back. m_expired records that this has happened, which makes a
 * second expiry or a later show do nothing.
 */
#include "ui/duels/QVXWaitingForPlayerViewController.h"

#include "duels/PartnerTrainingLook.h"
#include "model/ConventionManager.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/NotificationCenter.h"
#include "records/PlayerNotifications.h"
#include "session/QVCore.h"
#include "session/SessionPlayers.h"
#include "ui/duels/ClockView.h"
#include "ui/duels/DuelArt.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/PlainWidgets.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// Our own and other players' texts alike, never markup.
QLabel* plainLabel(QWidget* parent, const QFont& font, Qt::Alignment alignment = Qt::AlignCenter) {
    QLabel* l = PlainWidgets::label(parent, font, QVColors::textOnBackground(), alignment);
    l->setWordWrap(true);
    return l;
}

} // namespace

// The player may be null, and partnerPseudo then supplies the title. Null settings are replaced by
// a default DealSettings, because initView dereferences m_settings without a check.
QVXWaitingForPlayerViewController::QVXWaitingForPlayerViewController(const CreateChallengeResult& challenge,
                                                                     QVPlayerLightPtr player,
                                                                     DealSettingsPtr settings,
                                                                     QString partnerPseudo, QWidget* parent)
    : QVXViewController(parent)
    , m_challenge(challenge)
    , m_player(std::move(player))
    , m_settings(settings ? std::move(settings) : std::make_shared<DealSettings>())
    , m_partnerPseudo(std::move(partnerPseudo)) {
    loadViewIfNeeded();
}

// The count-down label is a child widget, so QWidget's destructor deletes it after this class's
// part is already gone. Clearing the delegate first keeps the label from calling an object that is
// half destroyed.
QVXWaitingForPlayerViewController::~QVXWaitingForPlayerViewController() {
    if (m_countdown)
        m_countdown->setCountDownDelegate(nullptr);
}

void QVXWaitingForPlayerViewController::initView() {
    setLayerColor(Qt::white);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);

    // The record's own name wins. partnerPseudo serves both when there is no record and when the
    // record has no name.
    const QString pseudo = m_player && m_player->pseudo() ? *m_player->pseudo() : m_partnerPseudo;
    m_titleLabel = plainLabel(this, UIDefs::fontOfSize(20));
    m_titleLabel->setText(QStringLiteral("%1 %2").arg(L(QStringLiteral("Waitingfor")), pseudo));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    auto* modeTitle = plainLabel(this, UIDefs::fontOfSize(16), Qt::AlignRight | Qt::AlignVCenter);
    modeTitle->setText(L(QStringLiteral("dealcriterias")));
    m_modeValue = plainLabel(this, UIDefs::fontOfSize(16), Qt::AlignLeft | Qt::AlignVCenter);
    m_modeValue->setText(PartnerTrainingLook::criteriaValue(*m_settings));
    auto* convTitle = plainLabel(this, UIDefs::fontOfSize(16), Qt::AlignRight | Qt::AlignVCenter);
    convTitle->setText(L(QStringLiteral("Conventions")));
    m_convValue = plainLabel(this, UIDefs::fontOfSize(16), Qt::AlignLeft | Qt::AlignVCenter);
    m_convValue->setText(
        ConventionManager::shared().getBidsConventionProfileNameWithId(m_settings->convention()));
    grid->addWidget(modeTitle, 0, 0);
    grid->addWidget(m_modeValue, 0, 1);
    grid->addWidget(convTitle, 1, 0);
    grid->addWidget(m_convValue, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* expirationTitle = plainLabel(this, UIDefs::fontOfSize(16));
    expirationTitle->setText(L(QStringLiteral("Inviteexpiration")));
    m_countdown = new CountDownLabelX(this);
    m_countdown->setCountDownDelegate(this);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_countdown->setFont(UIDefs::fontOfSize(40));
    QPalette palette = m_countdown->palette();
    palette.setColor(QPalette::WindowText, QVColors::textOnBackground());
    m_countdown->setPalette(palette);
    m_countdown->setEndDate(m_challenge.expirationDate());

    m_clock = new ClockView(this);
    m_clock->setFixedSize(120, 120);
    m_clock->setClockBackgroundImage(
        DuelArt::named(QStringLiteral("rebours"), m_clock->size(), QVColors::textOnBackground()));
    m_clock->setEndDate(m_challenge.expirationDate());
    // The offset is server time minus local time in seconds, positive when the server is ahead.
    // With a local clock at 12:00:07.5 and a server date of 12:00:10, msecsTo gives 2500 and the
    // offset is 2.5. Without a valid server date no offset is set.
    if (m_challenge.currentServerDate().isValid())
        m_clock->setServerOffset(float(Clock::now().msecsTo(m_challenge.currentServerDate()) / 1000.0));

    column->addStretch(1);
    column->addWidget(m_titleLabel);
    column->addSpacing(8);
    column->addLayout(grid);
    column->addSpacing(8);
    column->addWidget(expirationTitle);
    column->addWidget(m_countdown);
    column->addWidget(m_clock, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void QVXWaitingForPlayerViewController::showEvent(QShowEvent* event) {
    QVXViewController::showEvent(event);
    if (m_expired)
        return;
    m_countdown->start();
    m_clock->updateClock();
    m_clock->start();
}

void QVXWaitingForPlayerViewController::hideEvent(QHideEvent* event) {
    // Away from the screen nothing may expire: no notice, no navigation.
    m_countdown->stop();
    m_clock->stop();
    QVXViewController::hideEvent(event);
}

// With no player record there is nothing to reset or announce, and only the navigation remains.
void QVXWaitingForPlayerViewController::countDownExpired() {
    if (m_expired)
        return;
    // Set before the steps below, so that a further call made while they run returns at once.
    m_expired = true;
    m_clock->stop();
    if (m_player) {
        // The status is changed in the shared record before the notification goes out, so
        // observers that read playerLight find the challenge already cleared.
        if (const TrainingPartnerStatusPtr& status = m_player->trainingPartnerStatus())
            status->setChallengeID(-1);
        const qint64 playerID = m_player->playerID();
        // The answer is not used here. The callback captures nothing, so it may arrive after this
        // screen is gone.
        QVCore::sharedCore().players().loadPlayer(playerID, [](const QVQuaPlayerPtr&, const ErrorPtr&) {});
        NotificationCenter::defaultCenter().post(
            kNotifPlayerChanged, this,
            {{QStringLiteral("playerID"), playerID},
             {QStringLiteral("playerLight"), QVariant::fromValue(m_player)}});
    }
    // Navigation comes last, and no member is touched after it.
    if (MainScreen* main = mainScreen())
        main->showPrevious();
}

} // namespace qv
