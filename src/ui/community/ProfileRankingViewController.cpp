/*
 * Shows three lines about a player: points, average performance and team, the last of which opens
 * the team's page. The lines are built in initView, setupBlock sets their fixed texts, fonts and
 * the click handler, and updateBlock fills in the values through the ProfileBlockTexts helpers.
 * onTeam doesn't rely on what is drawn: it reads the current player and the session's team data at
 * the click. The widgets are used unchecked, so initView has to come first.
 */
#include "ui/community/ProfileRankingViewController.h"

#include "community/ProfileBlockTexts.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/community/ProfileBlockArt.h"
#include "ui/community/ProfileBlockParts.h"
#include "ui/community/QVXPlayerProfileViewController.h"
#include "ui/kit/DivisionViewX.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXRoundedButton.h"
#include "ui/kit/UIDefs.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXClickView.h"
#include "ui/shell/QVXMainWindowController.h"
#include "ui/shell/ScreenFactory.h"
#include "ui/shell/TeamPageSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace qv {

namespace {

// Passed to all three text helpers in updateBlock, so that ranks are worded by the same function
// as on the page itself.
const ProfileBlockTexts::RankText kRankText = &QVXPlayerProfileViewController::rankText;

} // namespace

ProfileRankingViewController::ProfileRankingViewController(QWidget* parent)
    : ProfileBlockViewController(parent) {}

void ProfileRankingViewController::initView() {
    QVBoxLayout* column = ProfileBlockParts::frame(this);

    auto* pqView = new QVXClickView(this);
    // The helper builds the icon and the two labels inside the click view and hands back the
    // labels and the row; the row is needed where something is added to the line, as with the help
    // button below.
    const ProfileBlockParts::Line pq = ProfileBlockParts::line(pqView, QStringLiteral("pq-points"));
    m_pqLabel1 = pq.label1;
    m_pqLabel2 = pq.label2;
    column->addWidget(pqView);
    m_separator1 = ProfileBlockParts::separator(this);
    column->addWidget(m_separator1);

    auto* perfView = new QVXClickView(this);
    const ProfileBlockParts::Line perf = ProfileBlockParts::line(perfView, QStringLiteral("perf"));
    m_perfLabel1 = perf.label1;
    m_perfLabel2 = perf.label2;
    m_avgPerfHelpButton = new QVXRoundedButton(perfView);
    m_avgPerfHelpButton->setFixedSize(22, 22);
    m_avgPerfHelpButton->setClickHandler([](QVXRoundedButton*) {
        QVXMainWindowController::wController().openHelp(QStringLiteral("&q=avgperf"));
    });
    perf.row->addWidget(m_avgPerfHelpButton, 0, Qt::AlignVCenter);
    column->addWidget(perfView);
    m_separator2 = ProfileBlockParts::separator(this);
    column->addWidget(m_separator2);

    m_teamView = new QVXClickView(this);
    m_teamView->setCursor(Qt::PointingHandCursor);
    // No icon name is given here, because the badge built below is put at the front of the row in
    // its place.
    const ProfileBlockParts::Line team = ProfileBlockParts::line(m_teamView, QString());
    // The badge and the picture that stands in for it share one place.
    auto* badge = new QWidget(m_teamView);
    badge->setFixedSize(ProfileBlockParts::kIconSide, ProfileBlockParts::kIconSide);
    auto* stack = new QStackedLayout(badge);
    // StackAll keeps both children visible at once, where the default mode would show just the
    // current one. Nothing here switches between them, so updateBlock has to empty the one not in
    // use.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_divisionView = new DivisionViewX(badge);
    m_divisionPicture = new QLabel(badge);
    stack->addWidget(m_divisionView);
    stack->addWidget(m_divisionPicture);
    team.row->insertWidget(0, badge, 0, Qt::AlignVCenter);
    m_teamLabel1 = team.label1;
    m_teamLabel2 = team.label2;
    m_teamArrow = new QLabel(m_teamView);
    m_teamArrow->setFixedSize(20, 20);
    m_teamArrow->setPixmap(ProfileBlockArt::named(QStringLiteral("team-arrow"), 20));
    team.row->addWidget(m_teamArrow, 0, Qt::AlignVCenter);
    column->addWidget(m_teamView);
    // The stretch takes up spare height at the bottom, so the three lines stay together at the
    // top.
    column->addStretch(1);
}

void ProfileRankingViewController::setupBlock(QVXPlayerProfileViewController* page) {
    ProfileBlockViewController::setupBlock(page);
    ProfileBlockParts::paint(this, {m_separator1, m_separator2});
    if (titleLabel())
        titleLabel()->setText(L(QStringLiteral("Rankings")));
    m_avgPerfHelpButton->setColor(QVColors::helpColor());
    m_avgPerfHelpButton->setTitleColor(Qt::white);
    m_avgPerfHelpButton->setTitle(QStringLiteral("?"));
    m_avgPerfHelpButton->setFont(UIDefs::boldFontOfSize(14));
    m_avgPerfHelpButton->setCommon(true);
    m_avgPerfHelpButton->setOffsetSelection(0);
    m_avgPerfHelpButton->setIgnoreRadiusForText(true);
    for (QLabel* l : {m_pqLabel1, m_perfLabel1, m_teamLabel1})
        ProfileBlockParts::style(l, blockLineTitleFont());
    for (QLabel* l : {m_pqLabel2, m_perfLabel2, m_teamLabel2})
        ProfileBlockParts::style(l, blockLineFont());
    m_pqLabel1->setText(L(QStringLiteral("QuavindelPoints")));
    m_perfLabel1->setText(L(QStringLiteral("averagePerformance")));
    // The team title is emptied along with the values because it depends on the player and comes
    // from updateBlock, whereas the other two titles are fixed.
    for (QLabel* l : {m_teamLabel1, m_pqLabel2, m_perfLabel2, m_teamLabel2})
        l->clear();
    m_divisionView->setWhite(false);
    // The handler stays in place whether or not the player has a team; onTeam itself decides if a
    // click leads anywhere.
    m_teamView->setHandler([this] { onTeam(); });
}

// A null player leaves the lines unchanged. Otherwise all three are rewritten, so nothing of a
// previous player remains.
void ProfileRankingViewController::updateBlock(const QVQuaPlayerPtr& player) {
    ProfileBlockViewController::updateBlock(player);
    if (!player)
        return;
    m_pqLabel2->setText(ProfileBlockTexts::pointsText(player->quavindelPoints(),
                                                      player->quavindelPointsRank(),
                                                      player->quavindelPointsNbPlayers(), kRankText));
    m_perfLabel2->setText(ProfileBlockTexts::performanceText(
        player->averagePerformanceMP(), player->averagePerformanceIMP(), player->averagePerformanceRank(),
        player->averagePerformanceNbPlayers(), kRankText));
    const ProfileBlockTexts::TeamLine team = ProfileBlockTexts::teamLine(*player, kRankText);
    m_teamLabel1->setText(team.title);
    m_teamLabel2->setText(team.value);
    m_divisionImage = team.image;
    // With a division the drawn badge is set and the picture emptied; without one it is the other
    // way round. Both lie in the same spot and are visible, so skipping either clear would leave
    // an earlier player's badge showing together with the new one.
    if (team.division) {
        m_divisionView->setDivision(*team.division);
        m_divisionPicture->clear();
    } else {
        m_divisionView->clear();
        ProfileBlockParts::setIcon(m_divisionPicture, team.image);
    }
    // The arrow marks the line as leading somewhere, so it is hidden for a player without a team.
    m_teamArrow->setVisible(team.hasTeam);
}

// Opening the page takes a shown player, loaded team data and a team; if one is missing, the click
// does nothing. The setup carries the team's ID and the session's team data to the new screen.
void ProfileRankingViewController::onTeam() {
    const QVQuaPlayerPtr& shown = player();
    const TeamChampionshipDataPtr teamData = QVCore::sharedCore().teamData();
    if (!shown || !teamData || !shown->hasATeam())
        return;
    TeamPageSetup setup;
    setup.teamID = shown->teamID().value_or(QString());
    setup.teamData = teamData;
    QVXViewController* screen = ScreenFactory::create(QStringLiteral("QVXTeamViewController"), setup);
    // The factory may return no screen, and the title below is set through this pointer.
    if (!screen)
        return;
    screen->setTitleString(shown->teamName().value_or(QString()));
    // Inside a main screen the page opens there; otherwise the window controller shows it, so the
    // screen is handed on in both cases.
    if (MainScreen* main = mainScreen())
        main->showViewController(screen);
    else
        QVXMainWindowController::wController().showViewController(screen, true);
}

} // namespace qv
