/*
 * Tests three blocks of the player profile, each built without a page and fed a player record made
 * in memory. A test creates its block through made(), calls updateBlock with the record and
 * compares what the labels and buttons then show. The default locale is state shared by the whole
 * process, and the grouped digits, country names and ordinals expected here depend on it, so it is
 * set before each test and reset after it.
 */
#include "platform/Localization.h"
#include "records/Club.h"
#include "records/Profile.h"
#include "ui/community/AttributedTextLabel.h"
#include "ui/community/ProfileFederationViewController.h"
#include "ui/community/ProfileInformationsViewController.h"
#include "ui/community/ProfileSeriesViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace qv;

namespace {

// A block as the page makes it, without a page.
template <typename Block> std::unique_ptr<Block> made() {
    auto block = std::make_unique<Block>();
    // The widgets have to exist before setup and updates can reach them, so the view is loaded
    // first.
    block->loadViewIfNeeded();
    block->setupBlock(nullptr);
    return block;
}

// Each club field is optional: std::nullopt means the field is absent, which the rows below tell
// apart from a written value.
QVQuaPlayerPtr withClub(std::optional<QString> name, std::optional<QString> city,
                        std::optional<QString> code) {
    QVQuaPlayerPtr p = QVQuaPlayer::create();
    auto club = std::make_shared<Club>();
    club->setName(std::move(name));
    club->setCity(std::move(city));
    club->setCountryCode(std::move(code));
    p->setClub(club);
    return p;
}

} // namespace

class TestProfileBlockViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest also runs this before each data row, so a row that switches the locale does not
    // affect the next.
    void init() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The club's second line: the city and a space, the flag only for a real code, then the
    // country's name; the first line is the name as written, or nothing.
    void clubLines_data() {
        QTest::addColumn<QVQuaPlayerPtr>("player");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("flags");
        // The label's plain text holds this character where the flag image stands, so comparing
        // texts also checks the flag's position.
        const QString flag(QChar::ObjectReplacementCharacter);
        // The code "00" gives neither flag nor country, yet the space after "Nice" stays; the tags
        // in the name must come out as typed.
        QTest::newRow("city with 00") << withClub("BC <b>Nice</b>", "Nice", "00") << "BC <b>Nice</b>"
                                      << "Nice " << 0;
        // The separating space belongs to the city, so without one the line begins with the flag
        // itself.
        QTest::newRow("no city") << withClub("BC", std::nullopt, "FR") << "BC" << flag + " France" << 1;
        QTest::newRow("no name") << withClub(std::nullopt, "Lyon", "FR") << ""
                                 << "Lyon " + flag + " France" << 1;
        QTest::newRow("no code") << withClub("BC", "Lyon", std::nullopt) << "BC"
                                 << "Lyon " << 0;
    }
    void clubLines() {
        QFETCH(QVQuaPlayerPtr, player);
        auto block = made<ProfileFederationViewController>();
        block->updateBlock(player);
        QTEST(block->clubLabel1()->text(), "first");
        QTEST(block->clubLabel2()->text(), "second");
        QTEST(int(block->clubLabel2()->attributedText().attachments().size()), "flags");
    }

    // Counts grouped, the month of creation, and the default text for an empty description; a
    // record without profile rewrites the counts only.
    void information() {
        auto block = made<ProfileInformationsViewController>();
        QVERIFY(block->descriptionTextView()->isReadOnly());
        QVQuaPlayerPtr p = QVQuaPlayer::create();
        p->setNumFriends(1234);
        auto profile = std::make_shared<Profile>();
        // Noon in the middle of a month keeps the expected "03/2014" the same in any time zone.
        profile->setAccountCreationDate(QDateTime(QDate(2014, 3, 10), QTime(12, 0), Qt::UTC));
        profile->setPlayerDescription(QString());
        p->setProfile(profile);
        block->updateBlock(p);
        QCOMPARE(block->friendsValue()->text(), QStringLiteral("1,234"));
        QCOMPARE(block->followedValue()->text(), QStringLiteral("0"));
        QCOMPARE(block->memberSinceValue()->text(), QStringLiteral("03/2014"));
        QCOMPARE(block->descriptionTextView()->toPlainText(), L(QStringLiteral("noDescriptionForPlayer")));
        QCOMPARE(block->memberSinceTitle()->font(), block->blockLineFont());
        QCOMPARE(block->memberSinceValue()->font(), block->blockLineTitleFont());

        // The same block takes a second record, so the month still shown comes from the first one,
        // while the description is emptied instead of getting the default text.
        QVQuaPlayerPtr bare = QVQuaPlayer::create();
        bare->setNumFollowers(7);
        block->updateBlock(bare);
        QCOMPARE(block->followedValue()->text(), QStringLiteral("7"));
        QCOMPARE(block->memberSinceValue()->text(), QStringLiteral("03/2014"));
        QVERIFY(block->descriptionTextView()->toPlainText().isEmpty());
    }

    // The best rank is the locale's ordinal; the history button needs a history.
    void seriesBest_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("ordinal");
        QTest::newRow("en") << "en_US"
                            << "3rd";
        QTest::newRow("fr") << "fr_FR"
                            << "3e";
    }
    void seriesBest() {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        auto block = made<ProfileSeriesViewController>();
        QVQuaPlayerPtr p = QVQuaPlayer::create();
        p->setSerieBest(QStringLiteral("S05"));
        p->setSerieBestRank(3);
        auto status = std::make_shared<SeriesStatus>();
        status->setSerie(QStringLiteral("S06"));
        p->setSerieStatus(status);
        block->updateBlock(p);
        QFETCH(QString, ordinal);
        QVERIFY(block->bestResultLabel2()->text().startsWith(ordinal + QLatin1Char(' ')));
        // The block is never shown, so isVisible() would be false either way; isHidden() tells
        // whether the button itself was hidden.
        QVERIFY(block->historyBtn()->isHidden());
        // The player's record shares this status object, so the history needs no second
        // setSerieStatus, just another update of the block.
        status->setHistory(QStringLiteral("S06-2"));
        block->updateBlock(p);
        QVERIFY(!block->historyBtn()->isHidden());
    }
};

QTEST_MAIN(TestProfileBlockViews)
#include "tst_profileblockviews.moc"
