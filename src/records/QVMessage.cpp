/*
 * Turns a message received as JSON into a record, then answers what picture and colour it gets and
 * what happens when the player acts on it. The "extraFields" list is flattened into one object,
 * and the typed getters read it through four small helpers that settle absent or unreadable
 * values. One table, keyed by the message category, supplies the colour, the default image and the
 * page to open. Acting on a message reads its "ACTION" field and ends in a navigator call, or in
 * nothing when a needed field is missing.
 */
#include "records/QVMessage.h"

#include "platform/JsonReader.h"
#include "platform/QVLog.h"
#include "records/Navigator.h"

#include <QJsonArray>

namespace qv {

namespace {

// Palette of the interface kit.
const QColor kRed(229, 47, 29);
const QColor kDarkBlue(8, 69, 125);
const QColor kGreen(0, 163, 54);
const QColor kOrange(255, 150, 0);
const QColor kPurple(73, 69, 145);

// The pages a category can lead to. openCategoryPage() maps each value to a navigator call, so a
// new value needs a case there as well as a row in categoryInfo().
enum class Page {
    None,
    Friends,
    Serie,
    Timezone,
    Training,
    DuelPage,
    TeamChampionship,
    CommentedDeals,
    PrivateTournaments,
    QVLive,
    LinHome,
    ContactUs,
    EditProfile,
    Rankings,
    MastersPoints,
    ChallengeSerie,
};

// One row of the category table. The colour points at a constant of this file, which lives as long
// as the program, so rows can be copied freely.
struct Category {
    const QColor* colour;
    // A row that leaves this null needs its own branch in QVMessage::icon(), ahead of the final
    // return that reads the image.
    const char* image; // nullptr: decided by the message (series, team)
    Page page;
    // Passed on only for MastersPoints and ChallengeSerie; the other rows hold 0. It is numbered
    // differently from the message category: message category 10 carries 11 here, and 18 carries
    // 17.
    qint64 tournamentCategory;
};

// Numbers without a row, including the 0 of a blank record and the -1 of a missing extra field,
// get the default: red, the "qv" image and no page. Callers therefore need no range check.
Category categoryInfo(qint64 category) {
    switch (category) {
    case 1:
        return {&kRed, "notif-quavindel", Page::None, 0};
    case 2:
        return {&kDarkBlue, "notif-amis", Page::Friends, 0};
    case 3:
        return {&kGreen, nullptr, Page::Serie, 0};
    case 4:
        return {&kGreen, "notif-tdj", Page::Timezone, 0};
    case 5:
        return {&kOrange, "notif-donnelibre", Page::Training, 0};
    case 6:
        return {&kPurple, "jeuadeux", Page::None, 0};
    case 7:
        return {&kPurple, "notif-defis", Page::DuelPage, 0};
    case 10:
        return {&kGreen, "logo-ffb-small", Page::MastersPoints, 11};
    case 11:
        return {&kGreen, nullptr, Page::TeamChampionship, 0};
    case 12:
        return {&kOrange, "notif-commentees", Page::CommentedDeals, 0};
    case 13:
        return {&kGreen, "logo-fsb-small", Page::MastersPoints, 13};
    case 14:
        return {&kGreen, "logo-nbf-small", Page::MastersPoints, 14};
    case 15:
        return {&kOrange, "notif-tp", Page::PrivateTournaments, 0};
    case 16:
        return {&kOrange, "notif-elites", Page::ChallengeSerie, 10};
    case 17:
        return {&kRed, "notif-live", Page::QVLive, 0};
    case 18:
        return {&kGreen, "logo-wbf-small", Page::MastersPoints, 17};
    case 19:
        return {&kGreen, "logo-ebu-small", Page::MastersPoints, 18};
    case 20:
        return {&kGreen, "logo-tbf-small", Page::MastersPoints, 19};
    case 22:
        return {&kGreen, "logo-pq-small", Page::MastersPoints, 20};
    case 23:
        return {&kOrange, "notif-initiation", Page::LinHome, 0};
    case 24:
        return {&kRed, "notif-support", Page::ContactUs, 0};
    case 25:
        return {&kRed, "notif-rank", Page::Rankings, 0};
    case 26:
        return {&kRed, "icon-editer-compte", Page::EditProfile, 0};
    case 27:
        return {&kGreen, "logo-ebl-small", Page::MastersPoints, 21};
    case 28:
        return {&kGreen, "logo-fpb-small", Page::MastersPoints, 23};
    case 29:
        return {&kGreen, "logo-rbbf-small", Page::MastersPoints, 24};
    case 30:
    case 31:
        return {&kDarkBlue, "qv", Page::None, 0};
    case 32:
        return {&kGreen, "logo-aeb-small", Page::MastersPoints, 25};
    case 33:
        return {&kGreen, "logo-cbs-small", Page::MastersPoints, 26};
    case 34:
        return {&kGreen, "logo-pbu-small", Page::MastersPoints, 27};
    case 35:
        return {&kGreen, "logo-acbl-small", Page::MastersPoints, 28};
    case 36:
        return {&kOrange, "notif-faciles", Page::ChallengeSerie, 29};
    case 37:
        return {&kGreen, "logo-sbf-small", Page::MastersPoints, 30};
    case 38:
        return {&kGreen, "logo-dbf-small", Page::MastersPoints, 31};
    default:
        return {&kRed, "qv", Page::None, 0};
    }
}

// Matches the type exactly, case included. An unknown type gives no value, which icon() hands on
// as "no picture".
std::optional<QString> teamIcon(const QString& type) {
    static const QHash<QString, QString> images{
        {QStringLiteral("CHECK"), QStringLiteral("icon-historique-accepte")},
        {QStringLiteral("CROSS"), QStringLiteral("icon-historique-dissout")},
        {QStringLiteral("CAPTAIN"), QStringLiteral("icon-historique-capitanat")},
        {QStringLiteral("DELETE"), QStringLiteral("icon-historique-exclu")},
        {QStringLiteral("LEAVE"), QStringLiteral("icon-historique-quitter")},
        {QStringLiteral("RANKING"), QStringLiteral("icon-historique-precedente")},
    };
    const auto it = images.constFind(type);
    if (it == images.constEnd())
        return std::nullopt;
    return *it;
}

// An absent page means the first tab, but an unknown name means no tab at all, so that a name
// added on the server side doesn't open the wrong settings. No name leads to tab 5.
std::optional<int> settingsTab(const std::optional<QString>& page) {
    if (!page || *page == QLatin1String("CONVENTIONS_BIDS"))
        return 1;
    static const QHash<QString, int> tabs{
        {QStringLiteral("CONVENTIONS_CARDS"), 2},
        {QStringLiteral("GAME_SETTINGS"), 3},
        {QStringLiteral("SOUNDS"), 4},
        {QStringLiteral("EMAILS"), 6},
        {QStringLiteral("NOTIFICATIONS"), 7},
        {QStringLiteral("PRIVACY"), 8},
    };
    const auto it = tabs.constFind(*page);
    if (it == tabs.constEnd())
        return std::nullopt;
    return *it;
}

// Treats an empty text like a missing one, so later code only has to test for presence. icon(),
// for instance, looks up a title icon without asking whether its key is empty.
std::optional<QString> keptUnlessEmpty(const JsonReader& r, const char* key) {
    const auto v = r.text(QLatin1String(key));
    return v && !v->isEmpty() ? v : std::nullopt;
}

// The first literal is a backslash followed by the letter n, the second a real line feed: a
// four-character text a, backslash, n, b becomes three characters long. An absent text stays
// absent.
void replaceEscapedNewlines(std::optional<QString>& text) {
    if (text)
        text->replace(QLatin1String("\\n"), QLatin1String("\n"));
}

} // namespace

// A field that is missing or can't be read falls back to false, 0 or no value, so one bad field
// never rejects the message.
QVMessagePtr QVMessage::initFromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary, JsonReader::Mode::Lenient);
    auto m = std::make_shared<QVMessage>();
    m->m_IDStr = r.text(QStringLiteral("ID"));
    m->m_read = r.boolean(QStringLiteral("read")).value_or(false);
    m->m_senderHasAvatar = r.boolean(QStringLiteral("senderAvatar")).value_or(false);
    m->m_category = r.int32(QStringLiteral("category")).value_or(0);
    m->m_senderID = r.int64(QStringLiteral("senderID")).value_or(0);
    m->m_senderPseudo = r.text(QStringLiteral("senderPseudo"));
    m->m_receptionDate = r.msDate(QStringLiteral("dateReceive"));
    m->m_expirationDate = r.msDate(QStringLiteral("dateExpiration"));
    m->m_body = r.text(QStringLiteral("body"));
    // Flattens a list of name and value pairs into one object: an entry named "ACTION" with the
    // value "OPEN_URL" becomes the key ACTION holding OPEN_URL. An empty list still yields an
    // object, which keeps it distinct from a message that had no list.
    if (const auto entries = r.objectArray(QStringLiteral("extraFields"))) {
        QJsonObject fields;
        for (const QJsonObject& entry : *entries) {
            const QJsonValue name = entry.value(QLatin1String("name"));
            const QJsonValue value = entry.value(QLatin1String("value"));
            // Entries without a text name or with a null value are skipped. When a name occurs
            // twice the later usable value replaces the earlier one, and a later null leaves the
            // earlier one in place.
            if (name.isString() && !value.isUndefined() && !value.isNull())
                fields.insert(name.toString(), value);
        }
        m->m_optionalFields = fields;
    }
    m->m_displayMask = r.int32(QStringLiteral("displayMask")).value_or(0);
    // From here on empty texts are dropped; the body above doesn't go through this filter.
    m->m_richBody = keptUnlessEmpty(r, "richBody");
    m->m_title = keptUnlessEmpty(r, "title");
    m->m_titleIcon = keptUnlessEmpty(r, "titleIcon");
    m->m_titleBackgroundColor = keptUnlessEmpty(r, "titleBackgroundColor");
    m->m_titleColor = keptUnlessEmpty(r, "titleColor");
    m->m_actionButtonText = keptUnlessEmpty(r, "actionButtonText");
    m->m_actionText = keptUnlessEmpty(r, "actionText");

    // The server writes line breaks as the two characters backslash and n.
    replaceEscapedNewlines(m->m_title);
    replaceEscapedNewlines(m->m_body);
    replaceEscapedNewlines(m->m_richBody);
    return m;
}

int QVMessage::sortAntiClockwise(const QVMessage& other) const {
    // An absent date becomes an invalid QDateTime, so absent and invalid dates take the same path
    // below.
    const QDateTime mine = m_receptionDate.value_or(QDateTime());
    const QDateTime theirs = other.m_receptionDate.value_or(QDateTime());
    // A message without a date counts as the oldest.
    const qint64 a = mine.isValid() ? mine.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    const qint64 b = theirs.isValid() ? theirs.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    // Compared rather than subtracted, because a difference with the minimum used for undated
    // messages could overflow. With this message at 2000 and the other at 1000 the result is -1,
    // so this one sorts first; two undated messages give 0.
    return b < a ? -1 : (b > a ? 1 : 0);
}

// The pointer can be followed without a test, since every row, the default included, sets a
// colour.
QColor QVMessage::colorForCategory(qint64 category) {
    return *categoryInfo(category).colour;
}

// Tries the message's own title icon first, then the special rules for series and team messages,
// then the image of the category table.
std::optional<MessageIcon> QVMessage::icon(const Navigator* navigator,
                                           const std::optional<QString>& ownSerie) const {
    // The key counts only if the navigator both knows a name for it and has that image. Otherwise,
    // or without a navigator, the category decides as if no key had been sent.
    if (m_titleIcon && navigator) {
        if (const auto name = navigator->imageNameForNotifKey(*m_titleIcon);
            name && navigator->hasImageNamed(*name))
            return MessageIcon{*name, QString(), 0};
    }
    if (m_category == 3) {
        // A series named by the message gets a badge of size 36; falling back to the player's own
        // series gives size 48. The empty image name is what marks the result as a badge.
        if (const auto serie = getSerie())
            return MessageIcon{QString(), *serie, 36};
        if (!ownSerie)
            return std::nullopt;
        return MessageIcon{QString(), *ownSerie, 48};
    }
    // A missing type and an unknown one differ: the first shows the general team image, the second
    // no picture.
    if (m_category == 11) {
        const auto type = getTeamType();
        if (!type)
            return MessageIcon{QStringLiteral("notif-teams"), QString(), 0};
        if (const auto image = teamIcon(*type))
            return MessageIcon{*image, QString(), 0};
        return std::nullopt;
    }
    // Categories 3 and 11, the rows with a null image, have returned by now. A null here would
    // produce an empty image name and so pass for a series badge.
    return MessageIcon{QString::fromLatin1(categoryInfo(m_category).image), QString(), 0};
}

// Compares the action with each known name in turn. An unknown action, or one whose required
// fields are missing, does nothing.
void QVMessage::performAction(Navigator& navigator) const {
    const auto action = this->action();
    if (!action)
        return;
    if (*action == QLatin1String("OPEN_PROFILE")) {
        // -1 is what extraInteger() returns for a missing or unreadable number, so it can't serve
        // as a real id.
        if (const qint64 id = getplayerID(); id != -1)
            navigator.showCDV(id);
    } else if (*action == QLatin1String("OPEN_TOURNAMENT")) {
        const auto tournament = getTournamentID();
        const qint64 category = getTournamentCategoryID();
        if (tournament && category != -1)
            navigator.showTournamentWithID(*tournament, category, true);
    } else if (*action == QLatin1String("OPEN_CATEGORY_PAGE")) {
        // This action uses the message's own category, while OPEN_CATEGORY below takes the number
        // from the CATEGORY_ID field. If that field is missing, -1 reaches the default row and no
        // page opens.
        openCategoryPage(navigator, m_category);
    } else if (*action == QLatin1String("OPEN_CATEGORY")) {
        openCategoryPage(navigator, getCategoryPage());
    } else if (*action == QLatin1String("OPEN_URL")) {
        // An absent or unparsable URL_FULL is turned down together with the wrong schemes, and so
        // is a web address that names no host.
        const auto url = getFullURL();
        // Only web addresses: a message must never make us open a file, a mail composer or any
        // other handler the system knows.
        if (!url || (url->scheme() != QLatin1String("http") && url->scheme() != QLatin1String("https")) ||
            url->host().isEmpty()) {
            QVLog::warning(QStringLiteral("Message %1: address not opened").arg(m_IDStr.value_or(QString())));
            return;
        }
        // Without a readable LEAVE_APP field the flag is false and the page opens inside the
        // application.
        if (shouldLeaveAppOnURLLoad())
            navigator.openURLInBrowser(*url);
        else
            navigator.showWebPopup(*url);
    } else if (*action == QLatin1String("SERIES_PREVIOUS_RANKING")) {
        // The series is passed on even when absent, so the navigator has to cope with an empty
        // optional.
        navigator.showPreviousSerieRanking(getPreviousSerie());
    } else if (*action == QLatin1String("TEAM_PREVIOUS_RANKING")) {
        const auto division = getTeamDivision();
        const auto period = getTeamPeriodID();
        if (division && period)
            navigator.showTeamPreviousRanking(*division, *period);
    } else if (*action == QLatin1String("OPEN_FRIENDS")) {
        navigator.showFriends();
    } else if (*action == QLatin1String("OPEN_SETTINGS")) {
        if (const auto tab = settingsTab(getPage()))
            navigator.showSettings(*tab);
    }
}

// The number is a message category, not a Page value: 10 finds the MastersPoints row and calls
// showMastersPoints(11). The switch has no default, so a compiler can warn about a Page value left
// out.
void QVMessage::openCategoryPage(Navigator& navigator, qint64 page) const {
    const Category info = categoryInfo(page);
    switch (info.page) {
    case Page::None:
        break;
    case Page::Friends:
        navigator.showFriends();
        break;
    case Page::Serie:
        navigator.showSerie();
        break;
    case Page::Timezone:
        navigator.showTimezone();
        break;
    case Page::Training:
        navigator.showTraining();
        break;
    case Page::DuelPage:
        navigator.showDuelPage();
        break;
    case Page::TeamChampionship:
        navigator.showTeamChampionship();
        break;
    case Page::CommentedDeals:
        navigator.showCommentedDeals();
        break;
    case Page::PrivateTournaments:
        navigator.showPrivateTournaments();
        break;
    case Page::QVLive:
        navigator.showQVLive();
        break;
    case Page::LinHome:
        navigator.showLinHome();
        break;
    case Page::ContactUs:
        navigator.showContactUs();
        break;
    case Page::EditProfile:
        navigator.showEditProfile();
        break;
    case Page::Rankings:
        // The one page that also depends on the message's extra fields; both may be absent and are
        // passed on as they are.
        navigator.showRankings(getRankingType(), getRankingOptions());
        break;
    case Page::MastersPoints:
        navigator.showMastersPoints(info.tournamentCategory);
        break;
    case Page::ChallengeSerie:
        navigator.showChallengeSerie(info.tournamentCategory);
        break;
    }
}

// Base of the text getters. An empty text still counts as present, so hasAction() is true for an
// empty "ACTION", though performAction() then matches nothing.
std::optional<QString> QVMessage::extraText(const QString& name) const {
    if (!m_optionalFields)
        return std::nullopt;
    // A missing name yields an undefined value, which fails the type tests below and ends as no
    // value, as do arrays and objects.
    const QJsonValue v = m_optionalFields->value(name);
    if (v.isString())
        return v.toString();
    // The server sends texts; take a bare number or flag as its text all the same.
    if (v.isDouble()) {
        // The smallest qint64 serves as the "not a whole number" answer: 12 gives "12", while 12.5
        // returns the marker and is formatted as a double, "12.5".
        const qint64 whole = v.toInteger(std::numeric_limits<qint64>::min());
        return whole != std::numeric_limits<qint64>::min() ? QString::number(whole)
                                                           : QString::number(v.toDouble());
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// Returns -1 for no fields, no such name and an unreadable value alike, so callers can't tell a
// transmitted -1 from a missing one.
qint64 QVMessage::extraInteger(const QString& name) const {
    if (!m_optionalFields || !m_optionalFields->contains(name))
        return -1;
    return JsonReader::toInt64(m_optionalFields->value(name), JsonReader::Mode::Lenient).value_or(-1);
}

// Anything that can't be read as a flag counts as false.
bool QVMessage::extraFlag(const QString& name) const {
    if (!m_optionalFields)
        return false;
    return JsonReader::toBool(m_optionalFields->value(name), JsonReader::Mode::Lenient).value_or(false);
}

// Blanks around the address are cut before parsing because strict mode tolerates no stray spaces.
std::optional<QUrl> QVMessage::extraURL(const QString& name) const {
    const auto text = extraText(name);
    if (!text)
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = text->size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // Two blanks, a 20-character address and a tab make 23 characters: begin stops at 2, end at
    // 22, and 20 characters are taken. In an all-blank text begin reaches end, the second loop
    // doesn't run and the empty result is refused below.
    while (begin < end && blank(text->at(begin)))
        ++begin;
    while (end > begin && blank(text->at(end - 1)))
        --end;
    const QUrl url(text->mid(begin, end - begin), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty())
        return std::nullopt;
    return url;
}

} // namespace qv
