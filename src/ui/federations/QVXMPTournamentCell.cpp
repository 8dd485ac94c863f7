#include "ui/federations/QVXMPTournamentCell.h"

#include "calls/TournamentService.h"
#include "federations/FederationRowRules.h"
#include "model/BridgeHelper.h"
#include "model/QVHelper.h"
#include "platform/Localization.h"
#include "session/GameStarters.h"
#include "session/QVCore.h"
#include "ui/federations/QVXMasterPointsViewController.h"
#include "ui/kit/GameTableOpening.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace qv {

namespace {

QLabel* plain(QWidget* parent, const char* name, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, colour);
    return label;
}

QColor colourOf(FederationRowRules::Colour c) {
    switch (c) {
    case FederationRowRules::Colour::red:
        return QVColors::red();
    case FederationRowRules::Colour::buttonGrey:
        return QVColors::buttonGrey();
    case FederationRowRules::Colour::green:
        break;
    }
    return QVColors::green();
}

// "from 14:00 to 16:00" on one day, else the weekday with each time.
QString periodText(const QDateTime& start, const QDateTime& end) {
    const QLocale locale;
    const QDateTime s = start.toLocalTime();
    const QDateTime e = end.toLocalTime();
    const QString format = s.date() == e.date() ? QStringLiteral("HH:mm") : QStringLiteral("ddd HH:mm");
    return Localization::format(L(QStringLiteral("fromTo")),
                                {locale.toString(s, format), locale.toString(e, format)});
}

} // namespace

QVXMPTournamentCell::QVXMPTournamentCell(Kind kind, QVXMasterPointsViewController* screen, qint64 categoryID,
                                         QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_screen(screen)
    , m_categoryID(categoryID) {
    setObjectName(kind == Kind::instant     ? QStringLiteral("MPInstantTournamentCell")
                  : kind == Kind::cancelled ? QStringLiteral("MPTournamentCancelledCell")
                                            : QStringLiteral("MPTournamentCell"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 8, 20, 8);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_band = plain(this, "band", UIDefs::boldFontOfSize(12), Qt::white);
    m_band->setContentsMargins(8, 2, 8, 2);
    // The list's row view repaints its cells' palettes; a style sheet keeps the band's colours.
    m_band->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; }").arg(QVColors::green().name()));
    m_band->hide();
    m_day = plain(this, "day", UIDefs::semiBoldFontOfSize(17), QVColors::textOnBackground());
    m_period = plain(this, "period", UIDefs::fontOfSize(14), QVColors::textOnBackground());
    m_count = plain(this, "count", UIDefs::fontOfSize(13), QVColors::buttonGrey());
    texts->addWidget(m_band, 0, Qt::AlignLeft);
    texts->addWidget(m_day);
    texts->addWidget(m_period);
    texts->addWidget(m_count);
    row->addLayout(texts, 1);
    m_badge = plain(this, "badge", UIDefs::boldFontOfSize(12), QVColors::green());
    m_badge->setText(L(QStringLiteral("registeredBadge")));
    m_badge->hide();
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    m_button = new QVXRoundedButton(this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setTitleColor(Qt::white);
    m_button->setFont(UIDefs::buttonFontMedium());
    m_button->setCommon(true);
    m_button->setTextIsCentered(true);
    m_button->setFixedSize(170, 40);
    connect(m_button, &QAbstractButton::clicked, this, &QVXMPTournamentCell::onButton);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    if (kind == Kind::cancelled)
        m_button->hide();
}

void QVXMPTournamentCell::updateWithTournament(const FederalTournamentPtr& tournament) {
    m_tournament = tournament;
    if (!tournament)
        return;
    const QLocale locale;
    const bool played = tournament->listPlayedDeals() && !tournament->listPlayedDeals()->isEmpty();
    if (m_kind == Kind::instant) {
        m_day->setText(L(QStringLiteral("InstantTournament")));
        m_period->setText(QString());
        m_count->setText(Localization::format(L(QStringLiteral("nbRegistered")),
                                              {QString::number(tournament->nbPlayersRegistered())}));
        m_button->setTitle(L(tournament->tourID() ? QStringLiteral("Resume") : QStringLiteral("Play")));
        m_button->setColor(QVColors::green());
        return;
    }
    m_day->setText(locale.toString(tournament->dateStart().toLocalTime().date(), QLocale::LongFormat));
    m_period->setText(periodText(tournament->dateStart(), tournament->dateEnd()));
    m_count->setText(Localization::format(L(QStringLiteral("nbRegistered")),
                                          {QString::number(tournament->nbPlayersRegistered())}) +
                     FederationRowRules::friendsText(tournament->nbFriendsRegistered(),
                                                     L(QStringLiteral("oneFriend")),
                                                     L(QStringLiteral("nbFriends"))));
    m_badge->setVisible(tournament->isPlayerRegistered() && tournament->status() != 4);
    const auto band = FederationRowRules::bandText(
        {tournament->special(), tournament->endowed(), tournament->subName(),
         tournament->infoURL().has_value(), qint32(tournament->status())},
        L(QStringLiteral("specialTournament")), L(QStringLiteral("endowedTournament")));
    m_band->setVisible(band.has_value());
    m_band->setText(band.value_or(QString()));
    if (m_kind == Kind::cancelled)
        return;
    const auto button =
        FederationRowRules::button({qint32(tournament->status()), tournament->isPlayerRegistered(),
                                    QVHelper::dateHasPassed(tournament->dateStart(), true),
                                    QVHelper::dateHasPassed(tournament->dateEnd(), true), played});
    if (!button)
        return;
    m_button->setTitle(L(button->titleKey));
    m_button->setColor(colourOf(button->colour));
    m_button->setEnabled(button->enabled);
    m_button->setVisible(button->visible);
    m_button->setProperty("action", int(button->action));
    m_button->update();
}

void QVXMPTournamentCell::onButton() {
    if (!m_tournament)
        return;
    if (m_kind == Kind::instant) {
        play(m_screen, m_categoryID, m_tournament);
        return;
    }
    switch (FederationRowRules::Action(m_button->property("action").toInt())) {
    case FederationRowRules::Action::registering:
        toggleRegistration();
        return;
    case FederationRowRules::Action::play:
        play(m_screen, m_categoryID, m_tournament);
        return;
    case FederationRowRules::Action::see:
    case FederationRowRules::Action::none:
        return;
    }
}

void QVXMPTournamentCell::toggleRegistration() {
    const FederalTournamentPtr tournament = m_tournament;
    const bool registering = !tournament->isPlayerRegistered();
    const bool running = QVHelper::dateHasPassed(tournament->dateStart(), true);
    QPointer<QVXMasterPointsViewController> screen = m_screen;
    const qint64 category = m_categoryID;
    TournamentService(QVCore::sharedCore().coreServer())
        .registerTournamentFederationWithFederation(
            BridgeHelper::federationString(m_categoryID), tournament->tourID().value_or(QString()),
            registering,
            [screen, category, tournament, registering, running,
             busy = QVXMainWindowController::wController().holdActivity()](bool ok, qint64 count,
                                                                           const ErrorPtr& error) mutable {
                busy.release();
                if (!screen)
                    return;
                if (!ok) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                tournament->setIsPlayerRegistered(registering);
                tournament->setNbPlayersRegistered(count);
                // Registered into a running tournament: its first deal comes at once, even when the
                // list was rebuilt meanwhile.
                if (registering && running) {
                    play(screen, category, tournament);
                    return;
                }
                screen->reloadTable();
            });
}

void QVXMPTournamentCell::play(const QPointer<QVXMasterPointsViewController>& screen, qint64 categoryID,
                               const FederalTournamentPtr& tournament) {
    QVCore::sharedCore().starters().playTournamentFederation(
        BridgeHelper::federationString(categoryID), tournament->tourID().value_or(QString()),
        [screen, busy = QVXMainWindowController::wController().holdActivity()](
            const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            if (!screen)
                return;
            if (!answer || !answer->table()) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            GameTableOpening::show(*answer);
        });
}

} // namespace qv
