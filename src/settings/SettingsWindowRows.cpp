/*
 * Holds the fixed rows of the settings window and answers, by row number, whether a row is an
 * item, how high it is and which help anchor it has. isItem guards the other two, so a number
 * outside the list is treated like a header.
 */
#include "settings/SettingsWindowRows.h"

namespace qv {

namespace {
const QString kCardGames = QStringLiteral("&q=card_games");
const QString kSetting = QStringLiteral("&q=setting");
} // namespace

const QList<SettingsWindowRows::Row>& SettingsWindowRows::rows() {
    // Rows are known by position, so an insertion renumbers those after it.
    static const QList<Row> list{
        {QStringLiteral("gameSettings"), {}, {}},
        {QStringLiteral("bidsConventions"), QStringLiteral("mac_cpt-conventions-encheres"), kCardGames},
        {QStringLiteral("cardsConventions"), QStringLiteral("mac_cpt-conventions"), kCardGames},
        {QStringLiteral("SettingsGameBoard"), QStringLiteral("mac_cpt-options"), kSetting},
        {QStringLiteral("Sounds"), QStringLiteral("mac_cpt-sons"), kSetting},
        {QStringLiteral("otherSettings"), {}, {}},
        {QStringLiteral("Emails"), QStringLiteral("mac_cpt-emails"), kSetting},
        {QStringLiteral("Notifications"), QStringLiteral("mac_cpt-notifications"), kSetting},
        {QStringLiteral("privacy"), QStringLiteral("mac_cpt-confidentialite"), kSetting},
    };
    return list;
}

bool SettingsWindowRows::isItem(int row) {
    return row >= 0 && row < count() && !rows().at(row).header();
}

int SettingsWindowRows::height(int row) {
    return isItem(row) ? kItemHeight : kHeaderHeight;
}

QString SettingsWindowRows::helpAnchor(int row) {
    // Headers have an empty anchor in the list and get the general one here.
    return isItem(row) ? rows().at(row).helpAnchor : kSetting;
}

} // namespace qv
