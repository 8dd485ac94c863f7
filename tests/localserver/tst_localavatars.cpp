/*
 * Uploads and downloads pictures over HTTP between a signed-in client and a running local server,
 * and compares the results with the account the server holds in memory. The tests share that
 * account and read or alter its avatar directly, without a request. Answers to uploads and
 * downloads come later through callbacks, so the code waits for a call count of one before it
 * looks at what came back.
 */
#include "LocalServerFixture.h"

#include "services/LocalFacebookRoutes.h"

#include "calls/PlayerService.h"
#include "records/PlayerInfo.h"
#include "records/PlayerProfile.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// JPEG loses detail, so a downloaded picture is compared with the decoded stored bytes, not with
// the image drawn here.
QByteArray jpeg(QColor colour) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

// Players' pictures on the local server: what a change stores and what the avatar address serves.
class TestLocalAvatars : public QObject {
    Q_OBJECT

    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_client;
    LocalAccountStore::AccountPtr m_alice;

    // The error is dropped: a null image is the only sign that nothing was served.
    QImage download(const QString& path) {
        int calls = 0;
        QImage got;
        const QUrl url(QStringLiteral("http://%1/quavindel-player/%2?ts=1").arg(m_f->server().host(), path));
        m_client->server->getAvatarWithUrl(url, 1, false, [&](const QImage& image, const ErrorPtr&) {
            ++calls;
            got = image;
        });
        // The waiting macro returns without a value when it fails, which a function returning an
        // image cannot do; the lambda gives it a void function to leave.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000); }();
        return got;
    }

private Q_SLOTS:
    void init() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_alice = m_f->account(QStringLiteral("alice"), QStringLiteral("secret12"));
        // Set before the sign-in, so that the login answer can already tell of a photo.
        m_alice->avatar = jpeg(Qt::darkCyan);
        m_client = m_f->client();
        QVERIFY(m_f->signIn(*m_client, QStringLiteral("alice"), QStringLiteral("secret12")));
    }
    void cleanup() {
        m_client.reset();
        m_alice.reset();
        m_f.reset();
    }

    void onlyAnAcceptedPictureIsStored_data() {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("picture") << jpeg(Qt::darkMagenta) << true << QString();
        QTest::newRow("not a picture") << QByteArray("not a picture at all") << false << QString();
        // A valid picture, so that only the refusal planned for this player can turn it down.
        QTest::newRow("refused for the player")
            << jpeg(Qt::darkMagenta) << false << QStringLiteral("COMMON_PARAMETER_NOT_VALID");
    }
    void onlyAnAcceptedPictureIsStored() {
        QFETCH(QByteArray, sent);
        QFETCH(bool, accepted);
        QFETCH(QString, refusal);
        if (!refusal.isEmpty())
            m_f->server().findChild<LocalFacebookRoutes*>()->avatarRefusals.insert(m_alice->playerID,
                                                                                   refusal);
        // Copied before the upload, since m_alice is the object in which the new picture is looked
        // for afterwards.
        const QByteArray before = m_alice->avatar;
        int calls = 0;
        PlayerInfoPtr info;
        ErrorPtr error;
        PlayerService(*m_client->server)
            .setPlayerAvatarWithImage(sent, [&](const PlayerInfoPtr& i, const ErrorPtr& e) {
                ++calls;
                info = i;
                error = e;
            });
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 5000);
        QCOMPARE(error == nullptr, accepted);
        if (!refusal.isEmpty())
            QCOMPARE(error->code(), qint64(10101));
        // An accepted picture is kept byte for byte as sent, and a refused one leaves the old
        // bytes.
        QCOMPARE(m_alice->avatar, accepted ? sent : before);
        if (accepted)
            QVERIFY(info && info->profile() && info->profile()->hasPhoto());
    }

    void avatarAddressServesTheAccountsPicture() {
        const QString own = QString::number(m_alice->playerID);
        QCOMPARE(download(own + QStringLiteral("/avatar.jpg")), QImage::fromData(m_alice->avatar));
        // A further path segment after the player's ID must not reach the account's picture.
        QVERIFY(download(own + QStringLiteral("/other/avatar.jpg")).isNull());

        m_alice->avatar.clear();
        QVERIFY(download(own + QStringLiteral("/avatar.jpg")).isNull());

        // Players who are not accounts here (robots, generated rankings) keep a picture.
        QVERIFY(!download(QStringLiteral("987654321/avatar.jpg")).isNull());
    }

    void signInTellsWhetherThePlayerHasAPicture() {
        QVERIFY(m_client->login && m_client->login->playerInfo());
        const PlayerInfoPtr info = PlayerInfo::fromDictionary(*m_client->login->playerInfo());
        QVERIFY(info && info->profile() && info->profile()->hasPhoto());
    }
};

QTEST_MAIN(TestLocalAvatars)
#include "tst_localavatars.moc"
