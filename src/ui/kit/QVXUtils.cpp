/*
 * Holds helpers shared by the user interface: a list of functions that empty picture caches, the
 * application's style and palette, icon names for notification keys, and brightness arithmetic on
 * colours. The clearer list and the icon table are function-local statics, created on first use
 * and kept until the program ends. The other helpers keep no state of their own here.
 */
#include "ui/kit/QVXUtils.h"

#include "model/LocaleText.h"
#include "platform/UserDefaults.h"
#include "ui/kit/QVXScrollerStyle.h"

#include <QApplication>
#include <QHash>
#include <QList>
#include <QPointer>

namespace qv {

namespace {

// The owner is watched, not owned. Once it is destroyed the pointer reads null, and the entry is
// skipped and later removed.
struct Clearer {
    QPointer<QObject> owner;
    std::function<void()> clear;
};

QList<Clearer>& clearers() {
    static QList<Clearer> list;
    return list;
}

// Maps a notification key to the name of its picture. Several keys may share one, as "quavindel"
// and "PQ" both give "qv".
QHash<QString, QString> notifIcons() {
    QHash<QString, QString> t{
        {QStringLiteral("quavindel"), QStringLiteral("qv")},
        {QStringLiteral("friends"), QStringLiteral("amis")},
        {QStringLiteral("timezone"), QStringLiteral("clock")},
        {QStringLiteral("training"), QStringLiteral("entrainement")},
        {QStringLiteral("pairTraining"), QStringLiteral("jeuadeux")},
        {QStringLiteral("challenges"), QStringLiteral("duel")},
        {QStringLiteral("teams"), QStringLiteral("notif-teams")},
        {QStringLiteral("commentedTournaments"), QStringLiteral("notif-commentees")},
        {QStringLiteral("privateTournaments"), QStringLiteral("notif-tp")},
        {QStringLiteral("challengeElites"), QStringLiteral("TOPS")},
        {QStringLiteral("easyTournaments"), QStringLiteral("notif-faciles")},
        {QStringLiteral("live"), QStringLiteral("notif-live")},
        {QStringLiteral("initiation"), QStringLiteral("notif-initiation")},
        {QStringLiteral("support"), QStringLiteral("notif-support")},
        {QStringLiteral("rankings"), QStringLiteral("notif-rank")},
        {QStringLiteral("myProfile"), QStringLiteral("icon-editer-compte")},
        {QStringLiteral("tips"), QStringLiteral("notif-tips")},
        {QStringLiteral("ulvaneTips"), QStringLiteral("notif-tips")},
        {QStringLiteral("news"), QStringLiteral("notif-news")},
        {QStringLiteral("FFB"), QStringLiteral("notif-ffb")},
        {QStringLiteral("WBF"), QStringLiteral("notif-wbf")},
        {QStringLiteral("EBU"), QStringLiteral("notif-ebu")},
        {QStringLiteral("TBF"), QStringLiteral("notif-tbf")},
        {QStringLiteral("EBL"), QStringLiteral("notif-ebl")},
        {QStringLiteral("FPB"), QStringLiteral("notif-fpb")},
        {QStringLiteral("RBBF"), QStringLiteral("notif-rbbf")},
        {QStringLiteral("FSB"), QStringLiteral("notif-fsb")},
        {QStringLiteral("NBF"), QStringLiteral("notif-nbf")},
        {QStringLiteral("PQ"), QStringLiteral("qv")},
        {QStringLiteral("AEB"), QStringLiteral("notif-aeb")},
        {QStringLiteral("CBS"), QStringLiteral("notif-cbs")},
        {QStringLiteral("PBU"), QStringLiteral("notif-pbu")},
        {QStringLiteral("ACBL"), QStringLiteral("notif-acbl")},
        {QStringLiteral("searchPlayer"), QStringLiteral("home-recherche")},
        {QStringLiteral("messages"), QStringLiteral("home-messages")},
        {QStringLiteral("community"), QStringLiteral("notif-communaute")},
        {QStringLiteral("bulletins"), QStringLiteral("home-communiques")},
        {QStringLiteral("conventions"), QStringLiteral("notif-encheres")},
        {QStringLiteral("emails"), QStringLiteral("notif-email")},
        {QStringLiteral("lock"), QStringLiteral("notif-lock")},
        {QStringLiteral("help"), QStringLiteral("notif-help")},
        {QStringLiteral("alert"), QStringLiteral("notif-alert")},
    };
    // Series codes name their own badges.
    for (const char* code : {"TOP", "SNO", "SNC"})
        t.insert(QLatin1String(code), QLatin1String(code));
    // The number is padded to two digits, so level 3 adds "S03" and "S03R" and level 11 adds "S11"
    // and "S11R". Each code is its own picture name.
    for (int level = 1; level <= 11; ++level) {
        const QString code = QStringLiteral("S%1").arg(level, 2, 10, QLatin1Char('0'));
        t.insert(code, code);
        t.insert(code + QLatin1Char('R'), code + QLatin1Char('R'));
    }
    return t;
}

} // namespace

std::optional<QString> QVXUtils::localizedCountryNameWithCountryCode(const std::optional<QString>& code) {
    return LocaleText::localizedCountryName(code);
}

// Runs the clearers in the order they were registered, after dropping those whose owner is gone.
void QVXUtils::clearURLCache() {
    QList<Clearer>& list = clearers();
    list.removeIf([](const Clearer& c) { return !c.owner; });
    // A clearer may register another; it runs from the next call.
    const QList<Clearer> snapshot = list;
    // The loop walks a copy, since a registration made by a clearer changes the list itself. The
    // owner is tested again because an earlier clearer may have destroyed it.
    for (const Clearer& c : snapshot)
        if (c.owner && c.clear)
            c.clear();
}

// A null owner or an empty function is ignored. Registering twice for one owner keeps both
// entries, and both run. Dead entries are removed here too, so the list does not pile them up when
// clearURLCache is seldom called.
void QVXUtils::registerURLCacheClearer(QObject* owner, std::function<void()> clearer) {
    if (!owner || !clearer)
        return;
    QList<Clearer>& list = clearers();
    list.removeIf([](const Clearer& c) { return !c.owner; });
    list.append({QPointer<QObject>(owner), std::move(clearer)});
}

void QVXUtils::setupAppearence() {
    // Set again, the style stays: a new one would have every widget polished anew.
    auto* style = qobject_cast<QVXScrollerStyle*>(QApplication::style());
    if (!style) {
        style = new QVXScrollerStyle;
        // The application takes ownership of the style, so it is not deleted here.
        QApplication::setStyle(style);
    }
    // Set on each call, also when the style was already in place, which brings back the style's
    // own palette if another was set meanwhile.
    QApplication::setPalette(style->standardPalette());
}

void QVXUtils::setFriendsSelected(bool selected) {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(QStringLiteral("friends"), selected);
    defaults.synchronize();
}

// A straight line: 0 gives 0.85, 0.5 gives 1.0 and 1 gives 1.15. Nothing is clamped, so a value
// outside 0 to 1 carries on along the line.
double QVXUtils::convertTableBrightnessWithValue(double value) {
    return value * 0.3 + 0.85;
}

std::optional<QString> QVXUtils::imageNameForNotifKeyWithKey(const QString& key) {
    // Built on the first call and reused. Keys match by exact case, and one that is not in the
    // table, such as "S12", gives no name.
    static const QHash<QString, QString> table = notifIcons();
    const auto it = table.constFind(key);
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

// Brightness shifts the HSV value by its distance from 1.0; it does not multiply it. With 1.15 a
// value of 0.5 becomes 0.65, and 0.95 stops at 1.0. Hue, saturation and alpha are kept.
QColor QVXUtils::colorWithBrightness(const QColor& color, double brightness) {
    const QColor hsv = color.toHsv();
    float h = 0;
    float s = 0;
    float v = 0;
    float a = 0;
    hsv.getHsvF(&h, &s, &v, &a);
    const double value = qBound(0.0, double(v) + (brightness - 1.0), 1.0);
    // A grey has no hue and reports -1, which fromHsvF accepts, so it stays grey.
    return QColor::fromHsvF(h, s, float(value), a);
}

} // namespace qv
