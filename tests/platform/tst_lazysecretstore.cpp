/*
 * Checks that LazySecretStore puts off making its real store until the first request, and what
 * happens when none can be made. A counting maker supplies either a seeded MemorySecretStore or
 * nullptr, and send() issues one read, write or remove. Answers may come after the call returns,
 * so the tests run the event loop until the count of answers is right, then check the result and
 * that the maker ran once.
 */
#include "platform/LazySecretStore.h"
#include "platform/MemorySecretStore.h"
#include "platform/SecretStoreMaker.h"

#include <QtTest>

using namespace qv;

namespace {

enum class Request { read, write, remove };

// Sends one request and counts its answers.
void send(SecretStore& store, Request request, int& answers, std::optional<QString>& read, bool& ok) {
    // The callbacks hold the caller's variables by reference and may run after this returns, so
    // the caller must keep those alive until the answer is in.
    switch (request) {
    case Request::read:
        store.read(QStringLiteral("k"), [&](const std::optional<QString>& value) {
            read = value;
            ++answers;
        });
        break;
    case Request::write:
        store.write(QStringLiteral("k"), QStringLiteral("secret"), [&](bool done) {
            ok = done;
            ++answers;
        });
        break;
    case Request::remove:
        store.remove(QStringLiteral("k"), [&](bool done) {
            ok = done;
            ++answers;
        });
        break;
    }
}

} // namespace

// Lets Request be a column type of the test data; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Request)

class TestLazySecretStore : public QObject {
    Q_OBJECT
    int m_made = 0;
    MemorySecretStore* m_memory = nullptr;

    LazySecretStore::Maker maker(bool available) {
        return [this, available]() -> std::unique_ptr<SecretStore> {
            // Counted before the nullptr exit, so a failed attempt counts too.
            ++m_made;
            if (!available)
                return nullptr;
            auto store = std::make_unique<MemorySecretStore>();
            store->setValue(QStringLiteral("k"), QStringLiteral("kept"));
            // Taken before the return gives ownership away; the pointer is good only while the
            // store lives.
            m_memory = store.get();
            return store;
        };
    }

    static void requests_data() {
        QTest::addColumn<Request>("request");
        QTest::newRow("read") << Request::read;
        QTest::newRow("write") << Request::write;
        QTest::newRow("remove") << Request::remove;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so the count starts at 0.
    void init() {
        m_made = 0;
        m_memory = nullptr;
    }

    // Nothing is made until a secret is asked for; then the request reaches the made store, which
    // serves every later request.
    void madeByTheFirstRequest_data() { requests_data(); }
    void madeByTheFirstRequest() {
        QFETCH(Request, request);
        LazySecretStore store(maker(true));
        QVERIFY(!store.isMade());
        QCOMPARE(m_made, 0);
        int answers = 0;
        std::optional<QString> read;
        bool ok = false;
        send(store, request, answers, read, ok);
        QVERIFY(store.isMade());
        QCOMPARE(m_made, 1);
        QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 5000);
        switch (request) {
        case Request::read:
            QCOMPARE(read, std::optional<QString>(QStringLiteral("kept")));
            break;
        case Request::write:
            QVERIFY(ok);
            QCOMPARE(m_memory->values().value(QStringLiteral("k")), QStringLiteral("secret"));
            break;
        case Request::remove:
            QVERIFY(ok);
            QVERIFY(!m_memory->values().contains(QStringLiteral("k")));
            break;
        }
        // The count goes on from 1. After a remove this read finds nothing, but that is still an
        // answer.
        send(store, Request::read, answers, read, ok);
        QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 5000);
        QCOMPARE(m_made, 1);
    }

    // Without a keyring every request still gets its one answer, a failure, never inside the call;
    // the keyring is not looked for again.
    void failsWithoutKeyring_data() { requests_data(); }
    void failsWithoutKeyring() {
        QFETCH(Request, request);
        LazySecretStore store(maker(false));
        for (int i = 0; i < 2; ++i) {
            int answers = 0;
            // Both start as the opposite of a failure, so an answer that sets nothing is noticed.
            std::optional<QString> read = QStringLiteral("unset");
            bool ok = true;
            send(store, request, answers, read, ok);
            QCOMPARE(answers, 0);
            QTRY_COMPARE_WITH_TIMEOUT(answers, 1, 5000);
            // The wait above stops at the first answer; this gives a second, wrong one time to
            // arrive.
            QTest::qWait(10);
            QCOMPARE(answers, 1);
            QCOMPARE(read, request == Request::read ? std::nullopt
                                                    : std::optional<QString>(QStringLiteral("unset")));
            // A read sets only read, so ok keeps its true; write and remove set ok to false and
            // leave "unset" alone.
            QCOMPARE(ok, request == Request::read);
        }
        QCOMPARE(m_made, 1);
    }

    // The keyring store comes from its module; making it asks the keyring nothing.
    void keyringModuleMakesTheStore() {
        const std::unique_ptr<SecretStore> store = loadKeychainStore();
        QVERIFY(store);
    }
};

QTEST_GUILESS_MAIN(TestLazySecretStore)
#include "tst_lazysecretstore.moc"
