#pragma once

#include <QString>
#include <QStringList>

namespace qv {

class UserDefaults;

// Bookkeeping of the first-use tooltips: which were shown, and the two visit counters. Everything
// lives in the user defaults and is written at once.
class QVTooltipManager {
public:
    static inline const QString kTooltip3Buttons = QStringLiteral("kTooltip3Buttons");
    static inline const QString kTooltipChat = QStringLiteral("kTooltipChat");
    static inline const QString kTooltipNotif = QStringLiteral("kTooltipNotif");
    static inline const QString kTooltipFriends = QStringLiteral("kTooltipFriends");
    static inline const QString kTooltipLive = QStringLiteral("kTooltipLive");
    static inline const QString kTooltipTrait = QStringLiteral("kTooltipTrait");
    static inline const QString kTooltipPlayBid = QStringLiteral("kTooltipPlayBid");
    static inline const QString kTooltipDealer = QStringLiteral("kTooltipDealer");
    static inline const QString kTooltipHCP = QStringLiteral("kTooltipHCP");
    static inline const QString kTooltipVulnerability = QStringLiteral("kTooltipVulnerability");
    static inline const QString kTooltipRobots = QStringLiteral("kTooltipRobots");
    static inline const QString kTooltipSelectSuit = QStringLiteral("kTooltipSelectSuit");
    static inline const QString kTooltipPlayCard = QStringLiteral("kTooltipPlayCard");
    static inline const QString kTooltipTricks = QStringLiteral("kTooltipTricks");
    static inline const QString kTooltipSideBar = QStringLiteral("kTooltipSideBar");
    static inline const QString kTooltipClaim = QStringLiteral("kTooltipClaim");

    // Every flag `reset` clears: the sixteen above and three set only by the migration.
    static const QStringList& allTooltipKeys();

    static QVTooltipManager& sharedInstance();
    // Tests: a manager over another store; migrates at once, as the shared one does on first use.
    explicit QVTooltipManager(UserDefaults& defaults);

    bool canShowWithTooltip(const QString& key) const;
    void hasShownWithTooltip(const QString& key);
    // A tooltip taken off screen before the user could read it is due again.
    void forgetShownWithTooltip(const QString& key);
    void incrementHomeDisplay();
    qint64 homeDisplayNumber() const;
    void incrementFinishedDeal();
    qint64 finishedDealNumber() const;
    void reset();

private:
    void migrate();
    UserDefaults& m_defaults;
};

} // namespace qv
