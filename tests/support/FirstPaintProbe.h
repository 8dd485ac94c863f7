#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Starts a client program in a new user's empty home, without a display, with the start-up
// benchmark's probe loaded, and waits until the probe ends it at the end of its first paint.
struct FirstPaintRun {
    QString error;            // empty when the client painted and ended cleanly
    QList<QByteArray> fields; // the probe's figures: time, resident memory, heavy modules loaded
};

FirstPaintRun runToFirstPaint(const QString& program, const QString& platform, const QString& probePlugins);
