#pragma once

#include "records/PrivateTournamentProperties.h"

#include <QDateTime>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

enum class PTCreateCellDataType { textfield, textview };
enum class PTPickerStyle { time, date, text, textEdit };

struct PTCreateChoice {
    QString displayText;
    // qint64 or QString.
    QVariant code;
    bool isPassword = false;
};

// One row of the creation form. valueCode is invalid when the row holds no value, else a qint64,
// a QString or a QDateTime.
struct PTCreateCellData {
    PTCreateCellDataType type = PTCreateCellDataType::textfield;
    QString text;
    QString jsonKey;
    std::optional<QString> valueStr;
    QVariant valueCode;
    std::function<QList<PTCreateChoice>()> choices;
    PTPickerStyle pickerStyle = PTPickerStyle::textEdit;
    bool edited = false;
    // Only the access row, after the protected access was chosen; never shown.
    std::optional<QString> password;
    std::function<bool()> enabled;
    std::optional<QString> requiresMessage;
    std::function<void()> validator;

    void clear() {
        valueStr.reset();
        valueCode = QVariant();
    }
};

// The nine rows of the private tournament creation form with the rules tying them together. The
// screen owns the form and supplies the reloads; rules reach the rows by index.
class PTCreateForm {
public:
    enum Row {
        name,
        description,
        nbDeals,
        rankingType,
        duration,
        startTime,
        recurrence,
        startDate,
        accessRule,
        rowCount
    };

    PTCreateForm();

    std::function<void()> reloadForm;
    std::function<void()> reloadTable;
    // Device clock; tests pin it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // Whether a start has passed by the server's clock.
    std::function<bool(const QDateTime&)> hasPassed;

    const QList<QSharedPointer<PTCreateCellData>>& rows() const { return m_rows; }
    PTCreateCellData& row(Row r) const { return *m_rows.at(r); }

    // What the pickers show from the start is the start: the first quarter hour at least a quarter
    // of an hour ahead, on its day, so that the check of a near start leaves it while the form is filled.
    void fillStart();
    bool isRowValid(int index) const;
    bool isValid() const;
    // Clears a start time less than 30 s ahead on a start day of today; true when it did.
    bool checkTime();
    PrivateTournamentProperties makeProperties() const;

    static QString durationTextForSeconds(double seconds);
    static QDateTime snapToQuarterHour(const QDateTime& date, bool forwardOnly);
    // Counted in user-perceived characters.
    static qsizetype visibleLength(const QString& text);
    static QString leftVisible(const QString& text, qsizetype n);
    static QDateTime combineDayAndTime(const QDateTime& day, const QDateTime& time);
    // The local zone's abbreviation on the start day at the start time, so a start across a change
    // to or from summer time names the zone it will run in.
    static QString zoneAbbreviation(const QDateTime& day, const QDateTime& time);
    // The zone's abbreviation for the start the rows give: the start-date row's day when set, else
    // the day of the time.
    QString startZoneAbbreviation(const QDateTime& time) const;

private:
    void markEdited();
    void startRule();
    void reload(const std::function<void()>& f) const {
        if (f)
            f();
    }

    QList<QSharedPointer<PTCreateCellData>> m_rows;
};

} // namespace qv
