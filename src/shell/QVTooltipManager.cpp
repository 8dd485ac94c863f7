/*
 * Keeps one shown flag per tooltip key and two counters in a UserDefaults store, with no state of
 * its own beyond the reference to that store. Construction first turns older flags into the
 * current ones, so later queries see the migrated values. Callers ask canShowWithTooltip before
 * displaying and record the display with hasShownWithTooltip, and each change is followed by a
 * synchronize.
 */
#include "shell/QVTooltipManager.h"

#include "platform/UserDefaults.h"

namespace qv {

namespace {
const QString kHomeCounter = QStringLiteral("kTooltipHomeDisplayCounter");
const QString kDealCounter = QStringLiteral("kTooltipFinishedDealCounter");
const QString kMenu = QStringLiteral("kTooltipMenu");
const QString kSideBarClaim = QStringLiteral("kTooltipSideBarClaim");
const QString kCheckReglette = QStringLiteral("kTooltipCheckReglette");
} // namespace

// A new tooltip key has to be added here too, because reset clears no flag outside this list.
const QStringList& QVTooltipManager::allTooltipKeys() {
    static const QStringList keys{kTooltip3Buttons,      kTooltipChat,   kTooltipNotif,
                                  kTooltipFriends,       kTooltipLive,   kTooltipTrait,
                                  kTooltipPlayBid,       kTooltipDealer, kTooltipHCP,
                                  kTooltipVulnerability, kTooltipRobots, kTooltipSelectSuit,
                                  kTooltipPlayCard,      kTooltipTricks, kTooltipSideBar,
                                  kTooltipClaim,         kMenu,          kSideBarClaim,
                                  kCheckReglette};
    return keys;
}

QVTooltipManager& QVTooltipManager::sharedInstance() {
    static QVTooltipManager manager(UserDefaults::standard());
    return manager;
}

// The store is held by reference, so it must outlive the manager.
QVTooltipManager::QVTooltipManager(UserDefaults& defaults)
    : m_defaults(defaults) {
    migrate();
}

void QVTooltipManager::migrate() {
    UserDefaults& d = m_defaults;
    // Either old flag marks this whole group of six as shown. The group below has the other
    // thirteen, so the two together cover the nineteen keys of allTooltipKeys without overlap.
    if (d.boolForKey(QStringLiteral("TOOLTIPS_SHOWN")) || d.boolForKey(QStringLiteral("TOOLTIP_QVLIVE"))) {
        for (const QString& key :
             {kTooltip3Buttons, kMenu, kTooltipChat, kTooltipNotif, kTooltipFriends, kTooltipLive})
            d.setBool(key, true);
    }
    if (d.boolForKey(QStringLiteral("kInfoBulleCardsSideBar"))) {
        for (const QString& key :
             {kTooltipTrait, kTooltipPlayBid, kTooltipPlayCard, kTooltipSelectSuit, kTooltipDealer,
              kTooltipTricks, kTooltipHCP, kTooltipSideBar, kSideBarClaim, kTooltipClaim, kCheckReglette,
              kTooltipVulnerability, kTooltipRobots})
            d.setBool(key, true);
    }
    // Removal has to follow the checks above, which read three of these nine keys. If those three
    // stayed, the next construction would set the new flags again and undo a reset. The other six
    // are dropped without being carried over.
    for (const QString& key :
         {QStringLiteral("TOOLTIPS_SHOWN"), QStringLiteral("TOOLTIP_QVLIVE"),
          QStringLiteral("kInfoBulleBidsIntro"), QStringLiteral("kInfoBulleReglette"),
          QStringLiteral("kInfoBulleSelectAnyBidForReglette"), QStringLiteral("kInfoBulleCardsFirstCard"),
          QStringLiteral("kInfoBulleCardsCardPlay"), QStringLiteral("kInfoBulleCardsTricks"),
          QStringLiteral("kInfoBulleCardsSideBar")})
        d.removeObjectForKey(key);
    d.synchronize();
}

bool QVTooltipManager::canShowWithTooltip(const QString& key) const {
    return !m_defaults.boolForKey(key);
}

void QVTooltipManager::hasShownWithTooltip(const QString& key) {
    m_defaults.setBool(key, true);
    m_defaults.synchronize();
}

void QVTooltipManager::forgetShownWithTooltip(const QString& key) {
    m_defaults.removeObjectForKey(key);
    m_defaults.synchronize();
}

// Reads the stored count and writes it back plus one, so 4 becomes 5; no copy is cached in the
// manager.
void QVTooltipManager::incrementHomeDisplay() {
    m_defaults.setInteger(kHomeCounter, m_defaults.integerForKey(kHomeCounter) + 1);
    m_defaults.synchronize();
}

qint64 QVTooltipManager::homeDisplayNumber() const {
    return m_defaults.integerForKey(kHomeCounter);
}

void QVTooltipManager::incrementFinishedDeal() {
    m_defaults.setInteger(kDealCounter, m_defaults.integerForKey(kDealCounter) + 1);
    m_defaults.synchronize();
}

qint64 QVTooltipManager::finishedDealNumber() const {
    return m_defaults.integerForKey(kDealCounter);
}

// Clears both counters and all nineteen flags, then synchronizes once at the end.
void QVTooltipManager::reset() {
    m_defaults.removeObjectForKey(kHomeCounter);
    m_defaults.removeObjectForKey(kDealCounter);
    for (const QString& key : allTooltipKeys())
        m_defaults.removeObjectForKey(key);
    m_defaults.synchronize();
}

} // namespace qv
