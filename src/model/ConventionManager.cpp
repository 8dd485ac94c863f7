/*
 * Loads the bidding and card-play catalogues, groups their profiles for display and keeps the
 * current choice for each. A choice is a profile number plus a digit string, which is filled even
 * when a ready-made profile is selected. Loading leaves the choice unset, so initializeDefaults,
 * initializeWithBidsProfile or the setters must run before digits can be read or changed. Digit
 * access goes from convention ID to catalogue position to character, and that position is shared
 * by reading, writing and repair. The lock around the shared instance covers only its creation and
 * replacement, not later calls on it.
 */
#include "model/ConventionManager.h"

#include "model/EnvInfo.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QMutex>

namespace qv {

namespace {

const QString kBidsResource = QStringLiteral(":/conventions/conventions_bids.json");
const QString kCardsResource = QStringLiteral(":/conventions/conventions_cards.json");
const QString kNameSeparator = QStringLiteral(" - ");

// Bounds for a stored profile number; initializeWithBidsProfile replaces anything outside them
// with a default.
constexpr qint64 kLowestBidsProfile = 1;
constexpr qint64 kHighestBidsProfile = 28;
constexpr qint64 kLowestCardsProfile = 1;
constexpr qint64 kHighestCardsProfile = 5;
// Supplies the digits when the requested bidding profile is unknown or has none. The seeds below
// serve another case: selectProfileWithProfile uses them when the current string is absent or
// empty.
constexpr qint64 kBidsFallbackProfile = 5;
constexpr qint64 kBidsSeedProfile = 4;
constexpr qint64 kCardsSeedProfile = 1;
// Hidden from the grouped card-play list, yet still found by catalogue lookups.
constexpr qint64 kObsoleteCardsProfile = 4;
// A stored 47-digit string predates the last three conventions; these are their usual values.
constexpr qsizetype kPreviousBidsConventionSize = 47;
// Must bring a string of the previous size to the required one: 47 + 3 = 50.
const QString kMissingBidsDigits = QStringLiteral("011");

// Function-local static, so it is built on first use and its initialisation is thread-safe.
QMutex& sharedMutex() {
    static QMutex m;
    return m;
}

std::unique_ptr<ConventionManager>& sharedSlot() {
    static std::unique_ptr<ConventionManager> s;
    return s;
}

// The optional must hold a string on entry. Strings already at or beyond the size are untouched; a
// string of 4 padded to 6 gains two zeros at the end, so existing positions keep their meaning.
void padWithZeros(std::optional<QString>& s, qsizetype size) {
    while (s->size() < size)
        s->append(QLatin1Char('0'));
}

} // namespace

std::optional<ConventionManager::UlvaneBidsConventionsProfile>
ConventionManager::bidsProfileFromRawValue(qint64 raw) {
    // The check must come before the cast, since a cast would accept numbers that have no
    // enumerator.
    if (raw < 1 || raw > 29)
        return std::nullopt;
    return UlvaneBidsConventionsProfile(raw);
}

std::optional<ConventionManager::UlvaneCardsConventionsProfile>
ConventionManager::cardsProfileFromRawValue(qint64 raw) {
    if (raw < 1 || raw > 6)
        return std::nullopt;
    return UlvaneCardsConventionsProfile(raw);
}

ConventionManager::ConventionManager(QObject* parent)
    : QObject(parent) {
    load(kBidsResource, kCardsResource);
}

ConventionManager::ConventionManager(const QString& bidsPath, const QString& cardsPath, QObject* parent)
    : QObject(parent) {
    load(bidsPath, cardsPath);
}

// Grouping reads the catalogue loaded just before it, so each pair must stay in this order. An
// absent catalogue gives an empty group list. Group titles are fixed here, including the localised
// card-play one.
void ConventionManager::load(const QString& bidsPath, const QString& cardsPath) {
    m_bidsConvention = Conventions::fromFile(bidsPath, false);
    m_groupedBidsProfiles = groupProfiles(m_bidsConvention, false);
    m_cardsConvention = Conventions::fromFile(cardsPath, true);
    m_groupedCardsProfiles = groupProfiles(m_cardsConvention, true);
}

// Creation happens under the lock, so two threads asking at once get the same instance. The
// reference stays valid only until setShared replaces the manager.
ConventionManager& ConventionManager::shared() {
    QMutexLocker lock(&sharedMutex());
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<ConventionManager>();
    return *slot;
}

// Takes ownership and destroys the previous manager, so references obtained from shared() earlier
// must no longer be used. Passing null empties the slot, and the next shared() call loads the
// shipped catalogues afresh.
void ConventionManager::setShared(std::unique_ptr<ConventionManager> manager) {
    QMutexLocker lock(&sharedMutex());
    sharedSlot() = std::move(manager);
}

bool ConventionManager::isFreeProfileWithProfile(qint64 profile, bool cardsMode) {
    return cardsMode ? isCardsFreeProfileWithProfile(profile) : isBidsFreeProfileWithProfile(profile);
}

// Each number returned here is one that isObsoleteProfile rejects as obsolete, so a default never
// needs a further replacement. Countries not listed get 4.
qint64 ConventionManager::getDefaultBidsProfile(const QString& countryCode) {
    if (countryCode == u"US")
        return 2;
    if (countryCode == u"PL")
        return 11;
    if (countryCode == u"GB" || countryCode == u"UK")
        return 8;
    if (countryCode == u"NL")
        return 20;
    if (countryCode == u"DE")
        return 26;
    if (countryCode == u"SE" || countryCode == u"DK" || countryCode == u"FI")
        return 17;
    return 4;
}

// Maps a profile to the surviving member of its family, for example 7, 8 and 9 all to 8. Survivors
// map to themselves, so applying it twice changes nothing. Unknown numbers give 2, unlike the
// country default of 4.
qint64 ConventionManager::getReplacementBidsProfile(qint64 profile) {
    switch (profile) {
    case 1:
    case 2:
    case 3:
        return 2;
    case 4:
    case 5:
        return 4;
    case 6:
        return 6;
    case 7:
    case 8:
    case 9:
        return 8;
    case 10:
    case 11:
    case 12:
        return 11;
    case 13:
        return 13;
    case 14:
        return 14;
    case 15:
        return 15;
    case 16:
    case 17:
    case 18:
        return 17;
    case 19:
    case 20:
    case 21:
        return 20;
    case 22:
    case 23:
    case 24:
        return 23;
    case 25:
    case 26:
    case 27:
        return 26;
    case 28:
        return 28;
    default:
        return 2;
    }
}

// The bidding list has to match getReplacementBidsProfile: it names exactly the numbers which that
// method maps to a different one. Adding a number to only one of them would leave an obsolete
// profile selected or a replacement unused.
bool ConventionManager::isObsoleteProfile(qint64 profile, bool cardsMode) {
    if (cardsMode)
        return profile == kObsoleteCardsProfile;
    switch (profile) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 9:
    case 10:
    case 12:
    case 16:
    case 18:
    case 19:
    case 21:
    case 22:
    case 24:
    case 25:
    case 27:
        return true;
    default:
        return false;
    }
}

void ConventionManager::setCountryCodeProvider(CountryCodeProvider provider) {
    m_countryCode = std::move(provider);
}

// An empty std::function tests false, so clearing the provider restores the environment's country
// code.
QString ConventionManager::countryCode() const {
    return m_countryCode ? m_countryCode() : EnvInfo::getCountryCode();
}

// Builds the headed lists once per load. Card play puts everything under one localised heading;
// bidding groups by the first part of the name. Groups appear in the order their heading is first
// met, and profiles keep catalogue order inside them.
QList<ProfileGroupPtr> ConventionManager::groupProfiles(const ConventionsPtr& catalogue, bool cardsMode) {
    QList<ProfileGroupPtr> groups;
    if (!catalogue)
        return groups;
    if (cardsMode) {
        auto group = std::make_shared<ProfileGroup>();
        group->setTitle(L(QStringLiteral("cardsConventions")));
        for (const ConventionProfilePtr& p : catalogue->profiles())
            if (p->ID() != kObsoleteCardsProfile)
                group->appendProfile(p);
        groups.append(group);
        return groups;
    }
    for (const ConventionProfilePtr& p : catalogue->profiles()) {
        if (isObsoleteProfile(p->ID(), false))
            continue;
        const QStringList pieces = p->name().split(kNameSeparator);
        // Only a name with exactly two pieces is split: "A - B" goes under "A", while "A" or "A -
        // B - C" is its own heading.
        const QString heading = pieces.size() == 2 ? pieces.first() : p->name();
        ProfileGroupPtr target;
        // Searches all groups made so far, so profiles sharing a heading end up together even when
        // they are not adjacent in the catalogue.
        for (const ProfileGroupPtr& g : groups)
            if (g->title() == heading) {
                target = g;
                break;
            }
        if (!target) {
            target = std::make_shared<ProfileGroup>();
            target->setTitle(heading);
            groups.append(target);
        }
        target->appendProfile(p);
    }
    return groups;
}

// The profile numbers are set first because the digit strings are looked up from them. The strings
// come straight from the catalogue, without the length and digit repair of
// initializeWithBidsProfile, and the review flag is left alone.
void ConventionManager::initializeDefaults() {
    m_bidsProfile = getDefaultBidsProfile(countryCode());
    m_bidsFreeProfile = getValueForBidsConventionProfileWithId(m_bidsProfile);
    m_cardsProfile = getDefaultCardsProfile();
    m_cardsFreeProfile = getValueForCardsConventionProfileWithId(m_cardsProfile);
}

// Replaces each character that does not read as a digit with 0, so "1x2" becomes "102". It only
// ever sets the two flags to true, which lets both calls add to what the earlier steps found.
void ConventionManager::repairDigits(ConventionManager& m, bool cards, bool& review, bool& changed) {
    const std::optional<QString> s = m.freeString(cards);
    if (!s)
        return;
    // Positions double as convention IDs: the shipped catalogues number conventions by position.
    for (qsizetype p = 0; p < s->size(); ++p) {
        if (m.selectedIntValueForConventionWithID(p, cards) == -1) {
            m.selectValueForConventionWithID(p, 0, cards);
            review = true;
            changed = true;
        }
    }
}

// Works in a fixed order: settle the profile number, take the digits from the catalogue unless the
// profile is free, settle the length, then repair single digits. "changed" records that the result
// differs from the stored choice, while "review" is kept for repairs the player should look at.
bool ConventionManager::initializeWithBidsProfile(qint64 bidsProfile,
                                                  const std::optional<QString>& bidsValues,
                                                  qint64 cardsProfile,
                                                  const std::optional<QString>& cardsValues) {
    bool changed = false;
    bool review = false;
    const QString country = countryCode();

    m_bidsProfile = bidsProfile;
    if (bidsProfile < kLowestBidsProfile || bidsProfile > kHighestBidsProfile) {
        m_bidsProfile = getDefaultBidsProfile(country);
        review = true;
        changed = true;
    }
    // Deliberately the stored number: an out-of-range number was already replaced above.
    if (isObsoleteProfile(bidsProfile, false)) {
        // A stored 10 becomes 11, for instance. This counts as a change but asks for no review.
        m_bidsProfile = getReplacementBidsProfile(m_bidsProfile);
        changed = true;
    }
    m_bidsFreeProfile = bidsValues;
    // For a ready-made profile the catalogue's digits win over the stored ones. The free profile,
    // 14, keeps what was stored.
    if (!isBidsFreeProfileWithProfile(m_bidsProfile) && m_bidsConvention) {
        if (const ConventionProfilePtr profile = m_bidsConvention->getProfileWithID(m_bidsProfile)) {
            m_bidsFreeProfile = profile->value();
            // Compares the optionals themselves, so an absent stored string also differs from a
            // present catalogue value.
            if (m_bidsFreeProfile != bidsValues)
                changed = true;
        }
    }
    // Reached with the free profile when nothing was stored, or when the ready-made profile has no
    // digits. The country default lends its digits, but the selected profile number stays as it
    // is.
    if (!m_bidsFreeProfile) {
        if (m_bidsConvention) {
            if (const ConventionProfilePtr profile =
                    m_bidsConvention->getProfileWithID(getDefaultBidsProfile(country))) {
                m_bidsFreeProfile = profile->value();
                review = true;
                changed = true;
            }
        }
    } else if (m_bidsFreeProfile->size() >= requiredBidsConventionSize()) {
        // Longer strings are kept whole.
    } else if (m_bidsFreeProfile->size() == kPreviousBidsConventionSize) {
        // An upgrade from the previous size is filled with known values, so unlike the zero
        // padding below it needs no review.
        m_bidsFreeProfile->append(kMissingBidsDigits);
        changed = true;
    } else {
        // Here the missing values are guesses: a string of 45 gets five zeros, hence the review.
        padWithZeros(m_bidsFreeProfile, requiredBidsConventionSize());
        review = true;
        changed = true;
    }

    // An absent card-play string is treated as an empty one. With the free profile, 3, it
    // therefore ends as six zeros from the padding below and does not borrow the default profile's
    // digits as bidding does.
    const QString cv = cardsValues.value_or(QString());
    m_cardsProfile = cardsProfile;
    if (cardsProfile < kLowestCardsProfile || cardsProfile > kHighestCardsProfile) {
        m_cardsProfile = getDefaultCardsProfile();
        review = true;
        changed = true;
    }
    m_cardsFreeProfile = cv;
    if (!isCardsFreeProfileWithProfile(m_cardsProfile) && m_cardsConvention) {
        if (const ConventionProfilePtr profile = m_cardsConvention->getProfileWithID(m_cardsProfile)) {
            m_cardsFreeProfile = profile->value();
            // Compared with the substituted text, so a present catalogue value equal to it leaves
            // "changed" alone.
            if (!(m_cardsFreeProfile && *m_cardsFreeProfile == cv))
                changed = true;
        }
    }
    // The string was given a value above, so this is reached only when the chosen catalogue
    // profile carries no digits.
    if (!m_cardsFreeProfile) {
        if (m_cardsConvention) {
            if (const ConventionProfilePtr profile =
                    m_cardsConvention->getProfileWithID(getDefaultCardsProfile())) {
                m_cardsFreeProfile = profile->value();
                review = true;
                changed = true;
            }
        }
    } else if (m_cardsFreeProfile->size() < requiredCardsConventionSize()) {
        padWithZeros(m_cardsFreeProfile, requiredCardsConventionSize());
        review = true;
        changed = true;
    }

    // Must follow the length steps, because the repair walks the string at its final size.
    repairDigits(*this, false, review, changed);
    repairDigits(*this, true, review, changed);

    // Review is only ever raised here; the player clears it by looking at the settings.
    if (review)
        m_conventionNeedsReview = true;
    return changed;
}

// Switching to a ready-made profile copies its digits over the current ones. Switching to the free
// profile keeps the current digits, so the player starts editing from the profile selected before.
void ConventionManager::selectProfileWithProfile(qint64 profile, bool cards) {
    const ConventionsPtr catalogue = getConventionsWithCards(cards);
    std::optional<QString>& s = freeString(cards);
    (cards ? m_cardsProfile : m_bidsProfile) = profile;
    if (!isFreeProfileWithProfile(profile, cards) && catalogue)
        if (const ConventionProfilePtr p = catalogue->getProfileWithID(profile))
            s = p->value();
    // Covers a free profile chosen before any digits exist, and a ready-made profile without a
    // value: the seed profile then provides a starting string.
    if ((!s || s->isEmpty()) && catalogue)
        if (const ConventionProfilePtr seed =
                catalogue->getProfileWithID(cards ? kCardsSeedProfile : kBidsSeedProfile))
            s = seed->value();
}

// An empty result has two causes: the filter is on and a ready-made profile is selected, or no
// digits are held.
QString ConventionManager::getBidsValuesForEngine(bool onlyForFreeProfile) const {
    if (onlyForFreeProfile && !isBidsFreeProfileWithProfile(m_bidsProfile))
        return QString();
    return m_bidsFreeProfile.value_or(QString());
}

QString ConventionManager::getCardsValuesForEngine(bool onlyForFreeProfile) const {
    if (onlyForFreeProfile && !isCardsFreeProfileWithProfile(m_cardsProfile))
        return QString();
    return m_cardsFreeProfile.value_or(QString());
}

ConventionsPtr ConventionManager::getConventionsWithCards(bool cards) const {
    return cards ? m_cardsConvention : m_bidsConvention;
}

// Searches the whole catalogue, obsolete profiles included, and returns the first whose digits
// match exactly. Null means no match, no digits or no catalogue. The selected profile number plays
// no part.
ConventionProfilePtr ConventionManager::getProfileMatchingValuesWithCards(bool cards) const {
    const ConventionsPtr catalogue = getConventionsWithCards(cards);
    const std::optional<QString>& s = freeString(cards);
    if (!catalogue || !s)
        return nullptr;
    for (const ConventionProfilePtr& p : catalogue->profiles())
        if (p->value() == s)
            return p;
    return nullptr;
}

ConventionProfilePtr ConventionManager::getBidsProfileWithId(qint64 id) const {
    return m_bidsConvention ? m_bidsConvention->getProfileWithID(id) : nullptr;
}

ConventionProfilePtr ConventionManager::getCardsProfileWithId(qint64 id) const {
    return m_cardsConvention ? m_cardsConvention->getProfileWithID(id) : nullptr;
}

// Uses the short primary name when the profile stands alone in its group, since the second part
// then distinguishes nothing. With two or more in the group the full name is needed.
QString ConventionManager::profileName(const ConventionsPtr& catalogue, const QList<ProfileGroupPtr>& groups,
                                       qint64 id) const {
    const ConventionProfilePtr profile = catalogue ? catalogue->getProfileWithID(id) : nullptr;
    if (!profile)
        return L(QStringLiteral("unsupportedConventionProfile"));
    const qint64 number = profile->ID();
    for (const ProfileGroupPtr& g : groups) {
        for (const ConventionProfilePtr& p : g->profiles()) {
            if (p->ID() == number)
                return g->profiles().size() < 2 ? profile->primaryName() : profile->name();
        }
    }
    // Reached by profiles that groupProfiles left out, such as obsolete ones; they keep their full
    // name.
    return profile->name();
}

QString ConventionManager::getBidsConventionProfileNameWithId(qint64 id) const {
    return profileName(m_bidsConvention, m_groupedBidsProfiles, id);
}

QString ConventionManager::getCardsConventionProfileNameWithId(qint64 id) const {
    return profileName(m_cardsConvention, m_groupedCardsProfiles, id);
}

std::optional<QString> ConventionManager::profileValue(const ConventionsPtr& catalogue, qint64 id,
                                                       qint64 fallback) {
    if (!catalogue)
        return std::nullopt;
    // A profile that exists but has no digits also falls through to the fallback, whose own value
    // may in turn be absent.
    if (const ConventionProfilePtr p = catalogue->getProfileWithID(id); p && p->value())
        return p->value();
    if (const ConventionProfilePtr p = catalogue->getProfileWithID(fallback))
        return p->value();
    return std::nullopt;
}

std::optional<QString> ConventionManager::getValueForBidsConventionProfileWithId(qint64 id) const {
    return profileValue(m_bidsConvention, id, kBidsFallbackProfile);
}

std::optional<QString> ConventionManager::getValueForCardsConventionProfileWithId(qint64 id) const {
    return profileValue(m_cardsConvention, id, getDefaultCardsProfile());
}

// An unknown profile yields a localised message, whereas a known profile without a description
// yields none; callers can tell the two apart.
std::optional<QString> ConventionManager::profileDescription(const ConventionsPtr& catalogue, qint64 id) {
    const ConventionProfilePtr profile = catalogue ? catalogue->getProfileWithID(id) : nullptr;
    if (!profile)
        return L(QStringLiteral("unsupportedConventionProfileMessage"));
    return profile->desc();
}

std::optional<QString> ConventionManager::getDescriptionForBidsConventionProfileWithId(qint64 id) const {
    return profileDescription(m_bidsConvention, id);
}

std::optional<QString> ConventionManager::getDescriptionForCardsConventionProfileWithId(qint64 id) const {
    return profileDescription(m_cardsConvention, id);
}

const QList<ProfileGroupPtr>& ConventionManager::getGroupedProfilesWithCardsMode(bool cardsMode) const {
    return cardsMode ? m_groupedCardsProfiles : m_groupedBidsProfiles;
}

// Flattens the groups for a list view: each heading is followed directly by its profiles, so
// groups of two and one profiles give five entries. The entries share the group and profile
// objects.
QList<ConventionManager::ProfileListEntry>
ConventionManager::getFlatConventionsProfilesWithCardsMode(bool cardsMode) const {
    QList<ProfileListEntry> entries;
    for (const ProfileGroupPtr& g : getGroupedProfilesWithCardsMode(cardsMode)) {
        entries.append(g);
        for (const ConventionProfilePtr& p : g->profiles())
            entries.append(p);
    }
    return entries;
}

// Returns 0 to 9, or -1 when there is no string, no catalogue, no such convention, a string too
// short for its position, or a character that is not a digit. repairDigits relies on that last
// case.
qint64 ConventionManager::selectedIntValueForConventionWithID(qint64 conventionId, bool cards) const {
    const std::optional<QString>& s = freeString(cards);
    const ConventionsPtr catalogue = getConventionsWithCards(cards);
    if (!s || !catalogue)
        return -1;
    // The ID is translated to a position first; the two are separate numbers, and only the
    // position may index the string.
    const std::optional<qint64> position = catalogue->getPositionOfConventionWithID(conventionId);
    if (!position || *position >= s->size())
        return -1;
    const QChar c = s->at(*position);
    // Compares with the ASCII range on purpose: other Unicode digits would give a wrong number in
    // the subtraction below.
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return -1;
    return c.unicode() - u'0';
}

std::optional<ConventionValue> ConventionManager::selectedValueForConventionWithID(qint64 conventionId,
                                                                                   bool cards) const {
    const qint64 digit = selectedIntValueForConventionWithID(conventionId, cards);
    if (digit < 0)
        return std::nullopt;
    // A digit of 0 or more proves the catalogue exists, so the pointer needs no check of its own
    // here.
    const ConventionPtr convention = getConventionsWithCards(cards)->getConventionWithID(conventionId);
    if (!convention)
        return std::nullopt;
    return convention->getValueWithIndex(digit);
}

// Overwrites one character in place, so the length and all other positions are unchanged. Value 7
// at position 2 turns "0000" into "0070". Without a string, a catalogue or a matching position
// nothing happens; the profile number is not altered either way.
void ConventionManager::selectValueForConventionWithID(qint64 conventionId, qint64 value, bool cards) {
    std::optional<QString>& s = freeString(cards);
    const ConventionsPtr catalogue = getConventionsWithCards(cards);
    if (!s || !catalogue)
        return;
    const std::optional<qint64> position = catalogue->getPositionOfConventionWithID(conventionId);
    if (!position || *position >= s->size())
        return;
    // One digit per convention: anything else would shift every later position.
    if (value < 0 || value > 9) {
        QVLog::warning(QStringLiteral("Convention value out of range: %1").arg(value));
        return;
    }
    // For bidding the string is logged before and after the change, for card play only after.
    if (!cards)
        QVLog::debug(*s);
    (*s)[*position] = QChar(u'0' + char16_t(value));
    QVLog::debug(*s);
}

} // namespace qv
