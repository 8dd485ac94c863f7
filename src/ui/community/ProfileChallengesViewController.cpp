/*
 * Shows the duels between the user and the page's player, that player's overall totals, and up to
 * two buttons that act on the current duel state. initView() builds the widgets, setupBlock()
 * gives them titles and handlers, and updateBlock() fills them from a record. The state and its
 * buttons are chosen by ProfileActionRules. A button that sends a request disables both buttons;
 * the answer comes back through answered(), which puts the new history into the shown record and
 * runs updateBlock() again.
 */
#include "ui/community/ProfileChallengesViewController.h"

#include "community/ProfileActionRules.h"
#include "model/NumberFormat.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "session/SessionSummaries.h"
#include "ui/community/ProfileBlockArt.h"
#include "ui/community/ProfileBlockParts.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/CountDownLabelX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/PlayerDuelsSetup.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainViewController.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/QVXPopupManager.h"
#include "ui/shell/ScreenFactory.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace qv {

namespace {

constexpr int kSideMargin = 8;
constexpr int kMinButtonWidth = 200;
constexpr int kOwnTotalsHeight = 120;
constexpr int kRobotSectionHeight = 100;

QVXMainWindowController& wc() {
    return QVXMainWindowController::wController();
}

// Null when the window's main controller is missing or of another class, so callers test it before
// use.
QVXMainViewController* mainController() {
    return qobject_cast<QVXMainViewController*>(wc().mainViewController());
}

// A name other than "green" or "red" falls back to purple, so a button gets a colour in any case.
const QColor& paletteColor(const QString& name) {
    if (name == QLatin1String("green"))
        return QVColors::green();
    if (name == QLatin1String("red"))
        return QVColors::red();
    return QVColors::purple();
}

} // namespace

ProfileChallengesViewController::ProfileChallengesViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

// Builds one clickable block of a heading and three title and value lines, and hands the labels
// back through the reference parameters. Both the shared duels and the totals are made here, so a
// layout change affects the two alike.
QVXClickView* ProfileChallengesViewController::section(QLabel*& title, QLabel* (&titles)[3],
                                                       QLabel* (&values)[3], QLabel*& arrow) {
    auto* view = new QVXClickView(this);
    view->setCursor(Qt::PointingHandCursor);
    auto* grid = new QGridLayout(view);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    title = new QLabel(view);
    grid->addWidget(title, 0, 0, 1, 2);
    for (int line = 0; line < 3; ++line) {
        titles[line] = new QLabel(view);
        values[line] = new QLabel(view);
        grid->addWidget(titles[line], line + 1, 0);
        grid->addWidget(values[line], line + 1, 1, Qt::AlignRight);
    }
    arrow = new QLabel(view);
    arrow->setFixedSize(20, 20);
    arrow->setPixmap(ProfileBlockArt::named(QStringLiteral("team-arrow"), 20));
    // Starts at row 1 and spans three rows, which centres the arrow on the value lines and leaves
    // the heading out.
    grid->addWidget(arrow, 1, 2, 3, 1, Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    return view;
}

void ProfileChallengesViewController::initView() {
    m_column = ProfileBlockParts::frame(this);
    m_ourView = section(m_ourTitle, m_ourTitles, m_ourValues, m_ourArrow);
    // Shown by a record with duels to open; a player who cannot be challenged has none.
    m_ourArrow->hide();
    m_column->addWidget(m_ourView);
    m_buttonsView = new QWidget(this);
    m_buttonsColumn = new QVBoxLayout(m_buttonsView);
    m_buttonsColumn->setContentsMargins(0, 0, 0, 5);
    m_buttonsColumn->setSpacing(8);
    m_statusLabel = new CountDownLabelX(m_buttonsView);
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignHCenter);
    m_buttonsColumn->addWidget(m_statusLabel);
    m_buttonsRow = new QHBoxLayout;
    m_buttonsRow->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    m_buttonsRow->setSpacing(kSideMargin);
    m_buttonsColumn->addLayout(m_buttonsRow);
    // Made hidden and not yet in m_buttonsRow: updateBlock() puts them there once it knows how
    // many the duel state needs.
    m_button1 = new QVXRoundedButton(m_buttonsView);
    m_button2 = new QVXRoundedButton(m_buttonsView);
    for (QVXRoundedButton* b : {m_button1, m_button2}) {
        b->setMinimumHeight(36);
        b->hide();
    }
    m_column->addWidget(m_buttonsView);
    m_separator1 = ProfileBlockParts::separator(this);
    m_column->addWidget(m_separator1);
    m_hisView = section(m_hisTitle, m_hisTitles, m_hisValues, m_hisArrow);
    m_hisArrow->hide();
    m_column->addWidget(m_hisView);
    m_separator2 = ProfileBlockParts::separator(this);
    m_column->addWidget(m_separator2);
    // Has to stay the last item of the column, because updateBlock() reaches it as count() - 1.
    m_column->addStretch(1);
}

void ProfileChallengesViewController::setupBlock(QVXPlayerProfileViewController* page) {
    // Comes first because it stores the page, which setTotalsTitles() reads through parentVC()
    // further down.
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {m_separator1, m_separator2});
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("Challenges")));
    ProfileBlockParts::style(m_ourTitle, blockLineTitleFont());
    m_ourTitle->setText(L(QStringLiteral("OurChallenges")));
    // The keys hold accented letters, hence fromUtf8() below. Their order, wins, draws, losses,
    // must match the order of the counts in updateBlock().
    static const char* const kOurs[3] = {"Mesvictoires", "Mesnuls", "Mesdéfaites"};
    for (int line = 0; line < 3; ++line) {
        ProfileBlockParts::style(m_ourTitles[line], blockLineFont());
        m_ourTitles[line]->setText(L(QString::fromUtf8(kOurs[line])));
        ProfileBlockParts::style(m_ourValues[line], blockLineTitleFont());
        // Blank until a record brings the counts, so no figure is shown before one is known.
        m_ourValues[line]->clear();
        ProfileBlockParts::style(m_hisTitles[line], blockLineFont());
        ProfileBlockParts::style(m_hisValues[line], blockLineTitleFont());
        m_hisValues[line]->clear();
    }
    ProfileBlockParts::style(m_hisTitle, blockLineTitleFont());
    setTotalsTitles();
    ProfileBlockParts::style(m_statusLabel, blockLineFont());
    m_ourView->setHandler([this] { onOurChallenges(); });
    m_hisView->setHandler([this] { onHisChallenges(); });
    for (QVXRoundedButton* b : {m_button1, m_button2})
        b->setTitleColor(Qt::white);
}

// Picks "my" or "his" wording by whether the page shows the user. Without a page it takes the
// "his" wording. It runs at set-up and again with the first record.
void ProfileChallengesViewController::setTotalsTitles() {
    const bool own = parentVC() && parentVC()->isMe();
    m_hisTitle->setText(L(own ? QStringLiteral("MyDuels") : QStringLiteral("hisChallenges")));
    static const char* const kMine[3] = {"Mesvictoires", "Mesnuls", "Mesdéfaites"};
    static const char* const kHis[3] = {"Sesvictoires", "Sesnuls", "Sesdéfaites"};
    for (int line = 0; line < 3; ++line)
        m_hisTitles[line]->setText(L(QString::fromUtf8(own ? kMine[line] : kHis[line])));
}

void ProfileChallengesViewController::updateBlock(const QVQuaPlayerPtr& player) {
    // The base call further down stores the record, so player() is still null here for the first
    // one, and the sections are fitted to the kind of page at that point. Later records skip this.
    // After a null record the branch runs again and sets the same values.
    if (!this->player()) {
        if (parentVC() && parentVC()->isMe()) {
            // The cast gives the braced list one element type; with mixed pointer types the loop
            // would not compile.
            for (QWidget* w : {static_cast<QWidget*>(m_ourView), m_buttonsView, m_separator1, m_separator2})
                w->hide();
            // Right under the title, reaching the bottom.
            m_hisView->setFixedHeight(kOwnTotalsHeight);
            m_column->setStretch(m_column->count() - 1, 0);
        } else if (parentVC() && parentVC()->isUlvane()) {
            m_ourView->setFixedHeight(kRobotSectionHeight);
            m_hisView->setFixedHeight(kRobotSectionHeight);
        }
        setTotalsTitles();
    }
    ProfileBlockViewController::updateBlock(player);
    // The base has already taken the null record, so the click handlers find no player and do
    // nothing, while the labels keep their last text.
    if (!player)
        return;
    const DuelHistoryPtr& history = player->duelHistory();
    if (history) {
        // Player 1's wins stand beside "Mesvictoires" and player 2's beside "Mesdéfaites": counts
        // of 5, 2 and 3 read as five wins, two draws and three losses for the user.
        const qint64 counts[3] = {history->nbWinPlayer1(), history->nbDraw(), history->nbWinPlayer2()};
        for (int line = 0; line < 3; ++line)
            m_ourValues[line]->setText(formatGroupedInteger(counts[line]));
    }
    const qint64 totals[3] = {player->nbDuelWin(), player->nbDuelDraw(), player->nbDuelLost()};
    for (int line = 0; line < 3; ++line)
        m_hisValues[line]->setText(formatGroupedInteger(totals[line]));
    // As the click: without a duel there is no list to open.
    m_hisArrow->setVisible(
        std::any_of(std::begin(totals), std::end(totals), [](qint64 n) { return n >= 1; }));
    // The totals above need the player alone; what follows reads the duel history.
    if (!history)
        return;

    // Clears what the previous record left, since the code below only adds: without it, stretches
    // would pile up in the row and a button no longer wanted would stay visible.
    resetButtons();
    m_ourArrow->setVisible(history->nbWinPlayer1() + history->nbDraw() + history->nbWinPlayer2() > 0);
    // Runs before statusType() is read, so the state is chosen from the history as this call
    // leaves it.
    ProfileActionRules::applyExpiry(*history);
    const ProfileActionRules::DuelState state =
        ProfileActionRules::duelState(history->statusType(), player->pseudo().value_or(QString()));
    // With an expiration date the label counts down to it; without one it shows the prefix as
    // fixed text. When the state asks for no countdown, the label stays empty as resetButtons()
    // left it.
    if (state.countDown) {
        m_statusLabel->setPrefix(state.prefix);
        m_statusLabel->setEndDate(history->expirationDate().value_or(QDateTime()));
        if (history->expirationDate())
            m_statusLabel->start();
        else
            m_statusLabel->setText(state.prefix);
    }
    m_statusPinned = state.statusPinned;
    QVXRoundedButton* const buttons[2] = {m_button1, m_button2};
    // The bound of 2 keeps the index inside the array, as the block owns two buttons.
    for (int i = 0; i < state.buttons.size() && i < 2; ++i) {
        const ProfileActionRules::DuelButton& spec = state.buttons[i];
        QVXRoundedButton* b = buttons[i];
        b->setTitle(L(spec.titleKey));
        b->setColor(paletteColor(spec.color));
        // The action is copied into the handler because spec refers into state, a local that is
        // gone by the time of a click.
        b->setClickHandler([this, action = spec.action](QVXRoundedButton*) {
            switch (action) {
            case ProfileActionRules::Action::challenge:
                onChallenge();
                break;
            case ProfileActionRules::Action::play:
                onPlay();
                break;
            case ProfileActionRules::Action::accept:
                acceptDuel();
                break;
            case ProfileActionRules::Action::refuse:
                refuseDuel();
                break;
            }
        });
        b->show();
    }
    // A single button sits between two equal stretches, centred and at least 200 wide. Two buttons
    // get the same stretch factor and share the row. With none, the row stays empty and both
    // remain hidden.
    if (state.buttons.size() == 1) {
        m_button1->setMinimumWidth(kMinButtonWidth);
        m_buttonsRow->addStretch(1);
        m_buttonsRow->addWidget(m_button1);
        m_buttonsRow->addStretch(1);
    } else if (state.buttons.size() == 2) {
        m_buttonsRow->addWidget(m_button1, 1);
        m_buttonsRow->addWidget(m_button2, 1);
    }
}

void ProfileChallengesViewController::resetButtons() {
    // takeAt() hands the item over, so it is deleted here. Deleting a layout item leaves its
    // widget alive: the buttons still belong to m_buttonsView and can be added again.
    while (QLayoutItem* item = m_buttonsRow->takeAt(0))
        delete item;
    for (QVXRoundedButton* b : {m_button1, m_button2}) {
        b->hide();
        b->setClickHandler({});
        // Undoes the 200 set for a lone button, which would otherwise still apply when two have to
        // share a narrow row.
        b->setMinimumWidth(0);
    }
    m_statusPinned = false;
    m_statusLabel->stop();
    m_statusLabel->setPrefix(std::nullopt);
    m_statusLabel->clear();
}

// Both go together, so while an answer is awaited the user can neither repeat the action nor
// choose the opposite one.
void ProfileChallengesViewController::setButtonsEnabled(bool enabled) {
    m_button1->setEnabled(enabled);
    m_button2->setEnabled(enabled);
}

void ProfileChallengesViewController::onOurChallenges() {
    const QVQuaPlayerPtr& shown = player();
    // The tests run left to right, so the history is dereferenced only once it is known to be
    // there.
    if (!shown || !shown->duelHistory() || !ProfileActionRules::hasPlayedDuel(*shown->duelHistory()))
        return;
    if (QVXMainViewController* main = mainController())
        main->showDuel(shown->duelHistory());
}

void ProfileChallengesViewController::onHisChallenges() {
    const QVQuaPlayerPtr& shown = player();
    const auto info = QVCore::sharedCore().playerInfo();
    if (!shown || !info)
        return;
    // The rule needs the user's own ID as well as the shown player, which is why the method stops
    // without player info. It yields no reaction, a popup saying the details are not available, or
    // the list opened below the switch.
    switch (ProfileActionRules::totalsClick(*shown, info->playerID())) {
    case ProfileActionRules::Totals::nothing:
        return;
    case ProfileActionRules::Totals::privateDuels:
        QVXPopupManager::sharedManager().showInfoPopup(
            L(QStringLiteral("duelsDetailsNotAvailableTitle")),
            LF(QStringLiteral("duelsDetailsNotAvailable"), shown->pseudo().value_or(QString())),
            L(QStringLiteral("Close")), nullptr);
        return;
    case ProfileActionRules::Totals::list:
        break;
    }
    if (QVXViewController* screen =
            ScreenFactory::create(QStringLiteral("QVXPlayerDuelsViewController"), PlayerDuelsSetup{shown})) {
        // The new screen is passed to the main screen; when there is none to show it, it is
        // deleted here so that it does not leak.
        if (MainScreen* main = mainScreen())
            main->showViewController(screen);
        else
            delete screen;
    }
}

void ProfileChallengesViewController::onPlay() {
    if (!player() || !player()->duelHistory())
        return;
    if (QVXMainViewController* main = mainController())
        main->playDuel(player()->duelHistory());
}

void ProfileChallengesViewController::onChallenge() {
    const QVQuaPlayerPtr& shown = player();
    if (!shown)
        return;
    // For a blocked player the click ends in a warning and no request is sent.
    if (shown->isBlocked()) {
        QVXPopupManager::sharedManager().showInfoPopup(L(QStringLiteral("Warning")),
                                                       L(QStringLiteral("messagePlayerBlocked")),
                                                       L(QStringLiteral("Close")), nullptr);
        return;
    }
    sendDuelRequest(shown->playerID());
}

void ProfileChallengesViewController::acceptDuel() {
    // The answer needs the duel's ID and player 2's ID, so a history without player 2 sends
    // nothing. Player 2 is the opponent, whose wins the block counts as the user's losses.
    if (player() && player()->duelHistory() && player()->duelHistory()->player2())
        sendDuelAnswer(true, player()->duelHistory()->duelID(),
                       player()->duelHistory()->player2()->playerID());
}

void ProfileChallengesViewController::refuseDuel() {
    if (player() && player()->duelHistory() && player()->duelHistory()->player2())
        sendDuelAnswer(false, player()->duelHistory()->duelID(),
                       player()->duelHistory()->player2()->playerID());
}

void ProfileChallengesViewController::sendDuelRequest(qint64 playerID) {
    // Disabled before the call, not after it: if the callback ran at once, a later disable would
    // undo the enabling done in answered().
    setButtonsEnabled(false);
    // The reply may arrive after the page has closed. The guarded pointer is null by then, and the
    // callback does nothing instead of touching a destroyed block.
    const QPointer<ProfileChallengesViewController> self(this);
    QVCore::sharedCore().summaries().requestDuel(
        playerID, [self](const DuelHistoryPtr& history, const ErrorPtr& error) {
            if (self)
                self->answered(history, error);
        });
}

void ProfileChallengesViewController::sendDuelAnswer(bool accept, const QString& duelID, qint64 playerID) {
    setButtonsEnabled(false);
    const QPointer<ProfileChallengesViewController> self(this);
    QVCore::sharedCore().summaries().answerDuelRequest(
        duelID, playerID, accept, [self](const DuelHistoryPtr& history, const ErrorPtr& error) {
            // A failed answer enables the buttons again, so the player can retry or refuse.
            if (self)
                self->answered(history, error);
        });
}

void ProfileChallengesViewController::answered(const DuelHistoryPtr& history, const ErrorPtr& error) {
    // Done before the outcome is looked at, so success and failure both leave usable buttons;
    // resetButtons() does not restore the enabled state.
    setButtonsEnabled(true);
    // A missing history is what counts as failure; the error is passed on for display and the
    // block keeps its present state.
    if (!history) {
        wc().handleError(error);
        return;
    }
    if (!player())
        return;
    // Written into the record on show, then the block is refilled from that same record. As
    // player() is already set, the first-record set-up is skipped, and the new status brings its
    // own buttons: after a challenge, for example, those for the status the reply carries.
    player()->setDuelHistory(history);
    updateBlock(player());
}

} // namespace qv
