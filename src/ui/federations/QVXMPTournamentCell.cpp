/*
 * Shows one federation tournament as a row with its texts, a band, a badge and a button, and
 * carries out what the button offers. updateWithTournament fills the row and stores the action
 * that goes with the button's title; a click reads it back and leads to registering, playing or
 * seeing a result. Registering may first pass through a question about membership. The steps that
 * wait for the server work on the screen, the category and the tournament rather than on the row,
 * which may be gone by then. The tournament object is changed in place, so those steps see its
 * latest state.
 */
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
#include "ui/shell/DealResultScreen.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QUrl>
#include <QVBoxLayout>

namespace qv {

namespace {

// Plain text keeps Qt from reading markup into texts that come with the tournament, such as its
// sub-name in the band.
QLabel* plain(QWidget* parent, const char* name, const QFont& font, const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ViewUtils::setPaletteColor(label, QPalette::WindowText, colour);
    return label;
}

// There is no default case, so a compiler can warn when a colour is added to the enum. Green
// leaves the switch for the return at the end, which also gives a result for a value outside the
// enum.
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
    // Made local before the dates are compared, because the day can change with the time zone:
    // 22:30 and 23:30 UTC are one day there, but at UTC+1 they are 23:30 and 00:30 of the next
    // day, and so get the weekday form.
    const QDateTime s = start.toLocalTime();
    const QDateTime e = end.toLocalTime();
    const QString format = s.date() == e.date() ? QStringLiteral("HH:mm") : QStringLiteral("ddd HH:mm");
    return Localization::format(L(QStringLiteral("fromTo")),
                                {locale.toString(s, format), locale.toString(e, format)});
}

} // namespace

// Builds the same widgets for all three kinds. The band and the badge start hidden, and stay so on
// an instant row, because updateWithTournament returns there before it reaches them.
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
    // A QLabel has no click signal, so presses on the band are caught in eventFilter.
    m_band->installEventFilter(this);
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
    // The button still exists on a cancelled row, and updateWithTournament returns before the
    // lines that could show it again.
    if (kind == Kind::cancelled)
        m_button->hide();
}

// Keeps the tournament for the click handlers and fills the row from it. A null one is kept too:
// the texts stay as they were, but the handlers then do nothing.
void QVXMPTournamentCell::updateWithTournament(const FederalTournamentPtr& tournament) {
    m_tournament = tournament;
    if (!tournament)
        return;
    const QLocale locale;
    const bool played = tournament->listPlayedDeals() && !tournament->listPlayedDeals()->isEmpty();
    // An instant row has no dates, and its button depends on the tournament's id alone: with an id
    // it reads Resume and a click goes to onPlay, without one it reads Play and goes to
    // onRegister.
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
    // The hand follows the same test as onBand, so it shows just where there is an address to
    // open.
    m_band->setCursor(tournament->infoURL() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_kind == Kind::cancelled)
        return;
    // Besides the stored status, the rules get facts that depend on the clock, so the same
    // tournament can get another button when the row is filled again later.
    const auto button =
        FederationRowRules::button({qint32(tournament->status()), tournament->isPlayerRegistered(),
                                    QVHelper::dateHasPassed(tournament->dateStart(), true),
                                    QVHelper::dateHasPassed(tournament->dateEnd(), true), played});
    // Without an answer from the rules the button keeps the title, colour and action it had.
    if (!button)
        return;
    // A registered player's tournament that has started is running, here as on the server.
    tournament->setStatus(button->status);
    m_button->setTitle(L(button->titleKey));
    m_button->setColor(colourOf(button->colour));
    m_button->setEnabled(button->enabled);
    m_button->setVisible(button->visible);
    // Kept with the title from the same answer, so a click does what the title said when the row
    // was filled, even if the start or end has passed since. onButton turns the number back into
    // the enum.
    m_button->setProperty("action", int(button->action));
    m_button->update();
}

// Acts on the press, not on the release, and for any mouse button. Returning true stops the event
// before the label gets it; everything else goes to the base class.
bool QVXMPTournamentCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_band && event->type() == QEvent::MouseButtonPress) {
        onBand();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void QVXMPTournamentCell::onBand() {
    // The filter passes on presses whether or not the tournament has an address, so the test is
    // needed here.
    if (!m_tournament || !m_tournament->infoURL())
        return;
    // The web popup itself refuses anything but http and https.
    if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
        main->showWebPopup(QUrl(*m_tournament->infoURL()));
}

void QVXMPTournamentCell::onButton() {
    if (!m_tournament)
        return;
    // An instant row has no stored action, as updateWithTournament returns before setting one; the
    // id at the time of the click decides.
    if (m_kind == Kind::instant) {
        if (m_tournament->tourID())
            onPlay(m_screen, m_categoryID, m_tournament);
        else
            onRegister();
        return;
    }
    switch (FederationRowRules::Action(m_button->property("action").toInt())) {
    case FederationRowRules::Action::registering:
        onRegister();
        return;
    case FederationRowRules::Action::play:
        onPlay(m_screen, m_categoryID, m_tournament);
        return;
    case FederationRowRules::Action::see:
        onSee(m_categoryID, m_tournament);
        return;
    case FederationRowRules::Action::none:
        return;
    }
}

// On an instant row this fetches a tournament and plays it; on the others it joins, or leaves if
// the player is already registered. The step to take is packed into go, which runs at once or
// after the membership question, depending on the category and the licence on record.
void QVXMPTournamentCell::onRegister() {
    if (!m_screen || !m_screen->data() || !m_tournament)
        return;
    // Copies for the closures below, which must not use this: the popup or the server may run them
    // after the row was deleted. The functions they call are static for the same reason.
    const Screen screen = m_screen;
    const qint64 category = m_categoryID;
    const FederalTournamentPtr tournament = m_tournament;
    std::function<void()> go;
    if (m_kind == Kind::instant) {
        // The row is wanted only to refresh its texts, so a weak pointer will do; playing goes on
        // without it.
        QPointer<QVXMPTournamentCell> self(this);
        go = [screen, category, self] { getTournamentAndPlay(screen, category, self); };
    } else {
        // Leaving a tournament asks for nothing.
        if (tournament->isPlayerRegistered()) {
            registering(screen, category, tournament, false);
            return;
        }
        go = [screen, category, tournament] {
            registering(screen, category, tournament, !tournament->isPlayerRegistered());
        };
    }
    if (FederationRowRules::asksForMembership(category, m_screen->data()->licence()))
        askForMembership(screen, std::move(go));
    else
        go();
}

// The four titles are followed by four handlers in the same order, with none for Cancel.
// registerAnyway does not have to be wrapped in a closePopup, because both steps that onRegister
// passes in begin with one; a new step has to do the same.
void QVXMPTournamentCell::askForMembership(const Screen& screen, std::function<void()> registerAnyway) {
    QVXPopupManager::sharedManager().showChoicePopup(
        L(QStringLiteral("Warning")), L(QStringLiteral("noLicenceWarning")), L(QStringLiteral("Cancel")),
        L(QStringLiteral("register")), L(QStringLiteral("becomeMember")), L(QStringLiteral("enterLicence")),
        {}, std::move(registerAnyway),
        [screen] {
            // Looked up at the click and not when the popup opens, since the screen may have gone
            // in between. Without an address the popup just closes.
            const PEDataPtr data = screen ? screen->data() : PEDataPtr();
            if (data && data->federationURL())
                if (auto* main = dynamic_cast<QVXMainViewController*>(mainScreen()))
                    main->openURLInBrowser(QUrl(*data->federationURL()));
            QVXPopupManager::sharedManager().closePopup();
        },
        [screen] {
            if (screen)
                screen->editLicense();
            else
                QVXPopupManager::sharedManager().closePopup();
        });
}

void QVXMPTournamentCell::getTournamentAndPlay(const Screen& screen, qint64 category,
                                               const QPointer<QVXMPTournamentCell>& row) {
    // Closes the membership question when the player came through it.
    QVXPopupManager::sharedManager().closePopup();
    TournamentService(QVCore::sharedCore().coreServer())
        .getInstantTournamentWithFederation(
            BridgeHelper::federationString(category),
            [row, screen, category, busy = QVXMainWindowController::wController().holdActivity()](
                const FederalTournamentPtr& tournament, const ErrorPtr& error) mutable {
                busy.release();
                if (!screen)
                    return;
                if (!tournament) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // The row is refreshed before playing starts, so it already shows the fetched
                // tournament and offers Resume if that has an id.
                if (row)
                    row->updateWithTournament(tournament);
                onPlay(screen, category, tournament);
            });
}

// A true flag registers the player and a false one takes them off the tournament.
void QVXMPTournamentCell::registering(const Screen& screen, qint64 categoryID,
                                      const FederalTournamentPtr& tournament, bool flag) {
    QVXPopupManager::sharedManager().closePopup();
    TournamentService(QVCore::sharedCore().coreServer())
        .registerTournamentFederationWithFederation(
            BridgeHelper::federationString(categoryID), tournament->tourID().value_or(QString()), flag,
            [screen, categoryID, tournament, flag,
             busy = QVXMainWindowController::wController().holdActivity()](bool ok, qint64 count,
                                                                           const ErrorPtr& error) mutable {
                busy.release();
                if (!screen)
                    return;
                if (!ok) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // Changed only once the server has agreed, and with the count it sent, so a
                // failure leaves the row's facts as they were. When the screen's list holds this
                // very object, reloadTable below is enough to show the change.
                tournament->setIsPlayerRegistered(flag);
                tournament->setNbPlayersRegistered(count);
                // Registered into a running tournament: its first deal comes at once, even when the
                // list was rebuilt meanwhile.
                if (flag && QVHelper::dateHasPassed(tournament->dateStart(), true) &&
                    !QVHelper::dateHasPassed(tournament->dateEnd(), true)) {
                    // For a period from 14:00 to 16:00, an answer at 14:30 gets here, while one at
                    // 13:30 goes on to refresh the list. Leaving a tournament does not get here at
                    // any time, as flag is then false.
                    onPlay(screen, categoryID, tournament);
                    return;
                }
                // A summary that came in meanwhile holds another copy of the tournament: ask again.
                if (!screen->data() || !screen->data()->tournaments().contains(tournament))
                    screen->updatetournaments(false);
                else
                    screen->reloadTable();
            });
}

// The tournament must not be null, as it is used without a test. When there is no deal to show,
// the table is opened directly.
void QVXMPTournamentCell::onPlay(const Screen& screen, qint64 categoryID,
                                 const FederalTournamentPtr& tournament) {
    // Played deals lead to their result, whose next deal goes on with the tournament.
    if (FederationRowRules::dealToShow(tournament->listPlayedDeals(), tournament->status(), false)) {
        openDealResult(categoryID, tournament, false);
        return;
    }
    play(screen, categoryID, tournament);
}

// Unlike onPlay this has nothing to fall back on: without a deal to show, the click has no effect.
void QVXMPTournamentCell::onSee(qint64 categoryID, const FederalTournamentPtr& tournament) {
    if (FederationRowRules::dealToShow(tournament->listPlayedDeals(), tournament->status(), true))
        openDealResult(categoryID, tournament, true);
}

void QVXMPTournamentCell::openDealResult(qint64 categoryID, const FederalTournamentPtr& tournament,
                                         bool fromSee) {
    // The callers asked the same question to choose their way; it is asked again here for the deal
    // itself. fromSee must be the value the caller used, or the two answers could differ.
    const auto deal =
        FederationRowRules::dealToShow(tournament->listPlayedDeals(), tournament->status(), fromSee);
    MainScreen* main = mainScreen();
    if (!deal || !main)
        return;
    DealResultSetup setup;
    setup.categoryID = categoryID;
    // Seeing a result sets both flags, whatever the status. Coming from play, status 3 sets this
    // one alone, and any other status leaves both false.
    setup.isClosedOrPlayed = fromSee || tournament->status() == 3;
    setup.isFromArchive = fromSee;
    setup.dealID = deal;
    if (QVXViewController* screen = ScreenFactory::create(DealResultScreen::kScreenClass, setup))
        main->showViewController(screen);
}

void QVXMPTournamentCell::play(const Screen& screen, qint64 categoryID,
                               const FederalTournamentPtr& tournament) {
    QVCore::sharedCore().starters().playTournamentFederation(
        BridgeHelper::federationString(categoryID), tournament->tourID().value_or(QString()),
        [screen, busy = QVXMainWindowController::wController().holdActivity()](
            const std::optional<TableTournament>& answer, const ErrorPtr& error) mutable {
            busy.release();
            // If the screen went away during the wait, neither the table nor an error is shown.
            if (!screen)
                return;
            // An answer that carries no table counts as a failure, just like no answer, so show is
            // called only with a table to open.
            if (!answer || !answer->table()) {
                QVXMainWindowController::wController().handleError(error);
                return;
            }
            GameTableOpening::show(*answer);
        });
}

} // namespace qv
