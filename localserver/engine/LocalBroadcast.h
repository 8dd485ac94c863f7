#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <optional>
#include <utility>

namespace qv::local {

// The matches the local server broadcasts: a book of live events laid out relative to the moment
// the broadcast was made. Robots play every deal beforehand; each table then lets out its steps one
// by one, a step every stepSeconds() of Clock::now(), so that tests move a manual clock instead of
// waiting. Steps are numbered from 1 per table and carry the JSON of their value as text, as the
// live service sends them. Who receives a step is the live routes' business (stepPublished).
// The broadcast never runs dry: the ongoing event's team contest plays round after round, the next
// one starting when the last table of the newest one has let out its last step (with some steps
// already out when nobody looked for a while), and only the last kKeptRounds rounds are kept. The
// ongoing event never ends and the coming ones stay to come: their dates move on by whole days.
class LocalBroadcast : public QObject {
    Q_OBJECT
public:
    struct Step {
        qint64 id = 0;
        QString type;
        QJsonObject value;
        qint64 timestamp = 0; // ms since 1970
    };

    static constexpr qint64 kRoundDeals = 4;
    static constexpr int kKeptRounds = 4;
    // The steps of a new round already out when it starts late.
    static constexpr qint64 kCatchUpSteps = 40;

    explicit LocalBroadcast(QObject* parent = nullptr);

    double stepSeconds() const { return m_stepSeconds; }
    // Later steps only: what is out stays as it is.
    void setStepSeconds(double seconds);
    // The 250 ms timer that lets out the due steps; tests that step the clock call publishDue().
    QTimer& publishTimer() { return m_timer; }

    // ---- What the live calls answer ----

    // {"ongoingEvents", "futureEvents", "pastEvents"}
    QJsonObject liveEvents() const;
    // None for an unknown event.
    std::optional<QJsonArray> matchesOfEvent(const QString& eventID) const;
    bool hasTable(const QString& tableID) const;
    QString matchOfTable(const QString& tableID) const;
    QJsonObject matchJson(const QString& matchID) const;
    // Every step out at the tables of the table's match, as game events.
    QJsonArray gameEventsOfMatch(const QString& matchID) const;
    // Each deal scored at the table, across the matches of its contest that played the same boards;
    // a table where the deal is still under way comes without a contract.
    QJsonArray dealsResult(const QString& tableID) const;
    bool hasContest(const QString& contestID) const;
    // None for an unknown contest or one without a ranking.
    std::optional<QJsonArray> ranking(const QString& contestID) const;
    // {"teamNS", "teamEW", "deals"} of the deals scored at the table, and of the deal under way
    // there (its index alone).
    QJsonObject tableDeals(const QString& tableID) const;
    QStringList supportedLangs() const;
    bool commentator() const { return m_commentator; }

    // The steps out at a table, in id order.
    QList<Step> published(const QString& tableID) const;
    // The wire form of a step: {"id", "tableID", "type", "timestamp", "value" as JSON text}.
    static QJsonObject gameEvent(const QString& tableID, const Step& step);

    // ---- Hooks ----

    // Lets out every step due by Clock::now(), starting the next round when the newest one is over;
    // how many went out.
    int publishDue();
    // The step's value replaced, under the same id with a newer timestamp; false for an unknown step.
    bool correctStep(const QString& tableID, qint64 id, const QJsonObject& value);
    // A STATUS step; false for an unknown table or a text that is no status.
    bool setStatus(const QString& tableID, const QString& liveStatus);
    // A TABLE step carrying the table with its new video id; an empty id takes the video away.
    bool setVideoID(const QString& tableID, const QString& videoID);
    void setCommentator(bool commentator) { m_commentator = commentator; }

    // ---- Commentary rooms, one per language of a table ----

    static QString commentaryRoomID(const QString& tableID, const QString& lang);
    // The table's room in the language, made (and announced by a CHATROOM step) when it had none;
    // none for an unknown table or a language the broadcast does not support.
    std::optional<QString> openCommentaryRoom(const QString& tableID, const QString& lang);
    // The languages of the table's rooms, in the order they were made.
    QStringList commentaryLanguages(const QString& tableID) const;
    // The table a commentary room belongs to, or none.
    std::optional<QString> tableOfRoom(const QString& roomID) const;
    // Which of the book's lists the events call answers; the others come empty.
    enum class Book { full, empty, comingOnly, pastOnly };
    void setBook(Book book) { m_book = book; }
    // Two more ongoing events: one without matches, one whose match has no table yet.
    void setSparseEvents(bool on) { m_sparseEvents = on; }

Q_SIGNALS:
    void stepPublished(const QString& matchID, const QJsonObject& gameEvent);
    // Tables of rounds no longer kept.
    void tablesRemoved(const QStringList& tableIDs);

private:
    struct Pending {
        QString type;
        QJsonObject value;
    };
    struct Table {
        QString id;
        QString matchID;
        qint64 index = 1;
        QString room;
        QString videoID;
        QString status;
        QStringList commentaryLangs{QStringLiteral("en"), QStringLiteral("fr")};
        qint64 spectators = 0;
        bool homeNS = true;
        QList<Step> published;
        std::deque<Pending> pending;
        // The next pending step is due at anchor + (released + lead) steps.
        QDateTime anchor;
        qint64 released = 0;
        qint64 lead = 0;
    };
    struct Match {
        QString id;
        QString eventID;
        QString contestID;
        QString roundName;
        QJsonObject home;
        QJsonObject away;
        QStringList tableIDs;
        QDateTime startDate;
        QDateTime endDate;
        qint64 nbDeals = 0;
        quint64 seed = 0;
        bool featured = false; // a referee and a claim on its first live deal
        double impHome = 0;
        double impAway = 0;
        // IMPs of (home, away) on each deal scored at both tables.
        QMap<qint64, std::pair<double, double>> dealImps;
    };
    struct Contest {
        QJsonObject json;
        bool ranking = false;
    };
    struct Event {
        enum class When { ongoing, future, past };
        When when = When::ongoing;
        QJsonObject json; // without contests and matches
        QStringList contestIDs;
        QStringList matchIDs;
    };
    void buildBook();
    struct TablePlan {
        QString room;
        QString videoID;
        qint64 spectators = 0;
    };
    // The reference holds until the next match is added.
    Match& addMatch(Match match, const QList<TablePlan>& tables);
    void script(Table& table, const Match& match, qint64 firstDeal, qint64 lastDeal, bool finishes);
    // Lets out the first `counts` pending steps of the match's tables side by side, a step apart from
    // `first` on.
    void releaseHistory(const Match& match, const QList<qsizetype>& counts, const QDateTime& first);
    void publish(Table& table, const QString& type, QJsonObject value, qint64 timestamp);
    int releaseDue(const QDateTime& now);
    // False while a table of the newest round still has steps to let out.
    bool startNextRound(const QDateTime& now);
    void dropOldRounds();
    // The whole days an event's dates move on by at `now`.
    qint64 shiftDays(const Event& event, const QDateTime& now) const;
    const Event* eventOf(const QString& eventID) const;
    void scoreDeal(Match& match, qint64 dealIndex, qint64 timestamp);
    QDateTime dueOf(const Table& table) const;

    Table* table(const QString& id);
    const Table* table(const QString& id) const;
    Match* match(const QString& id);
    const Match* match(const QString& id) const;
    QJsonObject tableJson(const Table& table) const;
    QJsonObject teamJson(const Match& match, bool home) const;
    QString matchStatus(const Match& match) const;
    // The matches of the ongoing event that are not over, the moving ones first.
    QJsonArray ongoingMatches(const Event& event) const;
    std::optional<QJsonObject> scoreOf(const Table& table, qint64 dealIndex) const;
    // The table's DEAL step of that deal is out.
    bool hasDeal(const Table& table, qint64 dealIndex) const;

    QDateTime m_start;
    double m_stepSeconds = 3;
    bool m_commentator = false;
    Book m_book = Book::full;
    bool m_sparseEvents = false;
    QList<Event> m_events;
    QList<Contest> m_contests;
    QList<Match> m_matches;
    QList<Table> m_tables;
    QString m_roundMatchID;
    qint64 m_round = 3;
    int m_nextMatch = 3;
    QTimer m_timer;
};

} // namespace qv::local
