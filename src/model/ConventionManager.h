#pragma once

#include "model/ConventionProfile.h"
#include "model/ConventionValue.h"
#include "model/Conventions.h"
#include "model/ProfileGroup.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace qv {

// The bidding and card-play catalogues and the player's choice in each: a profile number and a
// selection string of one digit per convention, in the catalogue's flat order.
class ConventionManager : public QObject {
    Q_OBJECT
public:
    // Raw values are the profile numbers the server knows.
    enum class UlvaneBidsConventionsProfile {
        Profile1 = 1,
        Profile2,
        Profile3,
        Profile4,
        Profile5,
        Profile6,
        Profile7,
        Profile8,
        Profile9,
        Profile10,
        Profile11,
        Profile12,
        Profile13,
        Profile14,
        Profile15,
        Profile16,
        Profile17,
        Profile18,
        Profile19,
        Profile20,
        Profile21,
        Profile22,
        Profile23,
        Profile24,
        Profile25,
        Profile26,
        Profile27,
        Profile28,
        Profile29
    };
    enum class UlvaneCardsConventionsProfile {
        Profile1 = 1,
        Profile2,
        Profile3,
        Profile4,
        Profile5,
        Profile6
    };
    static std::optional<UlvaneBidsConventionsProfile> bidsProfileFromRawValue(qint64 raw);
    static std::optional<UlvaneCardsConventionsProfile> cardsProfileFromRawValue(qint64 raw);

    using CountryCodeProvider = std::function<QString()>;
    // A heading or a profile of the selector lists.
    using ProfileListEntry = std::variant<ProfileGroupPtr, ConventionProfilePtr>;

    // Loads the shipped catalogues.
    explicit ConventionManager(QObject* parent = nullptr);
    // Loads the catalogues from the given files; a missing file leaves its catalogue absent.
    ConventionManager(const QString& bidsPath, const QString& cardsPath, QObject* parent = nullptr);

    // Created on first use, exactly once; tests may install their own and drop it again.
    static ConventionManager& shared();
    static void setShared(std::unique_ptr<ConventionManager> manager);

    static constexpr qint64 requiredBidsConventionSize() { return 50; }
    static constexpr qint64 requiredCardsConventionSize() { return 6; }

    static qint64 getFreeProfileWithCardsMode(bool cardsMode) { return cardsMode ? 3 : 14; }
    static bool isFreeProfileWithProfile(qint64 profile, bool cardsMode);
    static bool isBidsFreeProfileWithProfile(qint64 profile) { return profile == 14; }
    static bool isCardsFreeProfileWithProfile(qint64 profile) { return profile == 3; }
    // Exact, case-sensitive country code ("us" is not "US").
    static qint64 getDefaultBidsProfile(const QString& countryCode);
    static qint64 getDefaultCardsProfile() { return 2; }
    static qint64 getReplacementBidsProfile(qint64 profile);
    static bool isObsoleteProfile(qint64 profile, bool cardsMode);

    // EnvInfo::getCountryCode() unless replaced (tests pick a country).
    void setCountryCodeProvider(CountryCodeProvider provider);
    QString countryCode() const;

    ConventionsPtr bidsConvention() const { return m_bidsConvention; }
    ConventionsPtr cardsConvention() const { return m_cardsConvention; }
    const QList<ProfileGroupPtr>& groupedBidsProfiles() const { return m_groupedBidsProfiles; }
    const QList<ProfileGroupPtr>& groupedCardsProfiles() const { return m_groupedCardsProfiles; }

    qint64 bidsProfile() const { return m_bidsProfile; }
    void setBidsProfile(qint64 profile) { m_bidsProfile = profile; }
    const std::optional<QString>& bidsFreeProfile() const { return m_bidsFreeProfile; }
    void setBidsFreeProfile(const std::optional<QString>& values) { m_bidsFreeProfile = values; }
    qint64 cardsProfile() const { return m_cardsProfile; }
    void setCardsProfile(qint64 profile) { m_cardsProfile = profile; }
    const std::optional<QString>& cardsFreeProfile() const { return m_cardsFreeProfile; }
    void setCardsFreeProfile(const std::optional<QString>& values) { m_cardsFreeProfile = values; }
    bool needsConventionSelection() const { return m_needsConventionSelection; }
    void setNeedsConventionSelection(bool needs) { m_needsConventionSelection = needs; }
    bool conventionNeedsReview() const { return m_conventionNeedsReview; }
    void setConventionNeedsReview(bool review) { m_conventionNeedsReview = review; }

    void initializeDefaults();
    // Takes a stored choice, repairs it and answers whether anything had to change.
    bool initializeWithBidsProfile(qint64 bidsProfile, const std::optional<QString>& bidsValues,
                                   qint64 cardsProfile, const std::optional<QString>& cardsValues);
    void selectProfileWithProfile(qint64 profile, bool cards);

    qint64 getBidsProfile() const { return m_bidsProfile; }
    qint64 getCardsProfile() const { return m_cardsProfile; }
    // With onlyForFreeProfile the string is sent only while the free profile is selected.
    QString getBidsValuesForEngine(bool onlyForFreeProfile) const;
    QString getCardsValuesForEngine(bool onlyForFreeProfile) const;

    ConventionsPtr getConventionsWithCards(bool cards) const;
    ConventionProfilePtr getProfileMatchingValuesWithCards(bool cards) const;
    ConventionProfilePtr getBidsProfileWithId(qint64 id) const;
    ConventionProfilePtr getCardsProfileWithId(qint64 id) const;
    QString getBidsConventionProfileNameWithId(qint64 id) const;
    QString getCardsConventionProfileNameWithId(qint64 id) const;
    // Falls back once: to profile 5 for bidding, to profile 2 for card play; none when both lack one.
    std::optional<QString> getValueForBidsConventionProfileWithId(qint64 id) const;
    std::optional<QString> getValueForCardsConventionProfileWithId(qint64 id) const;
    std::optional<QString> getDescriptionForBidsConventionProfileWithId(qint64 id) const;
    std::optional<QString> getDescriptionForCardsConventionProfileWithId(qint64 id) const;
    const QList<ProfileGroupPtr>& getGroupedProfilesWithCardsMode(bool cardsMode) const;
    QList<ProfileListEntry> getFlatConventionsProfilesWithCardsMode(bool cardsMode) const;

    std::optional<ConventionValue> selectedValueForConventionWithID(qint64 conventionId, bool cards) const;
    qint64 selectedIntValueForConventionWithID(qint64 conventionId, bool cards) const;
    void selectValueForConventionWithID(qint64 conventionId, qint64 value, bool cards);

    static QList<ProfileGroupPtr> groupProfiles(const ConventionsPtr& catalogue, bool cardsMode);

private:
    void load(const QString& bidsPath, const QString& cardsPath);
    std::optional<QString>& freeString(bool cards) { return cards ? m_cardsFreeProfile : m_bidsFreeProfile; }
    const std::optional<QString>& freeString(bool cards) const {
        return cards ? m_cardsFreeProfile : m_bidsFreeProfile;
    }
    QString profileName(const ConventionsPtr& catalogue, const QList<ProfileGroupPtr>& groups,
                        qint64 id) const;
    static std::optional<QString> profileValue(const ConventionsPtr& catalogue, qint64 id, qint64 fallback);
    static std::optional<QString> profileDescription(const ConventionsPtr& catalogue, qint64 id);
    static void repairDigits(ConventionManager& m, bool cards, bool& review, bool& changed);

    ConventionsPtr m_bidsConvention;
    ConventionsPtr m_cardsConvention;
    QList<ProfileGroupPtr> m_groupedBidsProfiles;
    QList<ProfileGroupPtr> m_groupedCardsProfiles;
    qint64 m_bidsProfile = -1;
    std::optional<QString> m_bidsFreeProfile;
    qint64 m_cardsProfile = -1;
    std::optional<QString> m_cardsFreeProfile;
    bool m_needsConventionSelection = false;
    bool m_conventionNeedsReview = false;
    CountryCodeProvider m_countryCode;
};

} // namespace qv
