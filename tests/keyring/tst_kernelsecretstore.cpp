/*
 * Runs KernelSecretStore against the real kernel keyring, one request at a time. The read, write
 * and remove helpers each start a request, spin the event loop until its callback has run and hand
 * back a Reply, so the tests read as plain sequences. Warnings and misbehaving callbacks gather in
 * members shared by the tests: init clears the first, cleanup checks and resets the second. The
 * first write, in initTestCase, decides whether the tests run at all.
 */
#include "keyring/KernelSecretStore.h"

#include <QUuid>
#include <QtTest>

using namespace qv;

namespace {

const QString kService = QStringLiteral("org.quavindel.tests");
// cleanup removes just these keys, so a test that writes another one has to remove it itself. Two
// share a server and two share a field name, which shows up a store that mixes up either part.
const QStringList kKeys{QStringLiteral("server/7/password"), QStringLiteral("server/7/token"),
                        QStringLiteral("server/8/password")};

// One request's answers, counted.
struct Reply {
    int count = 0;
    std::optional<QString> value;
    bool ok = false;
};

} // namespace

// The kernel's keyring of the user, for real, under a profile of this run's own that nothing else
// reads; every key the tests may have made is removed after each of them.
class TestKernelSecretStore : public QObject {
    Q_OBJECT
    const QString m_profile = QStringLiteral("/tests/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList m_warnings;
    // The helpers return a Reply, where QVERIFY's bare return cannot stand, so they note the fault
    // here and cleanup fails the test.
    bool m_misanswered = false; // a reply came at once, never, or twice

    std::unique_ptr<KernelSecretStore> make(const QString& service, const QString& profile) {
        return std::make_unique<KernelSecretStore>(service, profile,
                                                   [this](const QString& message) { m_warnings << message; });
    }

    // Each reply comes later, and once.
    bool answered(Reply& reply) {
        // A count above zero before the event loop has run means the callback came from inside the
        // request itself.
        if (reply.count != 0)
            return false;
        if (!QTest::qWaitFor([&] { return reply.count > 0; }, 5000))
            return false;
        // Lets a second callback that is already queued run before the count is judged.
        QCoreApplication::processEvents();
        return reply.count == 1;
    }
    Reply read(SecretStore& store, const QString& key) {
        Reply reply;
        store.read(key, [&reply](const std::optional<QString>& value) {
            reply.value = value;
            ++reply.count;
        });
        // The |= keeps a fault noted by an earlier request, and unlike || it runs answered() every
        // time, which the wait depends on.
        m_misanswered |= !answered(reply);
        return reply;
    }
    Reply write(SecretStore& store, const QString& key, const QString& value) {
        Reply reply;
        store.write(key, value, [&reply](bool ok) {
            reply.ok = ok;
            ++reply.count;
        });
        m_misanswered |= !answered(reply);
        return reply;
    }
    Reply remove(SecretStore& store, const QString& key) {
        Reply reply;
        store.remove(key, [&reply](bool ok) {
            reply.ok = ok;
            ++reply.count;
        });
        m_misanswered |= !answered(reply);
        return reply;
    }

private Q_SLOTS:
    void initTestCase() {
        const auto store = make(kService, m_profile);
        const Reply first = write(*store, kKeys[0], QStringLiteral("probe"));
        QCOMPARE(first.count, 1);
        // The store's own warnings become the reason for the skip, and QSKIP here skips every test
        // of the class.
        if (!first.ok)
            QSKIP(qPrintable(QStringLiteral("the kernel keeps no keys here: ") + m_warnings.join(u' ')));
    }
    void init() { m_warnings.clear(); }
    void cleanup() {
        // The test's own flag is taken out first, since the removals below may set it again, and
        // it is checked only after them, so a misanswered request does not leave keys behind.
        const bool misanswered = std::exchange(m_misanswered, false);
        const auto store = make(kService, m_profile);
        // Most tests leave some of these keys unwritten, so this also requires that removing an
        // absent key succeeds.
        for (const QString& key : kKeys)
            QVERIFY(remove(*store, key).ok);
        QVERIFY(!misanswered);
        QVERIFY(!m_misanswered);
    }

    void roundTrip() {
        const auto store = make(kService, m_profile);
        const QString& key = kKeys[0];
        // The probe written by initTestCase is still there when this test runs first, because
        // cleanup follows test functions only.
        QVERIFY(remove(*store, key).ok);
        QCOMPARE(read(*store, key).value, std::nullopt);
        QVERIFY(write(*store, key, QStringLiteral("first secret")).ok);
        QCOMPARE(read(*store, key).value, QStringLiteral("first secret"));
        // Each é takes two bytes in UTF-8 and in UTF-16 alike, so this is 6000 bytes of text
        // outside ASCII, written over a shorter value.
        const QString long_(3000, u'é');
        QVERIFY(write(*store, key, long_).ok);
        QCOMPARE(read(*store, key).value, long_);
        // An empty secret is still a kept one: it must read back as a value, not as the nullopt of
        // a missing key.
        QVERIFY(write(*store, kKeys[1], QString()).ok);
        QCOMPARE(read(*store, kKeys[1]).value, QString());
        QCOMPARE(read(*store, key).value, long_);
        // Another store of the same profile, as at the next start.
        QCOMPARE(read(*make(kService, m_profile), key).value, long_);
        QVERIFY(remove(*store, key).ok);
        QCOMPARE(read(*store, key).value, std::nullopt);
        QVERIFY(remove(*store, key).ok);
        QCOMPARE(read(*store, kKeys[2]).value, std::nullopt);
        QCOMPARE(read(*store, kKeys[1]).value, QString());
        // Reading or removing a missing key is an ordinary result, so it gives no warning.
        QCOMPARE(m_warnings, QStringList());
    }

    // Two profiles, or two services, never read or remove each other's keys.
    void apart_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("profile");
        // Each row changes one of the two names and keeps the other, so each must separate the
        // keys by itself.
        QTest::newRow("another profile") << kService << m_profile + QStringLiteral("-other");
        QTest::newRow("another service") << kService + QStringLiteral(".other") << m_profile;
    }
    void apart() {
        QFETCH(QString, service);
        QFETCH(QString, profile);
        const auto mine = make(kService, m_profile);
        const auto other = make(service, profile);
        QVERIFY(write(*mine, kKeys[0], QStringLiteral("mine")).ok);
        QCOMPARE(read(*other, kKeys[0]).value, std::nullopt);
        QVERIFY(write(*other, kKeys[0], QStringLiteral("other")).ok);
        QCOMPARE(read(*mine, kKeys[0]).value, QStringLiteral("mine"));
        // cleanup looks only under the test's own service and profile, so this removal also clears
        // what was written through the other store.
        QVERIFY(remove(*other, kKeys[0]).ok);
        QCOMPARE(read(*mine, kKeys[0]).value, QStringLiteral("mine"));
        QCOMPARE(read(*other, kKeys[0]).value, std::nullopt);
    }

    // A value the kernel will not take fails with a warning that names the key, never the secret,
    // and the value kept before stays.
    void refusedValue() {
        const auto store = make(kService, m_profile);
        QVERIFY(write(*store, kKeys[2], QStringLiteral("kept")).ok);
        // That makes 40007 characters, where a kernel key of type "user" holds at most 32767
        // bytes. The prefix is the mark searched for in the warning.
        const QString tooLong = QStringLiteral("secret-") + QString(40000, u'x');
        const Reply refused = write(*store, kKeys[2], tooLong);
        QCOMPARE(refused.count, 1);
        QVERIFY(!refused.ok);
        QCOMPARE(m_warnings.size(), 1);
        QVERIFY(m_warnings.first().contains(kKeys[2]));
        QVERIFY(!m_warnings.first().contains(QLatin1String("secret-")));
        // Fails for a store that drops the old value before it knows that the new one is taken.
        QCOMPARE(read(*store, kKeys[2]).value, QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestKernelSecretStore)
#include "tst_kernelsecretstore.moc"
