/*
 * Shows one player's line in a ranking: rank, avatar, pseudo above team name, result and points.
 * The constructor lays out the fixed parts once, and setupWithResult() replaces the content for
 * each entry. It also stores the team's ID for the link on the team name, and whether it is the
 * user's own team, which paintEvent() reads to draw the mark.
 */
#include "ui/teams/QVXPlayerRankingCell.h"

#include "model/BridgeHelper.h"
#include "model/NumberFormat.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXClickableTextField.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/teams/TeamLink.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

// The signed IMP form.
constexpr qint64 kImpType = 2;

} // namespace

QVXPlayerRankingCell::QVXPlayerRankingCell(QWidget* parent)
    : QVXTableViewCell(parent)
    , m_rank(new QLabel(this))
    , m_avatar(new QVXAvatarView(this))
    , m_player(new QVXPlayerPseudo(this))
    , m_team(new QVXClickableTextField(this))
    , m_result(new QLabel(this))
    , m_points(new QLabel(this)) {
    setSeparatorLineColor(QVColors::outlineGrey());
    // The casts give the list a single element type, which a braced list in a range-for needs.
    for (QLabel* label :
         {m_rank, static_cast<QLabel*>(m_player), static_cast<QLabel*>(m_team), m_result, m_points}) {
        // Names are shown letter for letter; with automatic detection, a name that looks like HTML
        // would be rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setFont(UIDefs::fontOfSize(16));
        ViewUtils::setPaletteColor(label, QPalette::WindowText, QVColors::textOnBackground());
    }
    // Fixed widths for rank, result and points keep these columns aligned from row to row; the
    // names take what is left.
    m_rank->setFixedWidth(70);
    m_rank->setAlignment(Qt::AlignCenter);
    m_avatar->setFixedSize(44, 44);
    m_result->setFixedWidth(110);
    m_result->setAlignment(Qt::AlignCenter);
    m_points->setFixedWidth(90);
    m_points->setAlignment(Qt::AlignCenter);
    // The ID is read at the click, not when the handler is set, so the link follows the entry
    // shown last.
    m_team->setClickHandler([this](QVXClickableTextField*) { TeamLink::openTeamPage(this, m_teamID); });
    auto* names = new QVBoxLayout;
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(0);
    names->addWidget(m_player, 0, Qt::AlignLeft);
    names->addWidget(m_team, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(10);
    row->addWidget(m_rank);
    row->addWidget(m_avatar);
    row->addLayout(names, 1);
    row->addWidget(m_result);
    row->addWidget(m_points);
}

void QVXPlayerRankingCell::setupWithResult(const TournamentResultForPlayer& entry) {
    // A rank of -1 stands for no rank and shows as a dash; other values are written as grouped
    // numbers.
    m_rank->setText(entry.rank() == -1 ? QStringLiteral("-") : formatGroupedNumber(entry.rank()));
    m_teamID = entry.teamID();
    // An entry without a team name gives an empty label, which also clears the name left by an
    // earlier entry.
    m_team->setText(entry.teamName().value_or(QString()));
    m_team->setUnderline(true);
    m_avatar->setPlayerID(entry.playerID(), entry.playerHasPhoto());
    m_avatar->setConnected(entry.connected());
    m_avatar->setCountryCode(entry.countryCode());
    m_player->setPlayerID(entry.playerID());
    m_player->setText(entry.playerPseudo().value_or(QString()));
    m_player->setCaptain(entry.captain());
    m_result->setText(BridgeHelper::stringForResult(entry.result(), kImpType));
    m_points->setText(QString::number(entry.teamPoints()));
    // Worked out once per entry and stored, so that repainting does not have to look it up.
    m_ownTeam = TeamLink::isOwnTeam(m_teamID);
    // The mark is painted by this cell and not by a label, so a change of it needs a repaint of
    // its own.
    update();
}

void QVXPlayerRankingCell::paintEvent(QPaintEvent* event) {
    // Painted before the base class, so that whatever the base draws lies over the mark.
    TeamLink::paintMark(this, m_ownTeam);
    QVXTableViewCell::paintEvent(event);
}

} // namespace qv
