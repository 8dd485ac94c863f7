#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qv {

// The community screen's menu: nine fixed rows with the service's counters, and which list each
// chosen row opens. Texts are built here; fonts and colours come from the piece's style.
class CommunityMenu {
public:
    CommunityMenu() = delete;

    static constexpr int kRows = 9;
    static constexpr int kGroupHeight = 30;
    static constexpr int kRowHeight = 42;

    // A: bold 18, B: bold 16, C: regular 16, all in the text colour; D: regular 16 in green.
    enum class Style { A, B, C, D };
    struct Piece {
        QString text;
        Style style = Style::C;
        bool operator==(const Piece&) const = default;
    };

    // Read anew each time a row is made.
    struct Counters {
        qint64 connected = 0;
        qint64 countries = 0;
        qint64 activePlayers = 0;
        qint64 duels = 0;
        qint64 connectedFriends = 0;
    };

    enum class ContentKind { none, connectedPlayers, countries };
    struct Content {
        ContentKind kind = ContentKind::none;
        qint32 type = 0;
        std::optional<QString> serie;
        std::optional<QString> countryCode;
        bool myFriends = false;
    };

    static bool isGroupRow(int row) { return row == 0 || row == 5; }
    static int heightOfRow(int row) { return isGroupRow(row) ? kGroupHeight : kRowHeight; }
    // The rows that open a list; they alone carry the arrow.
    static bool isSelectable(int row);
    static bool drawsSeparator(int row) { return row != 0 && row != 5 && row != 8; }
    static QList<Piece> textForRow(int row, const Counters& counters);
    static Content contentForRow(int row, const QString& ownSerie, const QString& localeCountry);
};

} // namespace qv
