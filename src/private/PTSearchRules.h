#pragma once

#include "records/PrivateTournament.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

// The decisions of the private tournament search that need no widget: what each filter offers and
// sends, the title of a filter button, what a change of the search text does, the country list and
// the fan-out of a favourite change over the listed runs.
class PTSearchRules {
public:
    PTSearchRules() = delete;

    static constexpr int kMinSearch = 3;
    static constexpr int kDelayMs = 1000;
    static inline const QString kDown = QStringLiteral(" \u25BC");

    // One entry of a filter's popover: its title key and the value it stores (none: all).
    struct Choice {
        QString key;
        QVariant value;
    };
    static QList<Choice> dealsChoices();
    static QList<Choice> rankingsChoices();
    static QList<Choice> accessChoices();

    // The title key a filter's button shows for the stored value; none when the value is not one
    // the filter lists, and the button then keeps the title it had.
    static std::optional<QString> dealsTitleKey(const std::optional<QString>& value);
    static std::optional<QString> rankingsTitleKey(const std::optional<qint64>& value);
    static std::optional<QString> accessTitleKey(const std::optional<QString>& value);

    struct Filters {
        std::optional<QString> deals;
        std::optional<qint64> rankings;
        std::optional<QString> access;
        std::optional<QString> country;
        bool favorite = false;
    };
    // The arguments of the list call: the empty text or 0 for every filter left open.
    struct Request {
        QString search;
        QString nbDeals;
        qint64 rankingType = 0;
        QString accessRule;
        QString countryCode;
        bool favorite = false;
        bool operator==(const Request&) const = default;
    };
    static Request request(const QString& search, const Filters& filters);

    // What the search does with its text: empty the list, ask for more characters, or load.
    enum class Action { noResults, tooShort, load };
    static Action searchAction(const QString& text);
    static bool searchButtonEnabled(const QString& text);

    // The country box: entry 0 is the empty code for "All"; the names sorted as plain text, a later
    // code with the same name replacing the earlier one; codes without a name left out.
    struct Countries {
        QStringList sortedCountryCodes;
        QStringList names;
        // The box's item for the device's country, -1 when it is not listed.
        int selectedIndex = -1;
    };
    static Countries countries(const QStringList& codes, const std::function<QString(const QString&)>& nameOf,
                               const QString& deviceCode);
    // The locale's name of a country, empty when it has none.
    static QString countryName(const QString& code);

    // Every listed run of the settings takes the flag and moves its favourite count by one; the
    // number of runs changed.
    static int updateFavorite(const QList<PrivateTournamentPtr>& runs, bool favorite,
                              const QString& propertiesID);
};

} // namespace qv
