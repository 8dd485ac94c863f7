/*
 * Checks how two counts become the rows of a two-section table, and how one list of requests is
 * divided between those sections. The table test turns a Layout into a short string through
 * rows(), then checks kinds, heights and indices row by row against the position of the second
 * header. The split test builds records from JSON in both record types, since split accepts either
 * list. Texts are compared after one language is set for the whole run.
 */
#include "platform/Localization.h"
#include "records/PlayerRequest.h"
#include "records/TeamRequest.h"
#include "teams/TeamInviteRows.h"

#include <QJsonObject>
#include <QTest>

using namespace qv;
using Kind = TeamInviteRows::Kind;

namespace {

// h header, r request (with "|" when its line is drawn), n none.
QString rows(const TeamInviteRows::Layout& l) {
    QString out;
    for (int r = 0; r < TeamInviteRows::rowCount(l); ++r) {
        const TeamInviteRows::Row row = TeamInviteRows::row(l, r);
        out += row.kind == Kind::header ? QStringLiteral("h")
               : row.kind == Kind::none ? QStringLiteral("n")
                                        : QStringLiteral("r");
        if (row.separator)
            out += QLatin1Char('|');
    }
    return out;
}

} // namespace

// The invitations screen's sections and where each request goes.
class TestTeamInviteRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Localization::shared().setLanguage(QStringLiteral("en")); }

    void layout_data() {
        QTest::addColumn<int>("received");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("secondHeader");
        // An empty section still takes one row, so the second header stands at 1 + max(received,
        // 1): 3 received puts it at row 4, while 0 and 1 received both put it at row 2.
        QTest::newRow("nothing yet") << 0 << 0 << "hnhn" << 2;
        QTest::newRow("3 received") << 3 << 0 << "hr|r|rhn" << 4;
        QTest::newRow("2 sent: the last row draws no line") << 0 << 2 << "hnhr|r" << 2;
        QTest::newRow("both") << 1 << 2 << "hrhr|r" << 2;
    }
    void layout() {
        QFETCH(int, received);
        QFETCH(int, pending);
        QFETCH(QString, shape);
        QFETCH(int, secondHeader);
        const TeamInviteRows::Layout l{received, pending};
        QCOMPARE(rows(l), shape);
        QCOMPARE(TeamInviteRows::secondHeader(l), secondHeader);
        for (int r = 0; r < TeamInviteRows::rowCount(l); ++r) {
            const bool header = r == 0 || r == secondHeader;
            QCOMPARE(TeamInviteRows::isHeaderRow(l, r), header);
            QCOMPARE(TeamInviteRows::height(l, r), header ? 46 : 70);
            const TeamInviteRows::Row row = TeamInviteRows::row(l, r);
            QCOMPARE(row.section, r < secondHeader ? 0 : 1);
            // The index restarts at 0 in each section. With 1 received and 2 pending the second
            // header is row 2, so rows 3 and 4 give 3 - 2 - 1 = 0 and 4 - 2 - 1 = 1.
            if (row.kind == Kind::request)
                QCOMPARE(row.index, r < secondHeader ? r - 1 : r - secondHeader - 1);
        }
    }

    void splitByAuthor_data() {
        QTest::addColumn<bool>("listForPlayer");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QStringList>("sent");
        // Authors in server order: A player's request, B team's invitation, C no author.
        QTest::newRow("player") << true << QStringList{"B", "C"} << QStringList{"A"};
        QTest::newRow("team") << false << QStringList{"A"} << QStringList{"B", "C"};
    }
    void splitByAuthor() {
        QFETCH(bool, listForPlayer);
        QFETCH(QStringList, received);
        QFETCH(QStringList, sent);
        // C has no author key at all. Both data rows place it beside B, so a missing author counts
        // as the team's: received when a player looks at the list, sent when a team does.
        const QList<QJsonObject> answers{
            {{"ID", "A"}, {"author", "PLAYER"}}, {{"ID", "B"}, {"author", "TEAM"}}, {{"ID", "C"}}};
        // Generic because the two branches below hold lists of different record pointers. A record
        // without an ID gives an empty string instead of being dropped, so it would still make the
        // comparison fail.
        const auto ids = [](const auto& list) {
            QStringList out;
            for (const auto& r : list)
                out << r->ID().value_or(QString());
            return out;
        };
        if (listForPlayer) {
            QList<PlayerRequestPtr> list;
            for (const QJsonObject& o : answers)
                list << PlayerRequest::fromDictionary(o);
            const auto split = TeamInviteRows::split(list, true);
            QCOMPARE(ids(split.requests), received);
            QCOMPARE(ids(split.pendingRequests), sent);
        } else {
            QList<TeamRequestPtr> list;
            for (const QJsonObject& o : answers)
                list << TeamRequest::fromDictionary(o);
            const auto split = TeamInviteRows::split(list, false);
            QCOMPARE(ids(split.requests), received);
            QCOMPARE(ids(split.pendingRequests), sent);
        }
    }

    void textsOfTheRows() {
        QCOMPARE(TeamInviteRows::headerKey(true, 0), QStringLiteral("receivedInvites"));
        QCOMPARE(TeamInviteRows::headerKey(true, 1), QStringLiteral("sentInvites"));
        QCOMPARE(TeamInviteRows::headerKey(false, 0), QStringLiteral("playersRequests"));
        QCOMPARE(TeamInviteRows::headerKey(false, 1), QStringLiteral("invitesByCaptain"));
        // Of the three counts tried only 1 takes the singular word; 0 goes with the plural, as 2
        // does.
        QCOMPARE(TeamInviteRows::membersText(0),
                 QString(QStringLiteral("0 ") + L(QStringLiteral("members"))));
        QCOMPARE(TeamInviteRows::membersText(1), QString(QStringLiteral("1 ") + L(QStringLiteral("member"))));
        QCOMPARE(TeamInviteRows::membersText(2),
                 QString(QStringLiteral("2 ") + L(QStringLiteral("members"))));
    }
};

QTEST_MAIN(TestTeamInviteRows)
#include "tst_teaminviterows.moc"
