/*
 * Gives the live tests short ways to feed a table and to read back what happened. One side builds
 * input: JSON objects for deals are turned into compact text and wrapped in table events. The
 * other side is an observer whose callbacks append lines to a shared list, which take() joins and
 * empties, so a comparison covers just the calls since the previous one. Values that would clutter
 * that list sit in fields of their own, and take() leaves those fields alone.
 */
#pragma once

// Steps of a broadcast table written compactly, a deal whose suits are dealt one to each seat, and an
// observer that writes down what the engine asks of the screen.

#include "live/LiveViewerObserver.h"
#include "model/Crypto.h"
#include "platform/Config.h"
#include "records/QVTVGameEvent.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace qv::test {

inline QString jsonText(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Without further arguments the event carries {} as its value, belongs to T1 and has timestamp 1,
// so steps written that way differ only in id and type.
inline QVTVGameEventPtr step(qint64 id, const QString& type, const QJsonObject& value = {},
                             const QString& table = QStringLiteral("T1"), double timestamp = 1) {
    return std::make_shared<const QVTVGameEvent>(id, table, type, jsonText(value), timestamp);
}

// North holds the clubs, East the diamonds, South the hearts, West the spades; North deals.
inline QJsonObject dealValue(qint64 dealIndex) {
    // One letter per card names its holder: letters 0 to 12 are the clubs, then come 13 diamonds,
    // 13 hearts and 13 spades, 52 in all.
    const QString plain = QString(13, 'N') + QString(13, 'E') + QString(13, 'S') + QString(13, 'W');
    return {{"dealIndex", dealIndex},
            {"nbDeals", 4},
            {"dealer", "N"},
            {"vulnerability", "L"},
            {"distribution", Crypto::cryptData(plain, Config::sharedCipherKey()).value_or(QString())},
            {"teamNS", QJsonObject{{"name", "Home"}}},
            {"teamEW", QJsonObject{{"name", "Away"}}}};
}

// The object comes in by value, so the caller's copy stays as it was, and a dealIndex already in
// it is replaced.
inline QJsonObject withDeal(qint64 dealIndex, QJsonObject value) {
    value.insert("dealIndex", dealIndex);
    return value;
}

// The screen's calls as lines; navigation buttons, debug panel refreshes and deal labels are kept apart.
class RecordingObserver : public LiveViewerObserver {
public:
    QStringList calls;
    LiveNavigationButtons buttons;
    int overlayShown = 0;
    int overlayHidden = 0;
    QString dealLabel;

    void setTable(const QVTVTablePtr& t) override {
        // A missing table reads none, a table without an id reads -.
        calls << "table " + (t ? t->tableID().value_or("-") : QStringLiteral("none"));
    }
    void showDeal(const QVTVDealPtr& d) override {
        calls << "deal " + (d ? QString::number(d->dealIndex()) : QStringLiteral("none"));
    }
    void updateBidSequence(const QVTVDealPtr& d) override {
        calls << QStringLiteral("bids %1").arg(d->playedBids().size());
    }
    void updateCurrentPlayer(std::optional<qint64> p) override {
        calls << "player " + (p ? QString::number(*p) : QStringLiteral("none"));
    }
    void playCard(const CardPtr& c) override { calls << "card " + c->toString(); }
    // arg prints doubles in short form: 2.0 gives collect 2, 1.5 gives collect 1.5.
    void scheduleTrickCollection(double s) override { calls << QStringLiteral("collect %1").arg(s); }
    void showMessage(const std::optional<QString>& m) override { calls << "message " + m.value_or("none"); }
    void updateOtherTable() override { calls << "other table"; }
    void updateContract() override { calls << "contract"; }
    void updateTricks(const QVTVDealPtr& d) override {
        calls << QStringLiteral("tricks %1").arg(d->tricks().size());
    }
    // arg turns the bool into a number, so the line ends in 1 or 0.
    void setCardsVisible(bool v) override { calls << QStringLiteral("cards visible %1").arg(v); }
    void setDealLabel(const QString& text) override { dealLabel = text; }
    void setNavigationButtons(const LiveNavigationButtons& b) override { buttons = b; }
    void refreshPanel() override { calls << "panel"; }
    void tableLoaded() override { calls << "loaded"; }
    void showActivityOverlay() override { ++overlayShown; }
    void hideActivityOverlay() override { ++overlayHidden; }
    void handleError(const ErrorPtr& e) override { calls << (e ? "error" : "error none"); }
    void showMain() override { calls << "main"; }
    void updateVideoPlayer(const std::optional<QString>& id, bool visible) override {
        calls << QStringLiteral("video %1 %2").arg(id.value_or("none")).arg(visible);
    }
    void updateChat(qint64 start, qint64 end, qint64 focus) override {
        calls << QStringLiteral("chat %1 %2 %3").arg(start).arg(end).arg(focus);
    }

    QString take() {
        const QString text = calls.join(" | ");
        calls.clear();
        return text;
    }
};

inline QString describe(const LiveButtonState& b) {
    // A hidden button reads the same whatever its enabled and alpha values are; a shown one gives,
    // for example, off 0.5.
    if (!b.shown)
        return QStringLiteral("hidden");
    return QStringLiteral("%1 %2").arg(b.enabled ? "on" : "off").arg(b.alpha);
}

inline QString describe(const LiveNavigationButtons& b) {
    return QStringLiteral("live %1, back %2, forward %3")
        .arg(describe(b.live), describe(b.back), describe(b.forward));
}

} // namespace qv::test
