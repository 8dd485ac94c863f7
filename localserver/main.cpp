/*
 * Parses the command line, configures the assembled server from it, prepares accounts, then
 * listens and hands control to the Qt event loop. The order matters: the data is opened before
 * accounts are applied, so that they change the loaded state, and accounts are applied before the
 * port opens, so that a client finds them in place. A bad step, live step, developer or account
 * value ends the program with status 1 and a message on the error stream. The helpers return false
 * on failure, after printing the reason themselves.
 */
#include "LocalServer.h"
#include "engine/LocalBroadcast.h"
#include "services/LocalGameRoutes.h"
#include "services/LocalLiveRoutes.h"
#include "services/LocalParSolver.h"
#include "services/LocalRoomChatter.h"
#include "services/LocalTeamRobots.h"
#include "state/LocalServerState.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// The result is a constant false, so that a caller can print and give up in one expression, as in
// "return fail(...)" or "save() || fail(...)".
bool fail(const QString& message) {
    std::fprintf(stderr, "qv-localserver: %s\n", qPrintable(message));
    return false;
}

// "PSEUDO:PASSWORD": creates the account or gives it that password; `once` leaves an existing
// account as it is (its password may have been changed in the client since).
bool applyAccount(qv::local::LocalServerState& state, const QString& text, bool once) {
    // The first colon splits the text, so a password may contain colons but a pseudo cannot:
    // "Ann:a:b" gives the pseudo "Ann" and the password "a:b".
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // A position of -1 means no colon and 0 an empty pseudo; a colon at the very end means an
    // empty password. All three are refused before the store is touched.
    if (colon <= 0 || colon == text.size() - 1)
        return fail(QStringLiteral("an account is PSEUDO:PASSWORD"));
    const QString pseudo = text.left(colon);
    const QString password = text.mid(colon + 1);
    bool made = false;
    // createOnce reports through `made` whether the account is new. With createOrReset the flag
    // stays false, which is why the later tests look at `once` as well.
    const auto account = once ? state.accounts().createOnce(pseudo, password, &made)
                              : state.accounts().createOrReset(pseudo, password);
    if (!account)
        return fail(QStringLiteral("cannot create the account %1").arg(pseudo));
    // An account that was already there has not changed, so there is nothing to write and the
    // start goes on as a success.
    if (once && !made)
        return true;
    if (once)
        std::printf("qv-localserver: made the account %s\n", qPrintable(pseudo));
    // The save runs for a new account and for a reset password alike. Its failure counts as a
    // failure of the whole step, so main stops instead of running with an account that would be
    // gone at the next start.
    return state.save() || fail(QStringLiteral("cannot write %1").arg(state.dataPath()));
}

// The first line of a file, or of the standard input for "-", so that no password needs to appear
// on a command line.
std::optional<QString> firstLine(const QString& path) {
    // The file object closes what it opened by name when the function returns.
    QFile file;
    // In the second branch the comma runs setFileName first, and the value of open is the one that
    // counts.
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    // No value means that the source could not be opened. An empty source gives an empty text
    // instead, which applyAccount then refuses because it has no colon.
    if (!opened)
        return std::nullopt;
    // Trimming takes off the line end, "\n" or "\r\n", which would otherwise become part of the
    // password; spaces at either end of the line go with it.
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace

// The local game server of scripts/run: the assembled server on a loopback port.
int main(int argc, char** argv) {
    // The application object comes first because the parser's process() reads its arguments and
    // the event loop at the end belongs to it.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Loopback port"),
                                  QStringLiteral("port"), QStringLiteral("47613"));
    QCommandLineOption dataOption(
        QStringLiteral("data"),
        QStringLiteral("SQLite database that keeps accounts, sessions and games between runs; a "
                       "JSON data file of earlier versions found there is imported once"),
        QStringLiteral("file"));
    QCommandLineOption accountOption(QStringLiteral("account"),
                                     QStringLiteral("Creates the account or resets its password (tests)"),
                                     QStringLiteral("pseudo:password"));
    QCommandLineOption accountFileOption(
        QStringLiteral("account-file"),
        QStringLiteral("Creates the account once, read as PSEUDO:PASSWORD from the first line of the "
                       "file (\"-\" for the standard input)"),
        QStringLiteral("file"));
    QCommandLineOption robotDelayOption(QStringLiteral("robot-delay"),
                                        QStringLiteral("Milliseconds between two robot moves at the table"),
                                        QStringLiteral("ms"), QStringLiteral("450"));
    QCommandLineOption liveStepOption(QStringLiteral("live-step"),
                                      QStringLiteral("Seconds between two steps of a broadcast table"),
                                      QStringLiteral("seconds"), QStringLiteral("3"));
    QCommandLineOption developerOption(
        QStringLiteral("developer"),
        QStringLiteral("The account (by pseudo) that gets the developer privileges and comments the live "
                       "broadcast; nobody has them without it"),
        QStringLiteral("pseudo"));
    QCommandLineOption teamRobotsOption(
        QStringLiteral("team-robots"),
        QStringLiteral(
            "Robot players (Robot Ace, King, Queen and Jack) ask to join each team a player founds, "
            "so that one person can fill a team to five members"));
    parser.addOptions({portOption, dataOption, accountOption, accountFileOption, robotDelayOption,
                       liveStepOption, developerOption, teamRobotsOption});
    // For --help or an unknown option this call ends the program itself, so the code below sees
    // only a command line that could be parsed.
    parser.process(app);

    qv::local::LocalServer local;
    local.server().setRecording(false);
    qv::local::LocalServerState& state = local.state();
    local.gameRoutes().setRobotDelay(parser.value(robotDelayOption).toInt());
    local.teamRobots().setEnabled(parser.isSet(teamRobotsOption));
    local.pars().setBudget(qv::local::LocalParSolver::kBudget);
    local.roomChatter().setAnswerDelay(qv::local::LocalRoomChatter::kAnswerAfterMs);
    bool stepRead = false;
    const double liveStep = parser.value(liveStepOption).toDouble(&stepRead);
    if (!stepRead || liveStep <= 0) {
        fail(QStringLiteral("--live-step takes a positive number of seconds"));
        return 1;
    }
    local.live().broadcast().setStepSeconds(liveStep);
    if (parser.isSet(developerOption)) {
        // An option given with blanks only is an error rather than the same as no option, so a
        // script with an unset variable does not start without its developer unnoticed.
        if (parser.value(developerOption).trimmed().isEmpty()) {
            fail(QStringLiteral("--developer takes the pseudo of an account"));
            return 1;
        }
        local.setDeveloper(parser.value(developerOption).trimmed());
    }
    QString error;
    // Without --data the && stops before open, and the server starts with no stored state read.
    if (parser.isSet(dataOption) && !state.open(parser.value(dataOption), &error)) {
        fail(QStringLiteral("cannot read %1: %2").arg(parser.value(dataOption), error));
        return 1;
    }
    if (parser.isSet(accountFileOption)) {
        const std::optional<QString> line = firstLine(parser.value(accountFileOption));
        if (!line) {
            fail(QStringLiteral("cannot read %1").arg(parser.value(accountFileOption)));
            return 1;
        }
        // The `true` asks for creation only, so running the same script again keeps a password
        // that was changed since.
        if (!applyAccount(state, *line, true))
            return 1;
    }
    // The option may be repeated. These accounts come after the account file, so for a pseudo
    // named in both places the password given here wins.
    for (const QString& account : parser.values(accountOption))
        if (!applyAccount(state, account, false))
            return 1;

    if (!local.listen(quint16(parser.value(portOption).toUInt()))) {
        fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(parser.value(portOption)));
        return 1;
    }
    std::printf("qv-localserver listening on %s\n", qPrintable(local.server().host()));
    // Standard output is buffered when it goes to a pipe or a file. As exec() below does not
    // return while the server runs, a script waiting for the line would not see it without the
    // flush.
    std::fflush(stdout);
    return app.exec();
}
