/*
 * Checks how relation masks, names, contact data and typing pauses turn into what the friends and
 * search pages show. Qt Test runs the private slots in order, and a slot whose name ends in _data
 * fills the table that its namesake then reads row by row with QFETCH. Inputs are built as JSON
 * objects and passed through the same factories that turn dictionaries into records, so key names
 * are tested along with the rules. No state passes from one test to the next: each builds its own
 * records, and the one timed test drives a manual clock instead of sleeping.
 */
#include "ManualClock.h"

#include "community/FriendRules.h"
#include "community/Person.h"
#include "community/PlayerSearchRules.h"
#include "community/SearchDelay.h"
#include "records/QVPlayerLight.h"
#include "records/SearchResult.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace qv;
using namespace qv::test;
using RowButton = PlayerSearchRules::RowButton;

// Lets the enum travel through a QVariant, which addColumn and QFETCH need for the button column.
// The macro specialises a template, so it has to stay at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(PlayerSearchRules::RowButton)

namespace {

// Gives a player just enough fields for the mask rules; the pseudo is derived from the id, so
// player 2 is "p2".
QVPlayerLightPtr player(qint64 id, qint64 mask) {
    return QVPlayerLight::playerWithDictionary(
        QJsonObject{{"playerID", id}, {"pseudo", QStringLiteral("p%1").arg(id)}, {"relationMask", mask}});
}

} // namespace

// The rules of the friends page and of the player search, apart from any screen.
class TestCommunityRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The masks are sums of bits: 1 followed, 2 friend, 4 request, 8 blocked, and 16 added to 4
    // when the request is the player's own. Following never changes the button, so each odd mask
    // expects the same result as the even one just below it.
    void rowButton_data() {
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<RowButton>("button");
        QTest::newRow("nobody") << 0ll << RowButton::add;
        QTest::newRow("followed") << 1ll << RowButton::add;
        QTest::newRow("friend") << 2ll << RowButton::hidden;
        QTest::newRow("friend and followed") << 3ll << RowButton::hidden;
        // Bit 4 alone means the other side asked, so no button is offered; 20 is 16 + 4, and the
        // extra 16 is what turns the same request into a pending one.
        QTest::newRow("their request") << 4ll << RowButton::hidden;
        QTest::newRow("my request") << 20ll << RowButton::pending;
        QTest::newRow("my request while following") << 21ll << RowButton::pending;
        QTest::newRow("blocked") << 8ll << RowButton::blocked;
        QTest::newRow("blocked while following") << 9ll << RowButton::blocked;
        // In two's complement -1 has every bit set, so a bare bit test would see a friend and a
        // blocked player at once. A negative mask is expected to act like 0 instead.
        QTest::newRow("negative has no bits") << -1ll << RowButton::add;
    }
    void rowButton() {
        QFETCH(qint64, mask);
        QFETCH(RowButton, button);
        QCOMPARE(PlayerSearchRules::rowButton(mask), button);
        // A request keeps the other bits and adds the pending one.
        QCOMPARE(PlayerSearchRules::requestMask(mask) & 4, 4);
    }

    // The offset depends on the exact text of the description, not on whether it looks blank. A
    // description joins two names with one blank, so a single blank means there are no names and
    // gives 0, while two blanks already count as content and give 10.
    void pseudoCenterY_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("offset");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("one blank: both names absent") << QStringLiteral(" ") << 0;
        QTest::newRow("first name") << QStringLiteral("Ann ") << 10;
        QTest::newRow("two blanks") << QStringLiteral("  ") << 10;
    }
    void pseudoCenterY() {
        QFETCH(QString, description);
        QFETCH(int, offset);
        QCOMPARE(PlayerSearchRules::pseudoCenterY(description), offset);
    }

    // Follows one search row through SearchResult into a Person. The mask 21 (16 + 4 + 1) must
    // arrive unchanged, since the button rule reads its separate bits.
    void personFromSearchResult() {
        const SearchResultPtr result = SearchResult::fromDictionary(QJsonObject{{"playerID", 42},
                                                                                {"pseudo", "alice"},
                                                                                {"connected", true},
                                                                                {"country", "FR"},
                                                                                {"serie", "S03"},
                                                                                {"relationMask", 21},
                                                                                {"avatar", true},
                                                                                {"message", "hi"},
                                                                                {"firstName", "Al"},
                                                                                {"lastName", "Ice"}});
        const Person p = Person::fromSearchResult(*result);
        QCOMPARE(p.type, qint32(Person::player));
        QCOMPARE(p.playerID, 42);
        QCOMPARE(p.pseudo, QStringLiteral("alice"));
        // The row has no key for fbInstalled, yet the flag is expected to be set on a person made
        // from a search result.
        QVERIFY(p.connected && p.hasAvatar && p.fbInstalled);
        QCOMPARE(p.countryCode, QStringLiteral("FR"));
        QCOMPARE(p.serie, QStringLiteral("S03"));
        QCOMPARE(p.relationMask, 21);
        QCOMPARE(p.description(), QStringLiteral("Al Ice"));
        // The search row does not carry the request message.
        QVERIFY(!p.requestMessage);
    }

    // An invalid QVariant stands for a name that is absent, which differs from an empty string.
    // The joining blank stays in the description even when a name is missing ("Ann " or " Lee"),
    // whereas contactName drops it and has no value when both names are absent.
    void description_data() {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QVariant>("name");
        QTest::newRow("both") << QVariant("Ann") << QVariant("Lee") << "Ann Lee" << QVariant("Ann Lee");
        QTest::newRow("first only") << QVariant("Ann") << QVariant() << "Ann " << QVariant("Ann");
        QTest::newRow("last only") << QVariant() << QVariant("Lee") << " Lee" << QVariant("Lee");
        QTest::newRow("none") << QVariant() << QVariant() << " " << QVariant();
    }
    void description() {
        QFETCH(QVariant, first);
        QFETCH(QVariant, last);
        QFETCH(QString, description);
        QFETCH(QVariant, name);
        Person p;
        // The optional is assigned only for a valid variant; converting an invalid one would store
        // an empty string and the absent case would no longer be tested.
        if (first.isValid())
            p.firstName = first.toString();
        if (last.isValid())
            p.lastName = last.toString();
        QCOMPARE(p.description(), description);
        QCOMPARE(p.contactName().has_value(), name.isValid());
        if (name.isValid())
            QCOMPARE(*p.contactName(), name.toString());
    }

    // With no address there is no list at all, rather than an empty one. The work address is set
    // first but must come second once a home address exists, so the order is fixed by kind and not
    // by assignment.
    void emails() {
        Person p;
        QVERIFY(!p.getEmails());
        p.workEmail = QStringLiteral("w@x.localhost");
        QCOMPARE(*p.getEmails(), QStringList{QStringLiteral("w@x.localhost")});
        p.homeEmail = QStringLiteral("h@x.localhost");
        QCOMPARE(*p.getEmails(),
                 (QStringList{QStringLiteral("h@x.localhost"), QStringLiteral("w@x.localhost")}));
    }

    // Friends first, then the invitable contacts; a picture address is kept only over https.
    void facebookContacts() {
        // Builds one contact as the answer nests it, with the picture address under picture, data,
        // url. A null argument leaves its key out altogether, which is how a missing last name or
        // picture is represented.
        const auto entry = [](const char* id, const char* first, const char* last, const char* picture) {
            QJsonObject o{{"id", id}, {"name", first}};
            if (first)
                o.insert("first_name", first);
            if (last)
                o.insert("last_name", last);
            if (picture)
                o.insert("picture", QJsonObject{{"data", QJsonObject{{"url", picture}}}});
            return o;
        };
        // Only this entry carries the installed key, and its name is replaced by the full "Ann
        // Lee", so fullName can be told apart from the first name.
        QJsonObject installed = entry("11", "Ann", "Lee", nullptr);
        installed.insert("installed", true);
        installed.insert("name", "Ann Lee");
        const QJsonObject answer{
            {"friends", QJsonObject{{"data", QJsonArray{installed, entry("12", "Bo", nullptr, nullptr)}}}},
            {"invitable_friends",
             QJsonObject{{"data", QJsonArray{entry("t1", "Cy", "Dee", "https://img.localhost/cy.jpg"),
                                             entry("t2", "Di", nullptr, "http://img.localhost/di.jpg"),
                                             entry("t3", "Ed", nullptr, "javascript:alert(1)")}}}}};
        // An entry whose picture address is refused still yields a person: all five contacts come
        // back, and only the pictures of t2 (http) and t3 (javascript) are dropped.
        const QList<Person> people = Person::fromFacebookContacts(answer);
        QCOMPARE(people.size(), 5);
        QStringList ids;
        for (const Person& p : people) {
            ids << p.fbID.value_or(QString());
            QCOMPARE(p.type, qint32(Person::facebookContact));
        }
        QCOMPARE(ids, (QStringList{"11", "12", "t1", "t2", "t3"}));
        QVERIFY(people[0].fbInstalled);
        QVERIFY(!people[1].fbInstalled);
        QCOMPARE(people[0].fullName, QStringLiteral("Ann Lee"));
        QCOMPARE(people[1].lastName, std::nullopt);
        QVERIFY(!people[2].fbInstalled);
        QCOMPARE(people[2].pictureURL, QStringLiteral("https://img.localhost/cy.jpg"));
        QVERIFY(!people[3].pictureURL);
        QVERIFY(!people[4].pictureURL);
        // An answer without either list gives no people, so callers need not test for the keys
        // first.
        QVERIFY(Person::fromFacebookContacts(QJsonObject()).isEmpty());
    }

    // Accepting clears the request bit and sets the friend bit while the follow bit survives: 5 (4
    // + 1) becomes 3 (2 + 1). Refusing clears both the request and friend bits, so 5 becomes 1 and
    // an existing friend's 2 becomes 0.
    void answerMasks_data() {
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<qint64>("accepted");
        QTest::addColumn<qint64>("refused");
        QTest::newRow("follower with a request") << 5ll << 3ll << 1ll;
        QTest::newRow("request") << 4ll << 2ll << 0ll;
        QTest::newRow("already a friend") << 2ll << 2ll << 0ll;
    }
    void answerMasks() {
        QFETCH(qint64, mask);
        QFETCH(qint64, accepted);
        QFETCH(qint64, refused);
        QCOMPARE(FriendRules::acceptMask(mask), accepted);
        QCOMPARE(FriendRules::refuseMask(mask), refused);
    }

    // The requests the player sent are not requests received; the order stays.
    void requestsReceived() {
        // Mask 20 has bit 4 as well, so testing that bit alone would let player 2 through; bit 16
        // rules it out. Mask 5 still counts as received, and the null entry must be skipped
        // without being dereferenced.
        const QList<QVPlayerLightPtr> pending{player(1, 4), player(2, 20), player(3, 5), nullptr};
        QList<qint64> ids;
        for (const QVPlayerLightPtr& p : FriendRules::requestsReceived(pending))
            ids << p->playerID();
        QCOMPARE(ids, (QList<qint64>{1, 3}));
    }

    // A count of zero leaves the title bare instead of showing "(0)".
    void segmentTitle() {
        QCOMPARE(FriendRules::segmentTitle(QStringLiteral("Friends"), 0), QStringLiteral("Friends"));
        QCOMPARE(FriendRules::segmentTitle(QStringLiteral("Friends"), 3), QStringLiteral("Friends (3)"));
    }

    // Three characters arm nothing; the fourth arms two seconds; each change starts them again; a
    // shorter text disarms.
    void searchDelay() {
        // The clock is moved by hand, so the waits below are exact and take no real time.
        ManualClock clock;
        SearchDelay delay;
        delay.changed(QStringLiteral("ali"));
        QVERIFY(!delay.isArmed());
        clock.advance(5);
        QVERIFY(!delay.takeIfDue());
        delay.changed(QStringLiteral("alic"));
        QVERIFY(delay.isArmed());
        clock.advance(1.5);
        QVERIFY(!delay.takeIfDue());
        // By the next check 3 seconds have passed since "alic" but only 1.5 since this change, so
        // nothing is due. Another 0.5 brings it to exactly 2, which already counts as due.
        delay.changed(QStringLiteral("alice"));
        clock.advance(1.5);
        QVERIFY(!delay.takeIfDue());
        clock.advance(0.5);
        QVERIFY(delay.takeIfDue());
        // Taking the search disarms the delay, so one pause in typing starts one search even if
        // takeIfDue is polled again.
        QVERIFY(!delay.isArmed());
        QVERIFY(!delay.takeIfDue());
        // The same text as before arms the delay again; dropping to two characters must then
        // cancel it, even after more than the full wait.
        delay.changed(QStringLiteral("alice"));
        delay.changed(QStringLiteral("al"));
        clock.advance(3);
        QVERIFY(!delay.takeIfDue());
    }
};

// A core application is enough because no test opens a window. The generated moc source has to be
// included after the class, since the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCommunityRules)
#include "tst_communityrules.moc"
