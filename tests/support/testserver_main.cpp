#include "CommunityRoutes.h"
#include "EventRoutes.h"
#include "PlayRoutes.h"
#include "PlayerRoutes.h"
#include "PresenceRoutes.h"
#include "SessionExtraRoutes.h"
#include "SessionRoutes.h"
#include "TestGameServer.h"
#include "WebRoutes.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// The local game server of scripts/run: the test server on a fixed loopback port.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Loopback port"),
                                  QStringLiteral("port"), QStringLiteral("47613"));
    parser.addOption(portOption);
    parser.process(app);

    qv::test::TestGameServer server;
    qv::test::installPlayRoutes(server);
    qv::test::installCommunityRoutes(server);
    qv::test::installEventRoutes(server);
    qv::test::installPlayerRoutes(server);
    qv::test::installPresenceRoutes(server);
    // Extends the sign-in answers of the presence and player routes, so it comes after them.
    qv::test::installSessionRoutes(server);
    qv::test::installSessionExtraRoutes(server);
    qv::test::installWebRoutes(server);
    if (!server.listen(quint16(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "qv-testserver: cannot listen on 127.0.0.1:%s\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("qv-testserver listening on %s\n", qPrintable(server.host()));
    std::fflush(stdout);
    return app.exec();
}
