/*
 * Picks at most one help bubble for each auction and each play, and hands it to the table through
 * hooks. Each moment of the game builds candidate bubbles, and show() tests them against viewer
 * mode, the number of finished deals and the record of keys already shown. Two flags, one for the
 * auction and one for the play, close the rest of the deal until setFinishedDealNumber clears
 * them.
 */
#include "game/TableTooltips.h"

#include "shell/QVTooltipManager.h"

namespace qv {

// Starts from the bottom label, which stays for any letter other than N, E or W.
TableTooltips::Bubble TableTooltips::dealerBubble(const QString& dealer) {
    Bubble b{QVTooltipManager::kTooltipDealer, QStringLiteral("tooltipDealer"), Anchor::BottomLabel, 1, 0, 1};
    if (dealer == u"N") {
        b.anchor = Anchor::TopLabel;
    } else if (dealer == u"E") {
        b.anchor = Anchor::RightLabel;
        b.edge = 0;
        b.playerPos = 1;
    } else if (dealer == u"W") {
        b.anchor = Anchor::LeftLabel;
        b.edge = 2;
        b.playerPos = 3;
    }
    return b;
}

bool TableTooltips::show(const Bubble& bubble, std::function<void()> closed) {
    // Without a canShow hook no bubble shows. On a false return neither callback has run, so
    // whoever waits for closed must go on by itself.
    if (m_viewer || m_finishedDeals < bubble.minimum || !m_hooks.canShow || !m_hooks.canShow(bubble.key))
        return false;
    // Marked once it has been seen: a bubble that cannot show comes again another time.
    auto shown = [hasShown = m_hooks.hasShown, key = bubble.key] {
        if (hasShown)
            hasShown(key);
    };
    if (m_hooks.addBubble)
        m_hooks.addBubble(bubble, std::move(shown), std::move(closed));
    if (m_hooks.startBubbles)
        m_hooks.startBubbles();
    return true;
}

QStringList TableTooltips::auctionTurn(const QString& dealer) {
    if (m_auctionShown)
        return {};
    const QList<Bubble> table{
        {QVTooltipManager::kTooltipPlayBid, QStringLiteral("tooltipPlayBidOSX"), Anchor::TableCenter, 1, -1,
         0},
        {QVTooltipManager::kTooltipTrait, QStringLiteral("tooltipTrait"), Anchor::FocusView, 1, -1, 0},
        dealerBubble(dealer),
        {QVTooltipManager::kTooltipHCP, QStringLiteral("tooltipHCP"), Anchor::BottomLabel, 1, -1, 2},
        {QVTooltipManager::kTooltipVulnerability, QStringLiteral("tooltipVulnerability"), Anchor::TopLabel, 1,
         -1, 3},
        {QVTooltipManager::kTooltipRobots, QStringLiteral("tooltipRobots"), Anchor::TopLabel, 1, -1, 4},
    };
    // Order is priority, and only the first that passes is shown. After one finished deal the
    // entries with a minimum of 2 or more are passed over.
    for (const Bubble& b : table)
        if (show(b)) {
            m_auctionShown = true;
            return {b.key};
        }
    return {};
}

bool TableTooltips::showInPlay(const Bubble& bubble, std::function<void()> closed) {
    // The flag is tested first, so a second bubble is not even queued. A refused bubble leaves it
    // clear, and a later moment of the same deal can still show one.
    if (m_playShown || !show(bubble, std::move(closed)))
        return false;
    m_playShown = true;
    return true;
}

bool TableTooltips::selectSuit() {
    return showInPlay({QVTooltipManager::kTooltipSelectSuit, QStringLiteral("tooltipSelectSuit"),
                       Anchor::HandFocus, 1, -1, 0});
}

bool TableTooltips::playCard() {
    return showInPlay(
        {QVTooltipManager::kTooltipPlayCard, QStringLiteral("tooltipPlayCard"), Anchor::HandFocus, 1, -1, 0});
}

bool TableTooltips::trickCollected(qint64 tricks, std::function<void()> resume) {
    // The counts are matched exactly: a bubble refused at the third trick is not tried again at
    // the fifth.
    if (tricks == 3)
        return showInPlay({QVTooltipManager::kTooltipTricks, QStringLiteral("tooltipTricks"),
                           Anchor::TrickCounters, 1, -1, 1},
                          std::move(resume));
    if (tricks == 4)
        return showInPlay({QVTooltipManager::kTooltipSideBar, QStringLiteral("tooltipSideBarOSX"),
                           Anchor::SideBar, 0, -1, 2},
                          std::move(resume));
    return false;
}

} // namespace qv
