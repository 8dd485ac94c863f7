#pragma once

#include "shell/RowLocator.h"

#include <optional>

namespace qv {

// The own-row finder over the result and ranking records. The signed-in player's id and country
// come from the session unless a test sets them.
class RecordRowLocator : public RowLocator {
public:
    // The key of the country ranking, where the row of the player's country is the own row.
    static inline const QString kCountryKey = QStringLiteral("COUNTRY");

    qint64 positionToScrollTo(const QVariant& item, const QVariantList& window,
                              const QString& key) const override;
    qint64 playerIDForItem(const QVariant& item, const QString& key) const override;
    qint64 myPlayerID() const override;

    void setMyPlayerID(qint64 id) { m_playerID = id; }
    void setMyCountryCode(const QString& code) { m_countryCode = code; }
    QString myCountryCode() const;
    // The team whose line is the own row of a team ranking; empty for none.
    void setMyTeamID(const QString& teamID) { m_teamID = teamID; }
    const QString& myTeamID() const { return m_teamID; }

private:
    std::optional<qint64> m_playerID;
    std::optional<QString> m_countryCode;
    QString m_teamID;
};

} // namespace qv
