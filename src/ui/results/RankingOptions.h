#pragma once

#include "records/QVRankings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

// What each main ranking type shows above its table (label, picture, period and filter segments),
// the option text the segments make, and the order of the type menu. No widgets.
class RankingOptions {
public:
    enum class Periods { None, Months, SeriePeriods };
    enum class Filters { None, AllFriendsCountry, AllFriends, CountryMinimum };
    enum class Picture { None, Flag, Logo };

    struct TypeInfo {
        Periods periods = Periods::None;
        Filters filters = Filters::None;
        Picture picture = Picture::None;
        QString image; // country code of the flag or name of the logo
    };

    struct Federation {
        QVRankings type;
        qint64 category;
        Picture picture;
        QString image;
        QStringList machineCountries;
    };

    struct Selection {
        qint64 period = -1; // -1: the type has no period segments
        qint64 filter = -1;
        bool operator==(const Selection&) const = default;
    };

    static constexpr qint64 kPointsCategory = 20;
    static constexpr qint64 kDefaultPeriod = 1;
    static constexpr qint64 kDefaultFilter = 0;

    static TypeInfo infoFor(QVRankings type);
    static qint64 periodCount(QVRankings type);
    static qint64 filterCount(QVRankings type);
    static const QList<Federation>& federations();
    static std::optional<Federation> federation(QVRankings type);
    // The tournament category of "PTS_QV" (20) or of a federation, -1 for the others.
    static qint64 categoryFor(QVRankings type);

    // Plain substring tests, in this order.
    static qint64 periodIndexForOptions(const QString& options);
    static qint64 filterIndexForOptions(const QString& options);
    // The segments a type opens on from an option text: an index past the segments takes the
    // default, and the country ranking always opens on its second filter.
    static Selection selectionFor(QVRankings type, const QString& options);
    static QString buildOptions(QVRankings type, const Selection& selection);

    // The type menu: "PTS_QV" first, then the player rankings or the federations; in federation
    // mode the federation of the machine's country moves to the second place.
    static QList<QVRankings> menuOrder(bool federationMode, const QString& machineCountry);

    // Whether a type belongs to federation mode ("PTS_QV" and the federations).
    static bool isFederationModeType(QVRankings type);
};

} // namespace qv
