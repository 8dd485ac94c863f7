/*
 * Sends one login request over HTTPS to a local test server, once with a certificate signed by a
 * CA that the openssl command makes and once with a self-signed one. initTestCase writes keys and
 * certificates into a temporary folder and adds the CA to Qt's default TLS configuration, so it
 * has to succeed before either test can mean anything. Each test loads a certificate into the
 * server and leaves the exchange to callOver, which waits for the client's callback.
 * cleanupTestCase puts the process-wide default back.
 */
#include "TestGameServer.h"

#include "platform/UserDefaults.h"
#include "server/CoreServer.h"

#include <QFile>
#include <QNetworkReply>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;
using qv::test::ScriptedAnswer;
using qv::test::TestGameServer;

// TLS is always verified: a server whose certificate chains to a trusted CA is reached, one with a
// certificate nobody vouches for is refused with an error. The CA is made here, for this run only.
class TestTls : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Stays null if initTestCase skips or fails before saving the default, which tells
    // cleanupTestCase that there is nothing to restore.
    QSslConfiguration m_originalDefault;

    // Blocks until the command ends. A program that cannot start, a run over 30 seconds, a crash
    // and a non-zero exit code all give false, with stderr in the log. Relative file names in the
    // arguments land in the temporary folder, because it is the working directory.
    bool openssl(const QStringList& arguments) {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral("openssl"), arguments);
        if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning().noquote() << "openssl" << arguments.join(' ') << p.readAllStandardError();
            return false;
        }
        return true;
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Gives a null configuration if either file cannot be opened. The key is read as an elliptic
    // curve key, so it must match the key type that initTestCase asks openssl for.
    QSslConfiguration serverConfiguration(const char* certificate, const char* key) const {
        QFile c(path(certificate));
        QFile k(path(key));
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return {};
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&c, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(&k, QSsl::Ec, QSsl::Pem));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone); // the server asks no client certificate
        return configuration;
    }

    // Returns the number of callbacks and the last error. A count of 0 means that the wait ran
    // out. The callback shares ownership of the outcome, so it stays valid even if it is called
    // after this function has given up.
    std::shared_ptr<std::pair<int, ErrorPtr>> callOver(TestGameServer& server) {
        CoreServer client;
        client.setProtocolStr(QStringLiteral("https://"));
        client.setServer(
            TargetServer(TargetServer::TargetServerID::production, QStringLiteral("TLS"), server.host()));
        auto outcome = std::make_shared<std::pair<int, ErrorPtr>>(0, nullptr);
        client.send(ApiRequest::make(APIService::presence, QStringLiteral("login")),
                    [outcome](const Answer&, const ErrorPtr& error) {
                        ++outcome->first;
                        outcome->second = error;
                    });
        QDeadlineTimer deadline(qv::test::stretchedWait(10000));
        // The callback depends on events being handled, so the wait has to pump the loop. Each
        // pass is capped at 20 ms to let the deadline be checked again.
        while (outcome->first == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents(); // let the finished reply be deleted with the client
        return outcome;
    }

private Q_SLOTS:
    void initTestCase() {
        UserDefaults::useTemporaryStore();
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS backend");
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            QSKIP("The openssl command is needed to make the test CA");
        QVERIFY(m_dir.isValid());
        QFile ext(path("server.ext"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        // The certificate names the loopback address it is served on, so the name check passes and
        // trust is decided by the signature alone.
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "keyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n");
        // Closing flushes the buffered text to disk before openssl reads the file.
        ext.close();
        // Shared by the three key requests. With -nodes the keys are written unencrypted, so
        // openssl asks for no passphrase and QSslKey needs none.
        const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        // The test CA.
        QVERIFY(openssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                    "/CN=Test CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                    "keyUsage=critical,keyCertSign,cRLSign"}));
        // A server certificate signed by it.
        QVERIFY(
            openssl(QStringList{"req"} + ec +
                    QStringList{"-keyout", "trusted.key", "-out", "trusted.csr", "-subj", "/CN=127.0.0.1"}));
        // The extensions are given at signing time, since openssl does not carry them over from
        // the request by default.
        QVERIFY(openssl({"x509", "-req", "-in", "trusted.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "trusted.pem", "-days", "2", "-extfile", "server.ext"}));
        // A self-signed certificate for the same address that no one vouches for.
        QVERIFY(openssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "unknown.key", "-out", "unknown.pem", "-days", "2", "-subj",
                                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"}));

        // Trust the test CA the way an installed CA is trusted: in the default configuration.
        m_originalDefault = QSslConfiguration::defaultConfiguration();
        // Works on a copy, so the saved default stays free of the test CA.
        QSslConfiguration trusting = m_originalDefault;
        trusting.addCaCertificates(path("ca.pem"));
        QSslConfiguration::setDefaultConfiguration(trusting);
    }

    void cleanupTestCase() {
        if (!m_originalDefault.isNull())
            QSslConfiguration::setDefaultConfiguration(m_originalDefault);
    }

    void trustedCertificateIsAccepted() {
        TestGameServer server;
        QVERIFY(server.listenTls(serverConfiguration("trusted.pem", "trusted.key")));
        server.setAnswer("presence", "login", ScriptedAnswer::data(true));
        const auto outcome = callOver(server);
        QCOMPARE(outcome->first, 1);
        QVERIFY2(!outcome->second,
                 outcome->second ? qPrintable(outcome->second->localizedDescription()) : "");
        QCOMPARE(server.requests().size(), 1);
    }

    // Same address and same scripted answer as in the accepted case, so the missing trust is what
    // makes the difference.
    void unknownCertificateIsRefused() {
        TestGameServer server;
        QVERIFY(server.listenTls(serverConfiguration("unknown.pem", "unknown.key")));
        server.setAnswer("presence", "login", ScriptedAnswer::data(true));
        const auto outcome = callOver(server);
        QCOMPARE(outcome->first, 1);
        // Ends the test on a null error before the next lines dereference it.
        QVERIFY(outcome->second);
        QCOMPARE(outcome->second->domain(), kErrorDomainTransport);
        QCOMPARE(outcome->second->code(), qint64(QNetworkReply::SslHandshakeFailedError));
        QCOMPARE(server.requests().size(), 0); // nothing was said over the unverified channel
    }
};

QTEST_GUILESS_MAIN(TestTls)
#include "tst_tls.moc"
