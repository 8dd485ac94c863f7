/*
 * Checks how a profile page decides its variant, its layout in the window, its relation buttons
 * and several short texts. The relation between two players is one number made of bits: masksSent
 * checks the new number each action sends, and buttons checks what each number shows. In those
 * tables 1 is following, 2 friend, 4 a pending request, 8 blocked, and 16 together with 4 marks a
 * request the signed-in player sent. A change to the meaning of a bit has to be made in both
 * tables.
 */
#include "community/FriendRules.h"
#include "community/ProfileRules.h"

#include <QtTest>

using namespace qv;

using Button = ProfileRules::Button;
// Lets Button be stored in a QVariant, which the test table columns need. It has to come before
// the first addColumn<Button>, at global scope.
Q_DECLARE_METATYPE(ProfileRules::Button)

class TestProfileRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void variants() {
        // ID -2 is recognised as a robot by the number alone, with a player signed in as 7.
        QCOMPARE(ProfileRules::variantFor(-2, 7), ProfileRules::Variant::robot);
        QCOMPARE(ProfileRules::variantFor(7, 7), ProfileRules::Variant::own);
        QCOMPARE(ProfileRules::variantFor(8, 7), ProfileRules::Variant::other);
        // Before sign-in nobody's page is the own one.
        QCOMPARE(ProfileRules::variantFor(7, std::nullopt), ProfileRules::Variant::other);
    }

    void contentFit_data() {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        // The two limits differ at the edge: a width of 1300 does not pin but 1301 does, while a
        // height of 800 already pins and 799 does not. Each side is decided by itself, as 1300x800
        // shows.
        QTest::newRow("1300x799") << QSize(1300, 799) << false << false;
        QTest::newRow("1301x800") << QSize(1301, 800) << true << true;
        QTest::newRow("1300x800") << QSize(1300, 800) << false << true;
        QTest::newRow("800x600") << QSize(800, 600) << false << false;
    }
    void contentFit() {
        QFETCH(QSize, window);
        const ProfileRules::ContentFit fit = ProfileRules::contentFit(window);
        QTEST(fit.pinRight, "right");
        QTEST(fit.pinBottom, "bottom");
    }

    void masksSent_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<qint64>("sent");
        QTest::newRow("follow") << "follow" << qint64(0) << qint64(1);
        QTest::newRow("unfollow") << "follow" << qint64(1) << qint64(0);
        // Only bit 1 is toggled: 8 becomes 9, so following does not lift a block.
        QTest::newRow("follow keeps block") << "follow" << qint64(8) << qint64(9);
        QTest::newRow("request") << "request" << qint64(0) << qint64(4);
        QTest::newRow("request while following") << "request" << qint64(1) << qint64(5);
        // Removing a friend ends the following as well: 3 is 2 + 1, and 0 is sent.
        QTest::newRow("remove") << "remove" << qint64(3) << qint64(0);
        // 21 is 16 + 4 + 1. Cancelling clears both request bits, 16 and 4, and leaves the
        // following, 1.
        QTest::newRow("cancel") << "cancel" << qint64(21) << qint64(1);
        // 5 is a request, 4, plus following, 1. Accepting swaps the 4 for a 2 and sends 3;
        // refusing, in the next row, just drops the 4 and sends 1.
        QTest::newRow("accept") << "accept" << qint64(5) << qint64(3);
        QTest::newRow("refuse") << "refuse" << qint64(5) << qint64(1);
    }
    void masksSent() {
        QFETCH(QString, action);
        QFETCH(qint64, mask);
        // The last branch takes every action not named before it, so a new action, or a misspelt
        // one, would be tested as "refuse" unless it gets a branch here.
        const qint64 sent = action == u"follow"    ? ProfileRules::followToggled(mask)
                            : action == u"request" ? ProfileRules::friendRequested(mask)
                            : action == u"remove"  ? ProfileRules::friendRemoved(mask)
                            : action == u"cancel"  ? ProfileRules::requestCancelled(mask)
                            : action == u"accept"  ? FriendRules::acceptMask(mask)
                                                   : FriendRules::refuseMask(mask);
        QTEST(sent, "sent");
        // Blocking and unblocking are fixed values, not worked out from the current mask, so
        // neither carries over a follow or friend bit.
        QCOMPARE(ProfileRules::kBlockMask, 8);
        QCOMPARE(ProfileRules::kUnblockMask, 0);
    }

    void buttons_data() {
        QTest::addColumn<qint64>("mask");
        QTest::addColumn<Button>("friendButton");
        QTest::addColumn<Button>("follow");
        QTest::addColumn<Button>("block");
        const Button add{"icon-ajouter", "add", true};
        const Button follow{"icon-suivre", "follow", true};
        const Button block{"icon-bloquer", "block", true};
        const Button friendOn{"icon-ami", "Friend", true};
        QTest::newRow("0 none") << qint64(0) << add << follow << block;
        QTest::newRow("1 follows") << qint64(1) << add << Button{"icon-suivi", "Suivi", true} << block;
        // For a friend the follow button's flag is false whether or not bit 1 is set; the bit only
        // changes the icon and, with it, the title to "Suivi".
        QTest::newRow("2 friend") << qint64(2) << friendOn << Button{"icon-suivre", "follow", false} << block;
        QTest::newRow("3 friend following")
            << qint64(3) << friendOn << Button{"icon-suivre-off", "Suivi", false} << block;
        QTest::newRow("4 request received")
            << qint64(4) << Button{"icon-repondre", "demandeEnAttente", true} << follow << block;
        // A sent request has the same title as a received one, so the icon is all that tells 20
        // from 4.
        QTest::newRow("20 request sent")
            << qint64(4 | 16) << Button{"icon-attente", "demandeEnAttente", true} << follow << block;
        // A block turns the friend button's flag off and makes the block button offer the reverse
        // action.
        QTest::newRow("8 blocked") << qint64(8) << Button{"icon-ajouter-off", "add", false}
                                   << Button{"icon-suivre-off", "follow", false}
                                   << Button{"icon-bloque", "unblock", true};
        // Unlike in the row above, the follow button keeps its flag when bit 1 is set, so an
        // existing following can still be ended during a block.
        QTest::newRow("9 blocked following")
            << qint64(9) << Button{"icon-ajouter-off", "add", false} << Button{"icon-suivi", "Suivi", true}
            << Button{"icon-bloque", "unblock", true};
    }
    void buttons() {
        QFETCH(qint64, mask);
        const ProfileRules::RelationButtons b = ProfileRules::relationButtons(mask);
        QTEST(b.friendButton, "friendButton");
        QTEST(b.follow, "follow");
        QTEST(b.block, "block");
    }

    void nameLine_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << "Ada"
                              << "Lovelace"
                              << "Ada Lovelace";
        // A missing part must leave no stray space before or after the other one.
        QTest::newRow("first only") << "Ada"
                                    << ""
                                    << "Ada";
        QTest::newRow("last only") << ""
                                   << "Lovelace"
                                   << "Lovelace";
        QTest::newRow("none") << ""
                              << ""
                              << "";
    }
    void nameLine() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QTEST(ProfileRules::nameLine(first, last), "expected");
    }

    void playedDealsKey() {
        // English counts no deals in the plural: "0 deals played".
        QCOMPARE(ProfileRules::playedDealsKey(0), QStringLiteral("playedDealNumber"));
        // Only 1 takes the singular key.
        QCOMPARE(ProfileRules::playedDealsKey(1), QStringLiteral("playedDealNumberSing"));
        QCOMPARE(ProfileRules::playedDealsKey(2), QStringLiteral("playedDealNumber"));
        QCOMPARE(ProfileRules::playedDealsKey(12345), QStringLiteral("playedDealNumber"));
    }

    void rankText() {
        QCOMPARE(ProfileRules::rankText(-1, 1254, QStringLiteral("not ranked"), QStringLiteral("-1st")),
                 QStringLiteral("not ranked / 1254)"));
        // The ordinal text is passed in ready made and put before the total; the "not ranked" text
        // goes unused for a real rank.
        QCOMPARE(ProfileRules::rankText(3, 1254, QStringLiteral("not ranked"), QStringLiteral("3rd")),
                 QStringLiteral("3rd / 1254"));
        // Without an ordinal the whole line is empty, so a lone "/ 1254" never appears.
        QCOMPARE(ProfileRules::rankText(3, 1254, QStringLiteral("not ranked"), QString()), QString());
    }

    void playerIDOf_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("int") << QVariant(7) << qint64(7);
        // 2 to the power of 40 does not fit in 32 bits, so this row fails if the ID is narrowed on
        // the way.
        QTest::newRow("longlong") << QVariant(qint64(1) << 40) << (qint64(1) << 40);
        // A double is accepted when it has no fraction, which matters because JSON numbers are
        // often held as doubles.
        QTest::newRow("whole double") << QVariant(12.0) << qint64(12);
        // QVariant could convert this text to 7 by itself, so the rule has to look at the type and
        // not just try a conversion.
        QTest::newRow("text") << QVariant(QStringLiteral("7")) << qint64(-99);
        QTest::newRow("fraction") << QVariant(7.5) << qint64(-99);
        QTest::newRow("none") << QVariant() << qint64(-99);
    }
    void playerIDOf() {
        QFETCH(QVariant, value);
        // -99 stands for "no ID" in the table; no row uses it as a real value.
        QTEST(ProfileRules::playerIDOf(value).value_or(-99), "expected");
    }
};

QTEST_GUILESS_MAIN(TestProfileRules)
#include "tst_profilerules.moc"
