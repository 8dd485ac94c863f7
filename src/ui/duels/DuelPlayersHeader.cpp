/*
 * Builds a row with one player at each end and a titled score in the middle, then fills it on
 * demand. The constructor creates the child widgets once, and the show methods afterwards only
 * change their text, avatar data or background, so they can be called in any order and repeatedly.
 * Both player methods go through one helper for the avatar, while the score method also recolours
 * the box around the result.
 */
#include "ui/duels/DuelPlayersHeader.h"

#include "duels/DuelHistoryRows.h"
#include "platform/Localization.h"
#include "ui/duels/DuelArt.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXAvatarView.h"
#include "ui/kit/QVXPlayerPseudo.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qv {

namespace {

constexpr int kAvatarSide = 48;
constexpr int kLeastPseudoWidth = 80;

void showAvatar(QVXAvatarView* avatar, const GamePlayerPtr& player, bool withCountry) {
    // Without a player the avatar keeps whatever it showed before; only the pseudo label, set by
    // the caller, changes.
    if (!player)
        return;
    avatar->setPlayerID(player->playerID(), player->avatar());
    avatar->setConnected(player->connected());
    if (withCountry)
        avatar->setCountryCode(player->countryCode());
}

} // namespace

DuelPlayersHeader::DuelPlayersHeader(QWidget* parent)
    : QWidget(parent) {
    DuelArt::paintBackground(this, Qt::white);
    auto* players = new QHBoxLayout(this);
    players->setContentsMargins(12, 8, 12, 8);
    players->setSpacing(10);
    const auto avatar = [this](bool clickable) {
        auto* a = new QVXAvatarView(this);
        a->setFixedSize(kAvatarSide, kAvatarSide);
        a->setDisplayIcons(false);
        a->setClickable(clickable);
        return a;
    };
    m_playerAvatar1 = avatar(false);
    m_playerAvatar2 = avatar(true);
    m_pseudoPlayer1 = DuelArt::plainLabel(this, UIDefs::fontOfSize(16), QVColors::textOnBackground());
    // The opponent's whole pseudo where the row has room, cut with an ellipsis where it has not.
    auto* pseudo2 = new QVXPlayerPseudo(this);
    pseudo2->setFont(UIDefs::fontOfSize(16));
    ViewUtils::setPaletteColor(pseudo2, QPalette::WindowText, QVColors::textOnBackground());
    pseudo2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pseudo2->setMinimumWidth(kLeastPseudoWidth);
    // Kept through the QLabel base, which is enough for showPlayer2() to set the text.
    m_pseudoPlayer2 = pseudo2;
    auto* centre = new QVBoxLayout;
    centre->setSpacing(4);
    m_scoreTitle = DuelArt::plainLabel(this, UIDefs::fontOfSize(18), QVColors::textOnBackground());
    m_scoreTitle->setText(L(QStringLiteral("ScoreIMP")));
    m_duelResultColorView = new QWidget(this);
    auto* inColour = new QHBoxLayout(m_duelResultColorView);
    // These margins let the colour painted by showScore() extend 12 pixels beside the text and 2
    // above and below it.
    inColour->setContentsMargins(12, 2, 12, 2);
    m_duelResult =
        DuelArt::plainLabel(m_duelResultColorView, UIDefs::fontOfSize(18), QVColors::textOnBackground());
    inColour->addWidget(m_duelResult);
    centre->addWidget(m_scoreTitle);
    centre->addWidget(m_duelResultColorView);
    // Both sides take the same width, so that the score stands over the middle of the screen
    // however long the opponent's pseudo is beside "me".
    auto* side1 = new QHBoxLayout;
    side1->setSpacing(10);
    side1->addWidget(m_playerAvatar1);
    side1->addWidget(m_pseudoPlayer1);
    side1->addStretch();
    auto* side2 = new QHBoxLayout;
    side2->setSpacing(10);
    side2->addStretch();
    side2->addWidget(m_pseudoPlayer2);
    side2->addWidget(m_playerAvatar2);
    // Stretch 1 on each side and none on the centre splits the spare width evenly. In a 600 pixel
    // header, margins take 24 and spacing 20; a centre 100 wide then leaves 456, so 228 for each
    // side.
    players->addLayout(side1, 1);
    players->addLayout(centre);
    players->addLayout(side2, 1);
}

void DuelPlayersHeader::showPlayer1(const GamePlayerPtr& player) {
    showAvatar(m_playerAvatar1, player, false);
    m_pseudoPlayer1->setText(L(QStringLiteral("me")));
}

void DuelPlayersHeader::showPlayer2(const GamePlayerPtr& player, bool withCountry) {
    showAvatar(m_playerAvatar2, player, withCountry);
    // Both a missing player and a player without a pseudo give an empty label, so no earlier
    // opponent's name stays on show.
    m_pseudoPlayer2->setText(player ? player->pseudo().value_or(QString()) : QString());
}

void DuelPlayersHeader::showScore(qint64 player1, qint64 player2) {
    m_duelResult->setText(Localization::format(QStringLiteral("%li / %li"), {player1, player2}));
    DuelArt::paintBackground(m_duelResultColorView, DuelArt::tint(DuelHistoryRows::tintOf(player1, player2)));
}

void DuelPlayersHeader::showNoScore() {
    m_duelResult->setText(QStringLiteral("-"));
}

} // namespace qv
