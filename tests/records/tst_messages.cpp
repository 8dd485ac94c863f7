/*
 * Feeds JSON dictionaries to QVMessage::initFromDictionary and compares what the message then
 * answers through its getters, its action, its icon, its category colour and its sort order.
 * Actions and icons are tried against a recording navigator, which turns every screen request into
 * a line of text that a table row can state as its expectation. Most tables come in pairs: the
 * function ending in _data fills the rows and its namesake runs once for each row. The convention
 * catalogue is installed once, before the first test. Beyond that, each test builds its own
 * messages and navigators.
 */
#include "SessionRecordsFixture.h"

#include "records/Navigator.h"
#include "records/QVMessage.h"

#include <QJsonArray>
#include <QtTest>

#include <algorithm>

using namespace qv;
using namespace qv::test;

namespace {

// Writes down every screen it is asked to open.
class RecordingNavigator : public Navigator {
public:
    // The object passes itself to install for its lifetime and passes nullptr when it dies. Keep
    // one alive at a time, since the end of either of two would clear the installation of the
    // other.
    RecordingNavigator() { install(this); }
    ~RecordingNavigator() override { install(nullptr); }

    // TROPHY leads to a usable image, MISSING to a name that hasImageNamed denies, and any other
    // key to no name at all. The icon tests need all three, because an unknown key and a known key
    // with an absent image are separate ways to fall back to the category's picture.
    std::optional<QString> imageNameForNotifKey(const QString& key) const override {
        if (key == QLatin1String("TROPHY"))
            return QStringLiteral("icon-trophy");
        if (key == QLatin1String("MISSING"))
            return QStringLiteral("icon-missing");
        return std::nullopt;
    }
    bool hasImageNamed(const QString& name) const override { return name != QLatin1String("icon-missing"); }

    void showCDV(qint64 id) override { record(QStringLiteral("showCDV %1").arg(id)); }
    void showTournamentWithID(const QString& id, qint64 category, bool archive) override {
        // arg writes the flag as a digit, so a call with archive set ends in 1, as in
        // "showTournament t9 5 1".
        record(QStringLiteral("showTournament %1 %2 %3").arg(id).arg(category).arg(archive));
    }
    void showFriends() override { record("showFriends"); }
    void showSerie() override { record("showSerie"); }
    void showTimezone() override { record("showTimezone"); }
    void showTraining() override { record("showTraining"); }
    void showDuelPage() override { record("showDuelPage"); }
    void showTeamChampionship() override { record("showTeamChampionship"); }
    void showCommentedDeals() override { record("showCommentedDeals"); }
    void showPrivateTournaments() override { record("showPrivateTournaments"); }
    void showQVLive() override { record("showQVLive"); }
    void showLinHome() override { record("showLinHome"); }
    void showContactUs() override { record("showContactUs"); }
    void showEditProfile() override { record("showEditProfile"); }
    void showChallengeSerie(qint64 c) override { record(QStringLiteral("showChallengeSerie %1").arg(c)); }
    void showMastersPoints(qint64 c) override { record(QStringLiteral("showMastersPoints %1").arg(c)); }
    void showRankings(const std::optional<QString>& type, const std::optional<QString>& options) override {
        // A dash marks an absent optional, which keeps it apart from an empty string. A type of PP
        // without options becomes "showRankings PP -".
        record(QStringLiteral("showRankings %1 %2").arg(type.value_or("-"), options.value_or("-")));
    }
    void showSettings(int tab) override { record(QStringLiteral("showSettings %1").arg(tab)); }
    // The prefixes "browser" and "popup" are what tells the two ways of opening the same URL apart
    // in the expected calls.
    void openURLInBrowser(const QUrl& url) override { record("browser " + url.toString()); }
    void showWebPopup(const QUrl& url) override { record("popup " + url.toString()); }
    void showPreviousSerieRanking(const std::optional<QString>& serie) override {
        record("previousSerie " + serie.value_or("-"));
    }
    void showTeamPreviousRanking(const QString& division, const QString& period) override {
        record(QStringLiteral("teamRanking %1 %2").arg(division, period));
    }

    // Holds the calls in the order they came, so comparing the whole list also catches an extra,
    // missing or repeated call.
    QStringList calls;

private:
    void record(const QString& call) { calls << call; }
};

// A message of the category with the given extra fields.
QVMessagePtr message(int category, const QVariantMap& extras) {
    // Each map entry becomes one name and value object in the array. A QVariantMap has unique,
    // sorted keys, so this helper can't produce duplicate or nameless entries; extraFieldValues
    // builds its array by hand for those.
    QJsonArray fields;
    for (auto it = extras.begin(); it != extras.end(); ++it)
        fields.append(QJsonObject{{"name", it.key()}, {"value", QJsonValue::fromVariant(it.value())}});
    return QVMessage::initFromDictionary({{"category", category}, {"extraFields", fields}});
}

} // namespace

// Qt Test runs each private slot as a test, apart from special names such as initTestCase and the
// _data functions. A helper without parameters placed among the slots would therefore run as a
// test too.
class TestMessages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installConventions(); }

    void readsTheKeys() {
        // The sender ID is 2^53 + 1, the first whole number a double can't hold, so a reader that
        // went through double would return a neighbouring value. The expiration date is given as
        // text to show that numeric strings are read as well.
        const auto m = QVMessage::initFromDictionary(qv::test::json(R"({
            "ID": "m1", "read": true, "senderAvatar": true, "category": 7, "senderID": 9007199254740993,
            "senderPseudo": "bob", "dateReceive": 1700000000999, "dateExpiration": "2500", "body": "b",
            "displayMask": 2, "richBody": "<b>r</b>", "title": "t", "titleIcon": "TROPHY",
            "titleBackgroundColor": "00FF00", "titleColor": "FF0000", "actionButtonText": "Go",
            "actionText": "more", "extraFields": [{"name": "ACTION", "value": "OPEN_FRIENDS"}]})"));
        QCOMPARE(m->IDStr().value_or(""), QStringLiteral("m1"));
        QVERIFY(m->read() && m->senderHasAvatar());
        QCOMPARE(m->category(), 7);
        QCOMPARE(m->senderID(), Q_INT64_C(9007199254740993));
        // Dates keep whole seconds only: the 999 milliseconds at the end of the input are dropped,
        // not rounded up. In the same way "2500" becomes second 2.
        QCOMPARE(m->receptionDate()->toMSecsSinceEpoch(), Q_INT64_C(1700000000000));
        QCOMPARE(m->expirationDate()->toSecsSinceEpoch(), 2);
        QCOMPARE(m->displayMask(), 2);
        QCOMPARE(m->titleColor().value_or(""), QStringLiteral("FF0000"));
        QCOMPARE(m->actionButtonText().value_or(""), QStringLiteral("Go"));
        QCOMPARE(m->description(), QStringLiteral("b"));
        QVERIFY(m->hasAction());

        // An empty dictionary still yields a usable message: numbers are 0, while text, dates and
        // the extra fields are absent rather than empty.
        const auto zero = QVMessage::initFromDictionary({});
        QCOMPARE(zero->senderID(), 0);
        QCOMPARE(zero->category(), 0);
        QVERIFY(!zero->IDStr() && !zero->receptionDate() && !zero->optionalFields());
    }

    // The column types must match those named in QFETCH, and the column names must match its
    // variables, or the test stops at run time.
    void dates_data() {
        QTest::addColumn<QJsonValue>("ms");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("999") << QJsonValue(999) << qint64(0);
        QTest::newRow("2500") << QJsonValue(2500) << qint64(2);
        QTest::newRow("fraction") << QJsonValue(2999.9) << qint64(2);
        // Milliseconds are cut towards zero, so -1500 gives -1, where rounding down would give -2.
        // The fraction row follows the same rule: 2999.9 gives 2.
        QTest::newRow("before 1970") << QJsonValue(-1500) << qint64(-1);
    }

    void dates() {
        QFETCH(QJsonValue, ms);
        QFETCH(qint64, seconds);
        const auto m = QVMessage::initFromDictionary({{"dateReceive", ms}});
        QCOMPARE(m->receptionDate()->toMSecsSinceEpoch(), seconds * 1000);
    }

    void lineBreaks() {
        // In this raw string, \\n is JSON for a backslash followed by the letter n, not for a line
        // break. Title, body and rich body turn that pair into a real line break, while the action
        // text keeps both characters.
        const auto m = QVMessage::initFromDictionary(qv::test::json(R"({"title": "a\\nb", "body": "c\\nd\\n",
            "richBody": "e\\nf", "actionText": "g\\nh", "titleIcon": "", "titleColor": ""})"));
        QCOMPARE(m->title().value_or(""), QStringLiteral("a\nb"));
        QCOMPARE(m->body().value_or(""), QStringLiteral("c\nd\n"));
        QCOMPARE(m->richBody().value_or(""), QStringLiteral("e\nf"));
        QCOMPARE(m->actionText().value_or(""), QStringLiteral("g\\nh"));
        // Empty text for these two keys counts as absent, so callers see no value instead of an
        // empty string.
        QVERIFY(!m->titleIcon() && !m->titleColor());
    }

    // Covers what the extra-field getters answer when the message has no extra fields: "Player" as
    // pseudo, -1 for the numbers, false for the flags and nothing for the optional values.
    // Performing the action must then open no screen.
    void extraFieldDefaults() {
        RecordingNavigator navigator;
        const auto m = QVMessage::initFromDictionary({});
        QVERIFY(!m->hasAction());
        QCOMPARE(m->getPseudo(), QStringLiteral("Player"));
        QCOMPARE(m->getplayerID(), -1);
        QCOMPARE(m->getTournamentCategoryID(), -1);
        QCOMPARE(m->getCategoryPage(), -1);
        QVERIFY(!m->hasAvatar() && !m->shouldLeaveAppOnURLLoad() && !m->isMatchMaking());
        QVERIFY(!m->getTournamentID() && !m->getFullURL() && !m->getShortURL() && !m->getSerie());
        m->performAction(navigator);
        QVERIFY(navigator.calls.isEmpty());
    }

    void extraFieldValues() {
        QJsonArray fields;
        // Takes a QJsonValue so that a test can pass text or a number; the category ID below is a
        // real number, while the player IDs are text.
        const auto add = [&fields](const char* name, const QJsonValue& value) {
            fields.append(QJsonObject{{"name", name}, {"value", value}});
        };
        add("PLAYER_ID", "1");
        add("PLAYER_ID", "9007199254740993"); // a later entry replaces an earlier one
        add("PSEUDO", "ann");
        add("AVATAR", "true");
        add("MATCH_MAKING", "NEW");
        add("URL_SHORT", " \thttps://a.example/x\t ");
        add("TOURNAMENT_CATEGORY_ID", 5);
        add("LEAVE_APP", "1");
        // This entry has no name and the next isn't even an object. Both must be skipped without
        // spoiling the entries around them.
        fields.append(QJsonObject{{"value", "nameless"}});
        fields.append(3);
        const auto m = QVMessage::initFromDictionary({{"extraFields", fields}});
        QCOMPARE(m->getplayerID(), Q_INT64_C(9007199254740993));
        QCOMPARE(m->getPseudo(), QStringLiteral("ann"));
        QVERIFY(m->hasAvatar() && m->isMatchMaking() && m->shouldLeaveAppOnURLLoad());
        QCOMPARE(m->getShortURL()->toString(), QStringLiteral("https://a.example/x"));
        QCOMPARE(m->getTournamentCategoryID(), 5);
        // Eight named entries were added, but PLAYER_ID occurs twice and counts once, which leaves
        // 7. The two malformed entries add nothing.
        QCOMPARE(m->optionalFields()->size(), 7);
        // The value is compared with case, so "new" doesn't count as NEW.
        QVERIFY(!message(1, {{"MATCH_MAKING", "new"}})->isMatchMaking());
    }

    // Each row gives the message's category, its extra fields and the exact calls expected. An
    // empty list means that the action must open nothing, which is the expected answer to unknown
    // actions and missing parameters.
    void performAction_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QVariantMap>("extras");
        QTest::addColumn<QStringList>("calls");

        const auto row = [](const char* name, int category, QVariantMap extras, QStringList calls) {
            QTest::newRow(name) << category << extras << calls;
        };
        row("no action", 2, {{"PLAYER_ID", "4"}}, {});
        row("unknown action", 2, {{"ACTION", "OPEN_MOON"}}, {});
        row("profile", 1, {{"ACTION", "OPEN_PROFILE"}, {"PLAYER_ID", "42"}}, {"showCDV 42"});
        row("profile without id", 1, {{"ACTION", "OPEN_PROFILE"}}, {});
        // The category ID arrives as text and comes out as the number 5. The final 1 shows that
        // the tournament is opened with the archive flag set.
        row("tournament", 1,
            {{"ACTION", "OPEN_TOURNAMENT"}, {"TOURNAMENT_ID", "t9"}, {"TOURNAMENT_CATEGORY_ID", "5"}},
            {"showTournament t9 5 1"});
        row("tournament without category", 1, {{"ACTION", "OPEN_TOURNAMENT"}, {"TOURNAMENT_ID", "t9"}}, {});
        // OPEN_CATEGORY_PAGE goes by the category of the message itself, here 36, whereas the
        // OPEN_CATEGORY rows below go by the CATEGORY_ID field and ignore that the message has
        // category 1.
        row("category page of the message", 36, {{"ACTION", "OPEN_CATEGORY_PAGE"}},
            {"showChallengeSerie 29"});
        row("category page friends", 2, {{"ACTION", "OPEN_CATEGORY_PAGE"}}, {"showFriends"});
        row("category page without action", 6, {{"ACTION", "OPEN_CATEGORY_PAGE"}}, {});
        row("category 36", 1, {{"ACTION", "OPEN_CATEGORY"}, {"CATEGORY_ID", "36"}},
            {"showChallengeSerie 29"});
        // The number handed to the screen isn't the category ID: 16 opens the challenge series
        // with 10, and 36 opens it with 29. The masters' points rows below map 10 to 11 and 38 to
        // 31.
        row("category 16", 1, {{"ACTION", "OPEN_CATEGORY"}, {"CATEGORY_ID", "16"}},
            {"showChallengeSerie 10"});
        row("category 10", 1, {{"ACTION", "OPEN_CATEGORY"}, {"CATEGORY_ID", "10"}}, {"showMastersPoints 11"});
        row("category 38", 1, {{"ACTION", "OPEN_CATEGORY"}, {"CATEGORY_ID", "38"}}, {"showMastersPoints 31"});
        row("category 25", 1, {{"ACTION", "OPEN_CATEGORY"}, {"CATEGORY_ID", "25"}, {"RANKING_TYPE", "PP"}},
            {"showRankings PP -"});
        row("category 23", 1, {{"ACTION", "OPEN_CATEGORY"}, {"CATEGORY_ID", "23"}}, {"showLinHome"});
        row("category missing", 1, {{"ACTION", "OPEN_CATEGORY"}}, {});
        // The spaces around the address are trimmed before it is parsed. Without LEAVE_APP the
        // page opens in the popup.
        row("url popup", 1, {{"ACTION", "OPEN_URL"}, {"URL_FULL", " https://a.example/p?q=1 "}},
            {"popup https://a.example/p?q=1"});
        row("url browser", 1,
            {{"ACTION", "OPEN_URL"}, {"URL_FULL", "http://a.example/"}, {"LEAVE_APP", "true"}},
            {"browser http://a.example/"});
        // Only the http and https addresses in this table open. The file, javascript and mailto
        // rows expect no call, with or without LEAVE_APP.
        row("url file", 1,
            {{"ACTION", "OPEN_URL"}, {"URL_FULL", "file:///etc/passwd"}, {"LEAVE_APP", "true"}}, {});
        row("url javascript", 1, {{"ACTION", "OPEN_URL"}, {"URL_FULL", "javascript:alert(1)"}}, {});
        row("url mail", 1, {{"ACTION", "OPEN_URL"}, {"URL_FULL", "mailto:a@b.c"}, {"LEAVE_APP", "1"}}, {});
        // The space inside the host makes the URL invalid, and unlike the surrounding spaces in
        // the popup row it isn't trimmed away.
        row("url invalid", 1, {{"ACTION", "OPEN_URL"}, {"URL_FULL", "https://a b"}}, {});
        row("url missing", 1, {{"ACTION", "OPEN_URL"}}, {});
        row("previous series", 3, {{"ACTION", "SERIES_PREVIOUS_RANKING"}, {"PREVIOUS_SERIE", "S2"}},
            {"previousSerie S2"});
        row("team ranking", 11, {{"ACTION", "TEAM_PREVIOUS_RANKING"}, {"DIVISION", "D1"}, {"PERIODID", "P7"}},
            {"teamRanking D1 P7"});
        // Both the division and the period are needed; with one of them absent, no call is made.
        row("team ranking without period", 11, {{"ACTION", "TEAM_PREVIOUS_RANKING"}, {"DIVISION", "D1"}}, {});
        row("friends", 1, {{"ACTION", "OPEN_FRIENDS"}}, {"showFriends"});
        // Without a PAGE field the settings open on tab 1, but a PAGE that isn't known, as in the
        // last row, opens nothing. Absent and unknown are therefore different cases.
        row("settings default", 1, {{"ACTION", "OPEN_SETTINGS"}}, {"showSettings 1"});
        row("settings sounds", 1, {{"ACTION", "OPEN_SETTINGS"}, {"PAGE", "SOUNDS"}}, {"showSettings 4"});
        row("settings privacy", 1, {{"ACTION", "OPEN_SETTINGS"}, {"PAGE", "PRIVACY"}}, {"showSettings 8"});
        row("settings other", 1, {{"ACTION", "OPEN_SETTINGS"}, {"PAGE", "OTHER"}}, {});
    }

    void performAction() {
        QFETCH(int, category);
        QFETCH(QVariantMap, extras);
        QFETCH(QStringList, calls);
        RecordingNavigator navigator;
        message(category, extras)->performAction(navigator);
        QCOMPARE(navigator.calls, calls);
    }

    // A series message needs a series from its fields or from the player, and here it has neither,
    // so no icon results. A friends message needs no navigator for its picture.
    void withoutNavigatorOrSeriesNoPicture() {
        QVERIFY(!message(3, {})->icon(nullptr, std::nullopt)); // no signed-in player either
        QCOMPARE(message(2, {})->icon(nullptr, std::nullopt)->imageName, QStringLiteral("notif-amis"));
    }

    void icons_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QVariantMap>("extras");
        QTest::addColumn<QString>("titleIcon");
        QTest::addColumn<QString>("icon"); // image name, "badge <serie> <size>" or "none"

        // A title icon that maps to an available image wins over the category's picture. The next
        // three rows each break one step of that path and expect the category's picture instead.
        QTest::newRow("mapped title icon") << 2 << QVariantMap() << "TROPHY"
                                           << "icon-trophy";
        QTest::newRow("empty title icon") << 2 << QVariantMap() << ""
                                          << "notif-amis";
        QTest::newRow("unknown key") << 4 << QVariantMap() << "NOPE"
                                     << "notif-tdj";
        QTest::newRow("image not shipped") << 4 << QVariantMap() << "MISSING"
                                           << "notif-tdj";
        // A series named in the message gives a badge of size 36. Without one, the badge shows the
        // signed-in player's series at size 48.
        QTest::newRow("series given") << 3 << QVariantMap{{"SERIE", "S3"}} << ""
                                      << "badge S3 36";
        QTest::newRow("own series") << 3 << QVariantMap() << ""
                                    << "badge S5 48";
        // The type UNKNOWN suppresses the icon altogether, while a missing type falls back to the
        // general team picture.
        QTest::newRow("team unknown") << 11 << QVariantMap{{"TEAM_TYPE", "UNKNOWN"}} << ""
                                      << "none";
        QTest::newRow("team without type") << 11 << QVariantMap() << ""
                                           << "notif-teams";
        QTest::newRow("team captain") << 11 << QVariantMap{{"TEAM_TYPE", "CAPTAIN"}} << ""
                                      << "icon-historique-capitanat";
        QTest::newRow("account") << 26 << QVariantMap() << ""
                                 << "icon-editer-compte";
        QTest::newRow("category 30") << 30 << QVariantMap() << ""
                                     << "qv";
        QTest::newRow("category 21") << 21 << QVariantMap() << ""
                                     << "qv";
        QTest::newRow("category 0") << 0 << QVariantMap() << ""
                                    << "qv";
    }

    void icons() {
        QFETCH(int, category);
        QFETCH(QVariantMap, extras);
        QFETCH(QString, titleIcon);
        QFETCH(QString, icon);
        RecordingNavigator navigator;
        auto m = message(category, extras);
        // The table writes an absent title icon as empty text, and this line turns it back into
        // nullopt. The setter is therefore never given an empty string here.
        m->setTitleIcon(titleIcon.isEmpty() ? std::nullopt : std::optional<QString>(titleIcon));
        // The signed-in player is in series S5.
        const auto got = m->icon(&navigator, QStringLiteral("S5"));
        // Flattens the three possible outcomes into one string, so a single text column can
        // describe no icon, a series badge with its size, or a named image.
        const QString shown = !got ? QStringLiteral("none")
                              : got->isSerieBadge()
                                  ? QStringLiteral("badge %1 %2").arg(got->serie).arg(got->size)
                                  : got->imageName;
        QCOMPARE(shown, icon);
    }

    void colours_data() {
        QTest::addColumn<int>("category");
        QTest::addColumn<QColor>("colour");
        const QColor red(229, 47, 29), darkBlue(8, 69, 125), green(0, 163, 54), orange(255, 150, 0),
            purple(73, 69, 145);
        QTest::newRow("0") << 0 << red;
        QTest::newRow("1") << 1 << red;
        QTest::newRow("2") << 2 << darkBlue;
        QTest::newRow("3") << 3 << green;
        QTest::newRow("5") << 5 << orange;
        QTest::newRow("6") << 6 << purple;
        QTest::newRow("8") << 8 << red;
        QTest::newRow("31") << 31 << darkBlue;
        QTest::newRow("36") << 36 << orange;
        QTest::newRow("38") << 38 << green;
        // Red is expected for 39 and for the negative category too, so a number outside the
        // coloured groups still gets a valid colour.
        QTest::newRow("39") << 39 << red;
        QTest::newRow("-1") << -1 << red;
    }

    void colours() {
        QFETCH(int, category);
        QFETCH(QColor, colour);
        QCOMPARE(QVMessage::colorForCategory(category), colour);
    }

    void newestFirst() {
        QList<QVMessagePtr> list;
        // Each body repeats its date in milliseconds, so the descriptions read back after sorting
        // show the order directly.
        for (const qint64 ms : {2000, 9000, 0, 5000})
            list << QVMessage::initFromDictionary({{"dateReceive", ms}, {"body", QString::number(ms)}});
        // A message dated 0 has a real date, the epoch, and must come before this one, which has
        // no date at all.
        list << QVMessage::initFromDictionary({{"body", "undated"}});
        std::stable_sort(list.begin(), list.end(), QVMessage::newerThan);
        QStringList order;
        for (const auto& m : list)
            order << m->description();
        QCOMPARE(order, (QStringList{"9000", "5000", "2000", "0", "undated"}));
    }

    void sharedRecord() {
        const auto m = QVMessage::initFromDictionary({{"read", false}});
        // Both lists hold the same pointer, not copies of the message. Marking it read through one
        // list must show in the other.
        const QList<QVMessagePtr> managerList{m};
        const QList<QVMessagePtr> screenList{m};
        screenList.first()->setRead(true);
        QVERIFY(managerList.first()->read());
    }
};

// Runs on QCoreApplication, so no display is needed; QColor is a plain value and works without a
// GUI application. The include that follows brings in the moc output for the Q_OBJECT class
// declared in this source file.
QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
