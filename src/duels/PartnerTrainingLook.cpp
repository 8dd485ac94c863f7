/*
 * Supplies the texts, clock measures and criteria rows for training with a partner. The criteria
 * list is one run of rows, modes first and themes after, and the functions that read or select a
 * row share that numbering. Settings are changed only when a row is selected; the rest computes
 * values from its arguments. Invitations arrive as JSON, from which the message and the end time
 * are read separately.
 */
#include "duels/PartnerTrainingLook.h"

#include "platform/Localization.h"

namespace qv {

namespace {

constexpr qint64 kNoScore = -32000;
const QString kByTheme = QStringLiteral("TrainingModeByTheme");

// Modes are compared by their index, so any string that indexOfMode maps to the by-theme index
// counts.
bool byTheme(const QString& mode) {
    return DealSettings::indexOfMode(mode) == DealSettings::indexOfMode(kByTheme);
}

} // namespace

PartnerTrainingLook::ClockGeometry PartnerTrainingLook::clockGeometry(double w, double h) {
    // The smaller side sets the radius, so the clock fits a box that is not square: 100 by 80
    // gives a radius of 40 and heights of 16.9 and 19.5.
    const float r = float(std::min(w, h)) * 0.5f;
    return {r, QSizeF(10, double(r * 0.65f * 0.65f)), QSizeF(8, double(r * 0.75f * 0.65f))};
}

PartnerTrainingLook::ClockTurns
PartnerTrainingLook::clockTurns(const QDateTime& localNow, double serverOffsetSeconds, const QDateTime& end) {
    if (!localNow.isValid() || !end.isValid())
        return {};
    // The offset is added to the local time, so it must be server time minus local time, in
    // seconds.
    const QDateTime serverNow = localNow.addMSecs(qint64(serverOffsetSeconds * 1000.0));
    // Whole seconds, truncated towards zero as a calendar difference is.
    const qint64 seconds = serverNow.msecsTo(end) / 1000;
    // Each value is a fraction of a full turn, and whole hours drop out: 3725 seconds left give
    // 2/60 for the minutes and 5/60 for the seconds. Once the end has passed, the remainders are
    // zero or negative.
    return {double((seconds / 60) % 60) / 60.0, double(seconds % 60) / 60.0};
}

QString PartnerTrainingLook::criteriaKey(int row) {
    if (row < 0 || row >= kRowCount)
        return {};
    // Rows 0 to 2 are modes and the themes start at row 3, so row 5 is the theme at index 2.
    return row < 3 ? DealSettings::trainingModes().value(row) : DealSettings::trainingThemes().value(row - 3);
}

int PartnerTrainingLook::criteriaRow(const DealSettings& settings) {
    const qint64 mode = DealSettings::indexOfMode(settings.selectedMode());
    if (mode >= 0 && mode < 3)
        return int(mode);
    // Any mode index outside 0 to 2 is read through the theme; -1 means that no row matches.
    const qint64 theme = settings.selectedTrainingThemeIndex();
    return theme >= 0 ? int(theme) + 3 : -1;
}

void PartnerTrainingLook::selectRow(DealSettings& settings, int row) {
    if (row < 0 || row >= kRowCount)
        return;
    // A plain mode clears the theme so that no earlier choice lingers, while a theme row has to
    // set the by-theme mode as well.
    if (row < 3) {
        settings.selectMode(row);
        settings.setSelectedTrainingTheme(QString());
    } else {
        settings.selectMode(DealSettings::indexOfMode(kByTheme));
        settings.setSelectedTrainingTheme(DealSettings::trainingThemes().value(row - 3));
    }
}

QString PartnerTrainingLook::criteriaValue(const DealSettings& settings) {
    if (settings.selectedMode() == kByTheme)
        return DealSettings::stringForTrainingTheme(settings.selectedTrainingTheme());
    return DealSettings::stringForSetting(settings.selectedMode());
}

QString PartnerTrainingLook::criteriaLine(const DealSettings& settings) {
    QString text = DealSettings::stringForSetting(settings.selectedMode());
    if (byTheme(settings.selectedMode()))
        text +=
            QStringLiteral(" - ") + DealSettings::stringForTrainingTheme(settings.selectedTrainingTheme());
    return text;
}

QString PartnerTrainingLook::seatName(const QString& letter) {
    static const QStringList kLetters{QStringLiteral("N"), QStringLiteral("E"), QStringLiteral("S"),
                                      QStringLiteral("W")};
    // An empty, longer or unknown letter becomes -1, which the overload below shows as "-".
    return seatName(letter.size() == 1 ? kLetters.indexOf(letter) : -1);
}

QString PartnerTrainingLook::seatName(qint64 seat) {
    // The order must match kLetters above, whose index is used as the seat number.
    static const char* const kNames[] = {"North", "East", "South", "West"};
    return seat >= 0 && seat < 4 ? L(QLatin1String(kNames[seat])) : QStringLiteral("-");
}

QString PartnerTrainingLook::vulnerabilityName(const QString& letter) {
    // Here "N" and "E" stand for a pair of seats, not for one seat as in seatName. The match is
    // exact, so a lower-case letter gives "-".
    static const QList<std::pair<QString, const char*>> kNames{{QStringLiteral("L"), "None"},
                                                               {QStringLiteral("N"), "North/South"},
                                                               {QStringLiteral("E"), "East/West"},
                                                               {QStringLiteral("A"), "All"}};
    for (const auto& [key, name] : kNames)
        if (key == letter)
            return L(QLatin1String(name));
    return QStringLiteral("-");
}

QString PartnerTrainingLook::scoreText(qint64 score) {
    // A score of zero shows as "-" too, just like a missing one.
    return score == 0 || score == kNoScore ? QStringLiteral("-") : QString::number(score);
}

bool PartnerTrainingLook::mayLead(qint64 categoryID, bool playerIsAdmin) {
    // Category 4 is the only one reserved for administrators.
    return categoryID != 4 || playerIsAdmin;
}

QString PartnerTrainingLook::invitationMessage(const QJsonObject& datas) {
    QString text = datas.value(QLatin1String("message")).toString();
    if (datas.contains(QLatin1String("mode"))) {
        // The theme is read only for a by-theme mode; a missing message leaves the text starting
        // with the line break.
        const QString mode = datas.value(QLatin1String("mode")).toString();
        // "Mode: " is not localised.
        text += QStringLiteral("\nMode: ") +
                (byTheme(mode)
                     ? DealSettings::stringForTrainingTheme(datas.value(QLatin1String("theme")).toString())
                     : DealSettings::stringForSetting(mode));
    }
    return text;
}

QDateTime PartnerTrainingLook::invitationEnd(const QJsonObject& datas) {
    if (!datas.contains(QLatin1String("challengeExpiration")))
        return {};
    // The value is in milliseconds and its fraction of a second is dropped: 1500 becomes second 1.
    // Without the key, the invalid date returned above makes clockTurns give its default turns.
    const qint64 ms = datas.value(QLatin1String("challengeExpiration")).toInteger();
    return QDateTime::fromSecsSinceEpoch(ms / 1000, Qt::UTC);
}

} // namespace qv
