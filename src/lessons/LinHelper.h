#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qv {

// The lesson course's one shared object: the chapter descriptions of the course bundle and the
// signed-in player's progress (a JSON file per player and course language, rewritten whole at
// every change). Its static members are the course's own texts, held in code in the course
// languages rather than in the localisation tables, and the helpers for lesson texts.
// Main thread only.
class LinHelper {
public:
    // Progress statuses of chapters and deals.
    static constexpr qint64 kStatusNone = 0;
    static constexpr qint64 kStatusStarted = 1;
    static constexpr qint64 kStatusFinished = 2;

    // Sends a deal's new status to the game server.
    using ProgressReport =
        std::function<void(qint64 status, const QString& book, qint64 chapter, qint64 deal)>;

    // What the store is built from; unset members take the application's own.
    struct Parts {
        QString bundleFolder = QStringLiteral(":/lessons/SW.bundle");
        // The folder of the progress files; unset: the per-user application data folder.
        std::optional<QString> documentsFolder;
        // The course language; unset: the account's lesson language.
        std::function<std::optional<QString>()> language;
        // Unset: the session's server client, only while a player is signed in.
        ProgressReport report;
    };

    LinHelper();
    explicit LinHelper(Parts parts);

    // Made on first use from the application's parts.
    static LinHelper& sharedInstance();
    // Tests: replaces the shared store (null: the next use makes a new one).
    static void installShared(std::unique_ptr<LinHelper> helper);

    // ---- Progress ----

    // Loads the player's progress of the current course language; always starts from no progress.
    void setupForPlayer(qint64 playerID);
    // Forgets the progress: nobody is signed in.
    void reset();

    qint64 getStatusForLinChapter(const QString& book, qint64 chapter) const;
    void setStatusForLinChapter(qint64 status, const QString& book, qint64 chapter);
    qint64 getStatusForLinDeal(const QString& book, qint64 chapter, qint64 dealIndex) const;
    // -1 when none is recorded.
    qint64 getCursorForLinDeal(const QString& book, qint64 chapter, qint64 dealIndex) const;
    void setCursorForLinChapterWithCursor(qint64 cursor, const QString& book, qint64 chapter,
                                          qint64 dealIndex);
    // Finishing the last unfinished deal (exactly numDealInChapter finished) finishes the chapter.
    // Always reported to the server.
    void setStatusForLinDeal(qint64 status, const QString& book, qint64 chapter, qint64 dealIndex,
                             qint64 numDealInChapter);

    // The chapter's theme from the description file, cleaned for display.
    std::optional<QString> getLinDescription(const QString& book, const QString& language,
                                             qint64 chapter) const;

    // The course bundle: per book a folder holding the introduction pages per language.
    QString bundleFolder() const { return m_parts.bundleFolder; }
    // The progress file in use, when a player is set up.
    std::optional<QString> statusFilePath() const { return m_statusFilePath; }
    bool hasProgress() const { return m_status.has_value(); }

    // ---- Lesson texts ----

    // One-book courses: "FR", "EN" and "TR", compared exactly.
    static bool isNewInitiation(const std::optional<QString>& language);
    // Suit tokens ("@s", "@h", "@d", "@c", any case) become suit symbols; "@2" is removed.
    static QString cleanLinString(const QString& text);
    // The commands a lesson's command list leaves out (exact names).
    static bool ignoreCommand(const QString& command);

    // ---- Course texts (a language outside the course's takes the last column) ----

    static QString stringKursaBridge(const QString& language, qint64 index);
    static QString stringKapitel(const QString& language, qint64 index);
    // "Introduktion" for a language outside the course's.
    static QString stringIntroduktion(const QString& language);
    // The course's one name, on the mode chooser's card and on the course's own pages: the
    // localised "learnBridge" for a one-book course, else stringIntroduktion.
    static QString courseTitle(const QString& language);
    // English for a language outside the course's.
    static QString stringGameMode1(const QString& language);
    static QString stringGameMode2(const QString& language);
    static QString stringInitiationDescr(const QString& language);
    static QString stringWrongAnswer(const QString& language);
    static QString stringGoToChapter(const QString& language, qint64 index);
    static QString stringPlay(const QString& language, const QString& str);
    static QString stringResume(const QString& language, const QString& str);
    static QString stringStartChapter(const QString& language, qint64 index);
    static QString stringResumeChapter(const QString& language, qint64 index);

private:
    void loadProgress(const QString& folder, const QString& language, qint64 playerID);
    // False when nothing was written.
    bool save();
    void report(qint64 status, const QString& book, qint64 chapter, qint64 deal) const;
    // Stores value under the keys, making the levels on the way; false without progress.
    bool record(const QStringList& path, const QString& key, qint64 value);

    Parts m_parts;
    std::optional<QJsonObject> m_linDescr;
    std::optional<QJsonObject> m_status;
    std::optional<QString> m_statusFilePath;
};

} // namespace qv
