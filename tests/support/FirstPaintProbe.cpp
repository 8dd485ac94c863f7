/*
 * Runs the client as a child process in a throw-away home and turns the outcome into either an
 * error text or the probe's figures. The probe is handed over purely through environment variables
 * and reports through a file in that home, so the file has to be read before the function returns
 * and the directory is removed.
 */
#include "FirstPaintProbe.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

FirstPaintRun runToFirstPaint(const QString& program, const QString& platform, const QString& probePlugins) {
    FirstPaintRun run;
    // Nothing of another run or of the machine's user is read.
    QTemporaryDir home;
    if (!home.isValid())
        return {QStringLiteral("no temporary home"), {}};
    for (const char* dir : {"config", "data", "cache", "runtime"})
        QDir(home.path()).mkpath(QLatin1String(dir));
    // The XDG rules want the runtime directory open to its owner alone.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString probeFile = home.filePath(QStringLiteral("probe.txt"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display to borrow GL from, as on a machine without one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("QT_PLUGIN_PATH"), probePlugins);
    // Qt loads the generic plugins named here at start-up, looking in QT_PLUGIN_PATH as well, so
    // the client itself needs no change.
    env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("qvstartprobe"));
    env.insert(QStringLiteral("QV_STARTPROBE_FILE"), probeFile);

    QProcess client;
    client.setProcessEnvironment(env);
    client.setProcessChannelMode(QProcess::MergedChannels);
    client.start(program, {});
    if (!client.waitForStarted(30000))
        return {client.errorString(), {}};
    if (!client.waitForFinished(120000)) {
        client.kill();
        // Lets the killed process end before its home is deleted.
        client.waitForFinished(5000);
        return {QStringLiteral("the client neither painted nor ended"), {}};
    }
    const QByteArray output = client.readAll();
    // A crash or a non-zero exit code returns the client's merged output as the error.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return {QString::fromLocal8Bit(output), {}};
    QFile probe(probeFile);
    if (!probe.open(QIODevice::ReadOnly))
        return {QStringLiteral("the client ended without painting"), {}};
    // Trimming keeps a final line break out of the last field.
    run.fields = probe.readAll().trimmed().split(' ');
    return run;
}
