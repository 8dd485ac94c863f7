#pragma once

#include "records/Club.h"
#include "records/Federation.h"

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The decisions of the federation screen and its children, apart from their widgets: which child
// shows, how a federation and a club read on their lines, which federations a search keeps, what
// the club list says after a page, and when a suggested club may be sent.
class FederationRules {
public:
    FederationRules() = delete;

    enum class Child { status, clubSelector, federationSelector };
    static Child childFor(bool hasFederation, bool hasClub, bool inFederationEdit, bool inClubEdit);

    struct Lines {
        QString first;
        QString second;
        bool operator==(const Lines&) const = default;
    };
    // "short - name", with the dash only between a non-empty short name and a name.
    static QString shortAndName(const Federation& federation);
    // A row of the federation selector: the country first, except for "ACB".
    static Lines selectorRowLines(const Federation& federation);
    // The federation block of the status screen and the club selector: the country's name when the
    // locale gives one (no exception), else the short name and the name.
    static Lines federationLines(const Federation& federation, const std::optional<QString>& countryName);
    // The club's name, marked as pending while the club awaits validation; empty without a name.
    static QString clubLine(const Club& club, const QString& pendingText);

    // Lower-cased substring search on the short name, the name, then the country name; equal IDs
    // kept once at their first place. An empty search keeps everything, duplicates included.
    static QList<FederationPtr> filter(const QList<FederationPtr>& federations, const QString& search);

    // What the club list shows after a page: the "not found for this search" message, and whether
    // the list collapses. received is the page's size, none for a failed load.
    struct ClubListState {
        bool notFound = false;
        std::optional<QString> search;
        bool collapse = false;
        bool operator==(const ClubListState&) const = default;
    };
    static ClubListState clubListAfterPage(const std::optional<qsizetype>& received, const QString& search);

    // Five texts of at least one character each (spaces count) and a picked country.
    static bool canSendClub(const QStringList& requiredTexts, const QString& selectedCountry);
    static inline const QString kNoCountry = QStringLiteral("00");
};

} // namespace qv
