/*
 * Checks the two lookups of QVErrors, from a server exception type to a code and from a code to a
 * text, against the expected tables kTypes and kTexts. A type such as SESSION_INVALID_SESSION_ID
 * gives 10133, and 10133 gives the English text of the key "The session has expired". Data
 * functions turn the tables into one test row per entry, and further tests cover input outside the
 * tables. The last test ties the second lookup to QVError, which describes itself by its code.
 */
#include "platform/Localization.h"
#include "server/Error.h"
#include "server/QVErrors.h"

#include <QSet>
#include <QtTest>

using namespace qv;

namespace {

// Expected code for one type. Several types may share a code: COMMON_FEATURE_UNAVAILABLE and
// COMMON_DISABLED both give 10105, so a code cannot be turned back into one type. No row uses
// 10001, which keeps known types apart from unknown ones.
struct TypeRow {
    const char* type;
    qint64 code;
};

// The error table as it is documented: every exception type with its code.
const TypeRow kTypes[] = {
    {"COMMON_INTERNAL_SERVER_ERROR", 10100},
    {"COMMON_PARAMETER_NOT_VALID", 10101},
    {"COMMON_DEPRECATED", 10102},
    {"COMMON_NOT_IMPLEMENTED", 10103},
    {"COMMON_SERVER_MAINTENANCE", 10104},
    {"COMMON_FEATURE_UNAVAILABLE", 10105},
    {"COMMON_DISABLED", 10105},
    {"COMMON_GUEST_NOT_AVAILABLE", 10107},
    {"PLAYER_ALREADY_USED_MAIL", 10111},
    {"PRESENCE_INVALID_CHALLENGE", 10112},
    {"PRESENCE_UNKNOWN_LOGIN", 10113},
    {"PRESENCE_UNKNOWN_PLAYER", 10113},
    {"PRESENCE_LOGIN_NOT_GUEST", 10114},
    {"PRESENCE_LOGIN_GUEST", 10115},
    {"PRESENCE_VERSION_NOT_VALID", 10116},
    {"PRESENCE_LOGIN_NOT_CONFIRM", 10117},
    {"PRESENCE_ALREADY_USED_LOGIN", 10118},
    {"PRESENCE_ALREADY_USED_PSEUDO", 10119},
    {"APPLE_PLAYER_WITHOUT_NICKNAME", 10120},
    {"PRESENCE_UNKNOWN_DEVICE", 10121},
    {"PRESENCE_BAD_FORMAT_LOGIN", 10122},
    {"PRESENCE_BAD_FORMAT_PASSWORD", 10123},
    {"PRESENCE_BAD_FORMAT_PSEUDO", 10124},
    {"PRESENCE_LOGIN_ALREADY_CONFIRM", 10125},
    {"PRESENCE_INVALID_PASSWORD", 10126},
    {"PRESENCE_TOO_MANY_PLAYER_FOR_DEVICE", 10128},
    {"PRESENCE_OPEN_CONVERGENCE_TUNNEL", 10129},
    {"PRESENCE_NO_EMAIL_ON_FACEBOOK_ACCOUNT", 10130},
    {"PLAYER_ALREADY_USED_FACEBOOK_ID", 10131},
    {"PLAYER_ALREADY_USED_APPLE_ID", 10132},
    {"SESSION_INVALID_SESSION_ID", 10133},
    {"SESSION_MESSAGE_NOT_VALID", 10134},
    {"TOURNAMENT_INVALID_CATEGORY", 10135},
    {"TOURNAMENT_CATEGORY_EMPTY", 10136},
    {"TOURNAMENT_FINISHED", 10137},
    {"TOURNAMENT_CLOSED", 10138},
    {"TOURNAMENT_CHALLENGE_ALREADY_EXIST", 10139},
    {"TOURNAMENT_CHALLENGE_EXPIRATION", 10140},
    {"GAME_PLAYER_NOT_PLAY_TOURNAMENT", 10141},
    {"GAME_NOT_CURRENT_PLAYER", 10142},
    {"GAME_PLAY_NOT_VALID", 10143},
    {"GAME_BID_NOT_VALID", 10144},
    {"GAME_CARD_NOT_VALID", 10145},
    {"GAME_PLAYER_NOT_FOUND", 10146},
    {"TOURNAMENT_ALREADY_PLAYED_DEVICE", 10147},
    {"GAME_DEAL_ALREADY_PLAYED_DEVICE", 10147},
    {"GAME_BID_INFO_ERROR", 10148},
    {"RESULT_DEAL_NOT_PLAYED", 10149},
    {"GAME_REPLAY_DEAL_NOT_PLAYED", 10149},
    {"SERIE_CLOSED", 10155},
    {"SERIE_PERIOD_PROCESSING", 10156},
    {"SERIE_ALL_TOUR_PLAYED", 10157},
    {"SERIE_TOP_CHALLENGE_CLOSED", 10158},
    {"SERIE_EASY_CHALLENGE_CLOSED", 10158},
    {"SERIE_TOP_CHALLENGE_PERIOD_PROCESSING", 10159},
    {"SERIE_EASY_CHALLENGE_PERIOD_PROCESSING", 10159},
    {"SERIE_TOP_CHALLENGE_ALL_PLAYED", 10160},
    {"SERIE_EASY_CHALLENGE_ALL_PLAYED", 10160},
    {"PLAYER_NO_AVATAR", 10166},
    {"PLAYER_NOT_EXISTING", 10168},
    {"PLAYER_LINK_BLOCKED", 10169},
    {"PLAYER_LINK_NOT_VALID", 10170},
    {"PLAYER_LINK_TOO_MANY", 10171},
    {"PLAYER_NOT_FRIEND", 10172},
    {"PLAYER_NOT_CONNECTED", 10173},
    {"PLAYER_DUEL_IN_PROGRESS", 10174},
    {"PLAYER_MESSAGE_ONLY_FRIEND", 10175},
    {"PRESENCE_PLAYER_ACCOUNT_BLOCKED", 10176},
    {"PLAYER_PSEUDO_CHANGE_UNAUTHORIZED", 10177},
    {"PLAYER_DUEL_STATUS_NOT_VALID", 10190},
    {"COMMON_PARTNER_VERSION_NOT_UPDATED", 10192},
    {"PLAYER_DUEL_ONLY_FRIEND", 10193},
    {"TOURNAMENT_COMMENTS_NO_MORE_AVAILABLE", 10194},
    {"TOURNAMENT_FEDERATION_REGISTRATION_CLOSED", 10199},
    {"TOURNAMENT_FEDERATION_LICENCE_NOT_VALID", 10200},
    {"TOURNAMENT_FEDERATION_LICENCE_NOT_FOUND", 10201},
    {"TOURNAMENT_FEDERATION_LICENCE_ALREADY_USED", 10202},
    {"TOURNAMENT_FEDERATION_NOT_REGISTER", 10203},
    {"TOURNAMENT_FEDERATION_COMING_SOON", 10204},
    {"TOURNAMENT_TBF_LICENCE_VISA_NOT_VALID", 10205},
    {"TOURNAMENT_FFB_REGISTRATION_RESERVED_FOR_3E4E_SERIES", 10206},
    {"TOURNAMENT_FEDERATION_REGISTRATION_NOT_AUTHORIZED_FOR_PLAYER", 10207},
    {"TEAM_UNKNOWN_TEAM", 10208},
    {"TEAM_PLAYER_ALREADY_IN_TEAM", 10209},
    {"TEAM_FULL_TEAM", 10210},
    {"TEAM_PLAYER_NO_TEAM", 10211},
    {"TEAM_NAME_ALREADY_EXISTING", 10212},
    {"TEAM_REQUEST_ALREADY_EXISTING", 10213},
    {"TEAM_REQUEST_NOT_FOUND", 10214},
    {"TEAM_INVALID_COMPOSITION", 10215},
    {"TEAM_PLAYER_NOT_CAPTAIN", 10216},
    {"TOURNAMENT_TEAM_CHANGE_PROCESSING", 10217},
    {"TOURNAMENT_TEAM_CLOSED", 10217},
    {"TEAM_PLAYER_PLAYING_CURRENT_TOUR", 10218},
    {"TEAM_LEAVE_FORBIDDEN", 10219},
    {"MESSAGE_UNKNOWN_CHATROOM", 10220},
    {"MESSAGE_PLAYER_NOT_IN_CHATROOM", 10221},
    {"MESSAGE_UNKNOWN_MESSAGE", 10222},
    {"MESSAGE_FORBIDDEN_LAST_ADMIN", 10223},
    {"TOURNAMENT_PRIVATE_NAME_ALREADY_USED", 10224},
    {"TOURNAMENT_PRIVATE_TOO_MANY_CREATION", 10225},
    {"TOURNAMENT_PRIVATE_PROPERTIES_NOT_FOUND", 10226},
    {"TOURNAMENT_PRIVATE_INVALID_PASSWORD", 10227},
    {"TOURNAMENT_PRIVATE_NO_ACCESS", 10228},
    {"TOURNAMENT_PRIVATE_NOT_AVAILABLE", 10229},
    {"TOURNAMENT_PRIVATE_OWNER_NOT_PLAYER", 10231},
    {"TOURNAMENT_PRIVATE_INVALID_DATE", 10232},
    {"TOURNAMENT_PRIVATE_BLOCKED", 10233},
    {"QUAVINDEL_LIVE_EXCEPTION", 10235},
    {"QUAVINDEL_LIVE_CLOSED", 10236},
    {"NO_TOURNAMENT_AVAILABLE", 10238},
};

// Expected result for one code. With fixed false, the text is a key for L(), even where it reads
// like a finished message, as "Player not found" does; with fixed true, it is the result itself.
// Codes may share a key: 10007 and 10008 both use serverNotResponding.
struct TextRow {
    qint64 code;
    const char* text;
    bool fixed; // returned as written, never looked up
};

// Every code with a row, and the text its row names.
const TextRow kTexts[] = {
    {10000, "Connection error", false},
    {10001, "Unknown Error", false},
    {10002, "Cancelled", true},
    {10003, "Timeout", false},
    {10004, "errorHasOccured", false},
    {10005, "serverDown", false},
    {10006, "updateMandatory", false},
    {10007, "serverNotResponding", false},
    {10008, "serverNotResponding", false},
    {10009, "No more deals", false},
    {10010, "This application requires a valid internet connection", false},
    {10011, "appServerNotResponding", false},
    {10012, "Authentification error", true},
    {10100, "Internal Server Error", false},
    {10101, "Invalid Parameter", false},
    {10102, "Update your application", false},
    {10103, "Not implemented", false},
    {10104, "Maintenance", false},
    {10105, "Functionality unavailable", false},
    {10107, "YouHaveNoAccount", false},
    {10108, "CryptError", false},
    {10111, "Connection error", false},
    {10112, "Invalid Password", false},
    {10113, "Unknown Login", false},
    {10114, "Login is not a guest", false},
    {10115, "Login is a guest", false},
    {10116, "serviceUpdated", false},
    {10117, "accountNotValidated", false},
    {10118, "LoginAlreadyUsed", false},
    {10119, "NickNameAlreadyUsed", false},
    {10120, "ChooseANickname", false},
    {10121, "Unknown Device", false},
    {10122, "InvalidLoginFormat", false},
    {10123, "InvalidPasswordFormat", false},
    {10124, "InvalidNicknameFormat", false},
    {10125, "errorPresenceEmailAlreadyValidated", false},
    {10126, "Invalid Password", false},
    {10128, "errorPresenceTooManyPlayerForDevice", false},
    {10129, "errorAccountNeedsConvergence", false},
    {10130, "errorNoEmailOnFacebookAccount", false},
    {10131, "errorPresenceAlreadyUsedFacebookId", false},
    {10132, "errorPresenceAlreadyUsedAppleId", false},
    {10133, "The session has expired", false},
    {10134, "Message Error", false},
    {10135, "Invalid category", false},
    {10136, "No tournament available", false},
    {10137, "tournamentFinished", false},
    {10138, "Tournament Closed", false},
    {10139, "errorChallengeAlreadyExists", false},
    {10140, "challenge expired", false},
    {10141, "Player not present", false},
    {10142, "Current player error", false},
    {10143, "The bid or card is not valid", false},
    {10144, "The bid is not valid", false},
    {10145, "The card is not valid", false},
    {10146, "Player not found", false},
    {10147, "errorGameAlreadyPlayedOnThisDevice", false},
    {10148, "Connection error", false},
    {10149, "errorHasOccured", false},
    {10150, "No stats", false},
    {10153, "Category not Found", false},
    {10154, "Error listing tournaments", false},
    {10155, "series_closed", false},
    {10156, "Series on computing", false},
    {10157, "serie_all_tour_played", false},
    {10158, "elites_closed", false},
    {10159, "elites_period_change", false},
    {10160, "elites_all_tour_played", false},
    {10165, "invalid character", false},
    {10166, "Picture not found", false},
    {10168, "Player not found", false},
    {10169, "playerBlocked", false},
    {10170, "Player invalid link", false},
    {10171, "Friends number limit reached", false},
    {10172, "player not friend", false},
    {10173, "Player not connected", false},
    {10174, "Ongoing duel", false},
    {10175, "errorPlayerDoesNotAcceptMessages", false},
    {10176, "errorPlayerAccountBlocked", false},
    {10177, "pseudoModifNotAllowed", false},
    {10178, "Parser error", false},
    {10180, "No Data", false},
    {10181, "No Data", false},
    {10182, "No Data", false},
    {10183, "errorMessageRead", true},
    {10184, "Connection failure", false},
    {10190, "PLAYER_DUEL_STATUS_NOT_VALID", false},
    {10191, "PLAYER_DUEL_NOT_EXISTING", false},
    {10192, "playerNeedsUpdate", false},
    {10193, "errorPlayerDoesNotAcceptDuels", false},
    {10194, "errorNoMoreCommentedTournaments", false},
    {10199, "errorFFBRegistrationClosed", false},
    {10200, "invalidFFBLicenseFormat", false},
    {10201, "errorFFBLicenseNotFound", false},
    {10202, "FFBLicenseAlreadyUsed", false},
    {10203, "errorFFBNotRegistered", false},
    {10204, "errorFFBNotAvailable", false},
    {10205, "errorTBFLicenceVisaNotValid", false},
    {10206, "errorFFBTournamentReservedFor3_4Series", false},
    {10207, "errorFederationRegistrationNotAllowed", false},
    {10208, "errorTeamUnknownTeam", false},
    {10209, "errorTeamPlayerAlreadyInTeam", false},
    {10210, "errorTeamFull", false},
    {10211, "errorTeamNoTeam", false},
    {10212, "errorTeamNameAlreadyExists", false},
    {10213, "errorTeamRequestAlreadyExists", false},
    {10214, "errorTeamRequestNotFound", false},
    {10215, "errorTeamInvalidComposition", false},
    {10216, "errorTeamPlayerNotCaptain", false},
    {10217, "errorTeamChangeProcessing", false},
    {10218, "teamChangeCompositionWarning", false},
    {10219, "playerCannotLeaveTeam", false},
    {10220, "errorUnknowChatroom", false},
    {10221, "errorPlayerNotInChatroom", false},
    {10222, "errorUnknowMessage", false},
    {10223, "errorChatForbiddenLastAdmin", false},
    {10224, "errorPTNameAlreadyUsed", false},
    {10225, "privateTournamentLimitReached", false},
    {10226, "errorPTPropertiesNotFound", false},
    {10227, "errorPTInvalidPassword", false},
    {10228, "errorPTNoAccess", false},
    {10229, "errorPTTournamentNotAvailable", false},
    {10231, "errorPTPlayerNotOwner", false},
    {10232, "errorPTCreationInvalidTime", false},
    {10233, "errorPTPlayerBlocked", false},
    {10234, "Socket not available", false},
    {10235, "errorHasOccured", false},
    {10236, "QVLiveUnavailable", false},
    {10237, "errorReplayUnavailable", false},
    {10238, "errorNoAvailableTournament", false},
};

} // namespace

class TestErrors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Fixes the language so that the results do not depend on the machine. everyCodeHasItsText()
    // also demands that a looked-up text differs from its key, which is a statement about the
    // English texts.
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void everyTypeHasItsCode_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("code");
        for (const TypeRow& row : kTypes)
            QTest::newRow(row.type) << QString::fromLatin1(row.type) << row.code;
    }
    // Goes from kTypes to QVErrors only. A type that QVErrors knows beyond the table would go
    // unnoticed here; tableKnowsNoOtherType() covers that side.
    void everyTypeHasItsCode() {
        QFETCH(QString, type);
        QFETCH(qint64, code);
        QCOMPARE(QVErrors::errorForErrorString(type), code);
    }

    // Compares the names in both directions, so a type added to or removed from one side alone
    // fails. A new type therefore needs its row in kTypes and a higher count below; its code is
    // checked by everyTypeHasItsCode().
    void tableKnowsNoOtherType() {
        QSet<QString> documented;
        for (const TypeRow& row : kTypes)
            documented.insert(QString::fromLatin1(row.type));
        // The set drops repeated names, so a row entered twice shows up: 111 rows with one name
        // repeated would leave 110. The fixed count also catches a type that disappears from both
        // tables together.
        QCOMPARE(documented.size(), 111);
        // Kept in a variable because begin() and end() have to come from the same list, and two
        // calls could return two separate ones.
        const QStringList known = QVErrors::exceptionTypes();
        QCOMPARE(QSet<QString>(known.begin(), known.end()), documented);
    }

    void unknownTypesGive10001_data() {
        // An optional column lets the rows tell an absent type from an empty string; both have to
        // give the unknown error.
        QTest::addColumn<std::optional<QString>>("type");
        // This row and the next are near misses of GAME_NOT_CURRENT_PLAYER, which has code 10142.
        // A lookup that ignored case or trimmed blanks would return 10142 for them, so the match
        // has to be exact.
        QTest::newRow("lower case") << std::optional<QString>(QStringLiteral("game_not_current_player"));
        QTest::newRow("trailing blank") << std::optional<QString>(QStringLiteral("GAME_NOT_CURRENT_PLAYER "));
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("absent") << std::optional<QString>();
        QTest::newRow("unknown") << std::optional<QString>(QStringLiteral("SOMETHING_NEW"));
    }
    void unknownTypesGive10001() {
        QFETCH(std::optional<QString>, type);
        QCOMPARE(QVErrors::errorForErrorString(type), QVErrors::kUnknownError);
    }

    void everyCodeHasItsText_data() {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("fixed");
        for (const TextRow& row : kTexts)
            QTest::addRow("%lld", static_cast<long long>(row.code))
                << row.code << QString::fromUtf8(row.text) << row.fixed;
    }
    // For a key, the expected value goes through L() just as the result should. The test therefore
    // checks which key a code uses, not the wording of its English text. A fixed text is compared
    // as it stands.
    void everyCodeHasItsText() {
        QFETCH(qint64, code);
        QFETCH(QString, expected);
        QFETCH(bool, fixed);
        const QString text = QVErrors::stringForError(code);
        if (fixed) {
            QCOMPARE(text, expected);
        } else {
            // On its own, this would also pass for a key without a text if L() handed the key back
            // unchanged, since both sides would then be equal. The check that follows rules this
            // out.
            QCOMPARE(text, L(expected));
            // Every looked-up key has an English text of its own.
            QVERIFY2(text != expected, qPrintable(expected));
        }
    }

    // The first check shows that a lookup of errorMessageRead would give something else. Without
    // it, the comparison for 10183 could pass even if the text were looked up. The other two fixed
    // codes are compared with their literals only.
    void fixedTextsAreNeverLookedUp() {
        // The table has a text for this key; the row still answers the key itself.
        QVERIFY(L(QStringLiteral("errorMessageRead")) != QLatin1String("errorMessageRead"));
        QCOMPARE(QVErrors::stringForError(10183), QStringLiteral("errorMessageRead"));
        QCOMPARE(QVErrors::stringForError(10002), QStringLiteral("Cancelled"));
        QCOMPARE(QVErrors::stringForError(10012), QStringLiteral("Authentification error"));
    }

    // The values sit around and between the rows of kTexts: 9999 is just below the first code,
    // 10013 and 10099 are the ends of the gap before 10100, 10106 and 10151 lie in smaller gaps,
    // and 10241 is past the last code, 10238. 10111 and 10148 do have rows, but with "Connection
    // error" as their key, so the same result is expected.
    void codesWithoutRowGiveConnectionError_data() {
        QTest::addColumn<qint64>("code");
        // The braced list holds int values. The loop variable widens them to qint64, which has to
        // match the type of the column.
        for (qint64 code : {9999, 10013, 10099, 10106, 10111, 10148, 10151, 10241, 0, -1, 503})
            QTest::addRow("%lld", static_cast<long long>(code)) << code;
    }
    // The two lookups fall back differently: an unknown type gives kUnknownError, while an unknown
    // code gives the text for a connection error, for zero and negative values too.
    void codesWithoutRowGiveConnectionError() {
        QFETCH(qint64, code);
        QCOMPARE(QVErrors::stringForError(code), L(QStringLiteral("Connection error")));
    }

    // Both errors get the same domain, code and user info, so only the class makes the difference.
    // Error answers with the description from the user info, while QVError passes over it and uses
    // the text for code 10133. The user info itself stays unchanged, so the server's own text can
    // still be read from it.
    void qvErrorDescribesItselfByTheTable() {
        const QVariantMap userInfo{{Error::kLocalizedDescriptionKey, QStringLiteral("server text")}};
        const ErrorPtr plain = Error::make(QStringLiteral("AnyDomain"), 10133, userInfo);
        // Held through the same pointer type as the plain error, so the text from the table has to
        // appear even for callers that know only Error.
        const ErrorPtr table = QVError::make(QStringLiteral("AnyDomain"), 10133, userInfo);
        QCOMPARE(plain->localizedDescription(), QStringLiteral("server text"));
        QCOMPARE(table->localizedDescription(), L(QStringLiteral("The session has expired")));
        QCOMPARE(table->domain(), QStringLiteral("AnyDomain"));
        QCOMPARE(table->code(), 10133);
        QCOMPARE(table->userInfo(), userInfo);
    }
};

// The lookups need no window, so a core application is enough. The moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestErrors)
#include "tst_errors.moc"
