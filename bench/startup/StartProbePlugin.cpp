// Loaded into the program under test through QT_QPA_GENERIC_PLUGINS: at the end of the first
// paint of a widget it writes the monotonic time, the resident memory and which of the libraries
// the client loads only when first used are mapped ("none", or their names joined by commas) to
// QV_STARTPROBE_FILE and ends the program, so the program itself needs no change.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>

#include <ctime>

namespace {

qint64 residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

QByteArray lateLibrariesMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "unknown";
    const QByteArray all = maps.readAll();
    QByteArrayList mapped;
    for (const char* name : {"libQt6WebEngineCore", "libQt6Multimedia", "libQt6Svg", "libqjpeg",
                             "libQt6OpenGLWidgets", "libQt6TextToSpeech"})
        if (all.contains(name))
            mapped.append(name);
    return mapped.isEmpty() ? QByteArray("none") : mapped.join(',');
}

class PaintWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            // Queued, so that the whole first frame is painted before the time is taken.
            QTimer::singleShot(0, this, &PaintWatcher::report);
        }
        return false;
    }

private:
    void report() {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        QFile out(qEnvironmentVariable("QV_STARTPROBE_FILE"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec) + ' ' +
                      QByteArray::number(residentKilobytes()) + ' ' + lateLibrariesMapped() + '\n');
        out.close();
        QCoreApplication::exit(0);
    }
    bool m_seen = false;
};

} // namespace

class StartProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "startprobe.json")
public:
    QObject* create(const QString&, const QString&) override {
        auto* watcher = new PaintWatcher;
        QCoreApplication::instance()->installEventFilter(watcher);
        return watcher;
    }
};

#include "StartProbePlugin.moc"
