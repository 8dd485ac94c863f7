/*
 * Builds the creation form's rows and wires them together with closures: the deal count limits the
 * duration, the duration limits the recurrence, and day and time are judged together as one start.
 * A validator may clear or correct another row and then ask for a redraw through reloadForm or
 * reloadTable, either of which may be unset. makeProperties finally turns the rows into a record.
 * The closures capture this and the rows are shared pointers, so a copied form would share its
 * rows with the first and its rules would still act through that one.
 */
#include "private/PTCreateForm.h"

#include "model/QVHelper.h"
#include "platform/Localization.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <cstdio>

namespace qv {

namespace {

// In minutes, ascending, from ten minutes to six days (8640 / 1440); the duration choices keep
// this order.
constexpr int durationMinutes[] = {10, 20, 30, 45, 60, 120, 180, 240, 360, 720, 1080, 1440, 2880, 8640};

bool isInteger(const QVariant& v) {
    return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString;
}

bool isDate(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid();
}

// Puts the limits into the title as information; the check on the name's least length is in
// isRowValid.
QString sized(const QString& key, int least, int most) {
    return L(key) + QStringLiteral(" (") +
           Localization::format(L(QStringLiteral("stringSizeFormat")), {least, most}) + QStringLiteral(")");
}

QSharedPointer<PTCreateCellData> makeRow(PTCreateCellDataType type, const QString& titleText, const char* key,
                                         PTPickerStyle style = PTPickerStyle::textEdit) {
    auto row = QSharedPointer<PTCreateCellData>::create();
    row->type = type;
    row->text = titleText;
    row->jsonKey = QString::fromLatin1(key);
    row->pickerStyle = style;
    return row;
}

// An unset row gives nullopt rather than an empty string, so the record can tell the two apart.
std::optional<QString> textOf(const QVariant& v) {
    return isText(v) ? std::optional<QString>(v.toString()) : std::nullopt;
}

} // namespace

PTCreateForm::PTCreateForm() {
    hasPassed = [](const QDateTime& d) { return QVHelper::dateHasPassed(d, true); };
    using T = PTCreateCellDataType;
    using S = PTPickerStyle;
    // The order must match enum Row, since row() uses the enum value as the list index; a row
    // moved here alone would get another row's rules.
    m_rows = {
        makeRow(T::textfield, sized(QStringLiteral("tournamentName"), 3, 35), "name"),
        makeRow(T::textview, sized(QStringLiteral("description"), 0, 200), "description"),
        makeRow(T::textfield, L(QStringLiteral("dealNumber")), "nbDeals", S::text),
        makeRow(T::textfield, L(QStringLiteral("Scoring")), "rankingType", S::text),
        makeRow(T::textfield, L(QStringLiteral("tournamentDuration")), "duration", S::text),
        makeRow(T::textfield, L(QStringLiteral("tournamentTime")), "startTime", S::time),
        makeRow(T::textfield, L(QStringLiteral("recurrence")), "recurrence", S::text),
        makeRow(T::textfield, L(QStringLiteral("tournamentStartDate")), "startDate", S::date),
        makeRow(T::textfield, L(QStringLiteral("tournamentAccess")), "accessRule", S::text),
    };

    row(nbDeals).choices = [] {
        QList<PTCreateChoice> list;
        for (qint64 n = 3; n <= 40; ++n)
            list.append({QString::number(n), n});
        return list;
    };
    row(nbDeals).validator = [this] {
        markEdited();
        const QVariant d = row(duration).valueCode, n = row(nbDeals).valueCode;
        // A deal needs at least two minutes: with 20 deals a duration of 30 is cleared, while 45
        // stays. The same bound filters the duration choices, so both must change together.
        if (isInteger(d) && isInteger(n) && 2.0 * double(n.toLongLong()) > double(d.toLongLong())) {
            row(duration).clear();
            reload(reloadForm);
        }
    };

    row(rankingType).choices = [] {
        return QList<PTCreateChoice>{{L(QStringLiteral("IMPRanking")), qint64(2)},
                                     {L(QStringLiteral("PerPeer")), qint64(1)}};
    };
    row(rankingType).validator = [this] { markEdited(); };

    row(duration).choices = [this] {
        QList<PTCreateChoice> list;
        const QVariant n = row(nbDeals).valueCode;
        // Without a deal count there is no bound to filter by, so the list is empty. With 40 deals
        // the bound is 80 minutes and the choices begin at 120.
        if (!isInteger(n))
            return list;
        for (int m : durationMinutes)
            if (double(m) >= 2.0 * double(n.toLongLong()))
                list.append({durationTextForSeconds(m * 60.0), qint64(m)});
        return list;
    };
    row(duration).enabled = [this] { return row(nbDeals).valueCode.isValid(); };
    row(duration).requiresMessage = L(QStringLiteral("tourCreateWarning"));
    row(duration).validator = [this] {
        markEdited();
        const QVariant d = row(duration).valueCode;
        // A daily run of two days (2880 minutes) or more would overlap the next one, so the
        // recurrence is cleared. One day, 1440 minutes, may still repeat daily.
        if (isInteger(d) && d.toLongLong() >= 2880 &&
            row(recurrence).valueCode == QVariant(QStringLiteral("daily"))) {
            row(recurrence).clear();
            reload(reloadTable);
        }
    };

    row(recurrence).choices = [this] {
        QList<PTCreateChoice> list{{L(QStringLiteral("once")), QStringLiteral("once")}};
        const QVariant d = row(duration).valueCode;
        // Daily is also offered while no duration is set; the duration validator clears it later
        // if the chosen length rules it out.
        if (!isInteger(d) || d.toLongLong() < 2880)
            list.append({L(QStringLiteral("daily")), QStringLiteral("daily")});
        list.append({L(QStringLiteral("weekly")), QStringLiteral("weekly")});
        return list;
    };
    row(recurrence).validator = [this] {
        markEdited();
        const QVariant r = row(recurrence).valueCode;
        // A repeating tournament gets the other title for its start date. A cleared recurrence
        // leaves the title as it was.
        if (isText(r))
            row(startDate).text =
                L(r.toString() == QLatin1String("once") ? QStringLiteral("tournamentStartDate")
                                                        : QStringLiteral("tournamentsStartDate"));
    };

    // Either row can move the combined start into the past, so both run the same rule.
    row(startTime).validator = [this] { startRule(); };
    row(startDate).validator = [this] { startRule(); };

    row(accessRule).choices = [] {
        QList<PTCreateChoice> list{{L(QStringLiteral("access_public")), QStringLiteral("public")},
                                   {L(QStringLiteral("access_password")), QStringLiteral("password")}};
        // Flags the password choice by its place at the end of the list; a choice appended after
        // it would take the flag instead.
        list.last().isPassword = true;
        return list;
    };
    row(accessRule).validator = [this] { markEdited(); };
}

// The name and the description are the two typed rows; the validators of the other rows mark both
// as edited.
void PTCreateForm::markEdited() {
    row(name).edited = true;
    row(description).edited = true;
}

void PTCreateForm::startRule() {
    markEdited();
    const QVariant day = row(startDate).valueCode, time = row(startTime).valueCode;
    if (isDate(day) && isDate(time)) {
        QDateTime start = combineDayAndTime(day.toDateTime(), time.toDateTime());
        // Seconds and milliseconds are dropped so that the start is judged at the whole minute.
        start.setTime(QTime(start.time().hour(), start.time().minute()));
        if (hasPassed && hasPassed(start)) {
            std::puts("Date Passed");
            // The time moves to the next quarter by the device clock, for example from 14:07 to
            // 14:15.
            row(startTime).valueCode = snapToQuarterHour(now(), true);
        }
    }
    reload(reloadForm);
}

void PTCreateForm::fillStart() {
    // At 14:07 this gives 14:22, then 14:30. At 23:50 it gives 0:15 of the next day, and since
    // both rows take the same value, the date row moves on as well.
    QDateTime start = snapToQuarterHour(now().addSecs(15 * 60), true);
    start.setTime(QTime(start.time().hour(), start.time().minute()));
    const QLocale locale;
    row(startTime).valueCode = start;
    row(startTime).valueStr = locale.toString(start.time(), QLocale::ShortFormat);
    row(startDate).valueCode = start;
    row(startDate).valueStr = locale.toString(start.date(), QLocale::ShortFormat);
}

// The description may stay empty, a picker row needs a value of some kind, and the typed name
// needs three visible characters.
bool PTCreateForm::isRowValid(int index) const {
    const PTCreateCellData& r = *m_rows.at(index);
    if (r.type == PTCreateCellDataType::textview)
        return true;
    if (r.pickerStyle != PTPickerStyle::textEdit)
        return r.valueCode.isValid();
    return isText(r.valueCode) && visibleLength(r.valueCode.toString()) >= 3;
}

bool PTCreateForm::isValid() const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (!isRowValid(i))
            return false;
    return true;
}

bool PTCreateForm::checkTime() {
    const QVariant day = row(startDate).valueCode, time = row(startTime).valueCode;
    if (!isDate(day) || !isDate(time))
        return false;
    const QDateTime current = now();
    // Days are compared in local time, as the user picked them; a start on another day is left
    // alone.
    if (day.toDateTime().toLocalTime().date() != current.toLocalTime().date())
        return false;
    const QDateTime start = combineDayAndTime(day.toDateTime(), time.toDateTime());
    // A start already past gives a negative distance and is cleared too. At 29 s ahead the time is
    // cleared, at exactly 30 s it stays.
    if (current.msecsTo(start) >= 30'000)
        return false;
    row(startTime).clear();
    reload(reloadForm);
    return true;
}

// Rows are matched by jsonKey, not by index. A number that is missing becomes 0, a missing text
// becomes nullopt, so check isValid() first when a complete record is needed.
PrivateTournamentProperties PTCreateForm::makeProperties() const {
    PrivateTournamentProperties p;
    QDateTime day, time;
    for (const auto& r : m_rows) {
        const QVariant& v = r->valueCode;
        const QString& key = r->jsonKey;
        // Dates are only collected here, because the start needs both rows and the time row comes
        // before the date row.
        if (isDate(v)) {
            if (key == QLatin1String("startTime"))
                time = v.toDateTime();
            else if (key == QLatin1String("startDate"))
                day = v.toDateTime();
        } else if (key == QLatin1String("name")) {
            p.setName(textOf(v));
        } else if (key == QLatin1String("nbDeals")) {
            p.setNbDeals(isInteger(v) ? v.toLongLong() : 0);
        } else if (key == QLatin1String("rankingType")) {
            p.setRankingType(isInteger(v) ? v.toLongLong() : 0);
        } else if (key == QLatin1String("duration")) {
            p.setDuration(isInteger(v) ? v.toLongLong() : 0);
        } else if (key == QLatin1String("recurrence")) {
            p.setRecurrence(textOf(v));
        } else if (key == QLatin1String("accessRule")) {
            p.setAccessRule(textOf(v));
        } else if (key == QLatin1String("description")) {
            p.setDescr(textOf(v));
        }
        if (r->password)
            p.setPassword(r->password);
    }
    // With either half missing the start is left unset. The halves are joined in local time before
    // the change to UTC; converting them separately could shift the day.
    if (day.isValid() && time.isValid())
        p.setStartDate(combineDayAndTime(day, time).toUTC());
    return p;
}

// Uses the largest unit that fits and drops the rest: 5400 s reads as one hour. From two hours or
// two days on the plural key is taken, and less than a minute gives an empty text.
QString PTCreateForm::durationTextForSeconds(double seconds) {
    const qint64 s = qint64(seconds);
    auto text = [](qint64 n, const char* unit) -> QString {
        return QString::number(n) + QLatin1Char(' ') + L(QString::fromLatin1(unit));
    };
    if (s >= 172800)
        return text(s / 86400, "durationDays");
    if (s >= 86400)
        return text(s / 86400, "durationDay");
    if (s >= 7200)
        return text(s / 3600, "durationHours");
    if (s >= 3600)
        return text(s / 3600, "durationHour");
    if (s >= 60)
        return text(s / 60, "durationMinutes");
    return QString();
}

QDateTime PTCreateForm::snapToQuarterHour(const QDateTime& date, bool forwardOnly) {
    if (!date.isValid())
        return date;
    const int minute = date.toLocalTime().time().minute();
    // Stepping back is possible only without forwardOnly: 10:14 becomes 10:00, and 10:59 becomes
    // 9:45.
    if (!forwardOnly && minute % 15 == 14)
        return date.addSecs(minute == 59 ? -74 * 60 : -14 * 60);
    if (minute % 15 == 0)
        return date;
    // 10:07 gains 8 minutes and becomes 10:15; 23:50 rolls into the next day. Seconds are kept, so
    // fillStart cuts them itself.
    return date.addSecs(qint64(15 - minute % 15) * 60);
}

qsizetype PTCreateForm::visibleLength(const QString& text) {
    // Counts the boundaries after the start, so an accented letter made of two code points counts
    // once and an empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString PTCreateForm::leftVisible(const QString& text, qsizetype n) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype pos = 0;
    while (count < n && (pos = finder.toNextBoundary()) != -1)
        ++count;
    // A text with fewer than n characters comes back whole; otherwise pos is the n-th boundary, so
    // no character is split. With n at 0 the result is empty.
    return count < n ? text : text.left(pos);
}

QDateTime PTCreateForm::combineDayAndTime(const QDateTime& day, const QDateTime& time) {
    // Both values are made local before their parts are taken, since a UTC value can fall on
    // another calendar day.
    return QDateTime(day.toLocalTime().date(), time.toLocalTime().time(), Qt::LocalTime);
}

QString PTCreateForm::zoneAbbreviation(const QDateTime& day, const QDateTime& time) {
    return combineDayAndTime(day, time).timeZoneAbbreviation();
}

QString PTCreateForm::startZoneAbbreviation(const QDateTime& time) const {
    const QVariant& day = row(startDate).valueCode;
    return zoneAbbreviation(day.typeId() == QMetaType::QDateTime ? day.toDateTime() : time, time);
}

} // namespace qv
