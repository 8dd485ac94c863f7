#pragma once

#include "lessons/LessonStage.h"
#include "lessons/LinReader.h"
#include "model/Card.h"
#include "model/Deal.h"
#include "model/QVBid.h"
#include "model/Table.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace qv {

class LinHelper;

// Plays a lesson chapter file command by command up to each page break, keeps the pupil's
// position and progress, asks the questions and checks the answers. It owns the deal on the
// lesson table and tells a LessonStage what to draw. Main thread only.
class LessonEngine {
public:
    // What the screen that opens the lesson sets before it starts.
    struct Setup {
        QString linString; // the whole chapter file
        QString filename;  // the chapter's display name
        QString startDeal; // tag of the deal to open
        QString kursa;     // book code
        QString lang;      // course language
        qint64 chapterInteger = 0;
        QStringList chapterTags; // deal tags in course order: a tag's index is its deal index
        QJsonObject lessonDatas; // "name": the introduction deal, "file": the lesson page file
        bool hasLessonButton = false;
    };
    // A whole number from 0 to 4 for the points questions.
    using RandomSource = std::function<qint64()>;

    LessonEngine(LessonStage& stage, LinHelper& progress, Setup setup, RandomSource random = {});

    // ---- Cursor model ----

    void loadLin();
    // Loads the start deal and runs it, or brings it back to the stored position.
    void start();
    void loadChapter(const QString& name);
    // The break count at the current deal's first page break, the break count before the deal
    // and the tag of the deal before it.
    void cursorsForChapter(qint64& chapterCursor, qint64& previousCursor,
                           std::optional<QString>& previousChapter) const;
    // Replays without animation to the page break count target.
    void loadLinUntilCursor(qint64 target);
    void resetLin();

    // ---- Interpreter ----

    // Runs from the cursor up to the next page break or the end of the lesson.
    void processNextLinCmd();
    bool isKibitzed(qint64 seat) const;

    // ---- Navigation and answers ----

    void onNext();
    void onPrevious();
    void onClose();
    void answerButton(qint64 tag);
    void cardAnswer(qint64 tag);
    // The selected bid clicked again.
    void bidAnswer(const QVBid& bid);

    // ---- State ----

    const QList<LinCommand>& linCmds() const { return m_linCmds; }
    qint64 cursor() const { return m_cursor; }
    qint64 breakCursor() const { return m_breakCursor; }
    qint64 startBreakCursor() const { return m_startBreakCursor; }
    qint64 numStep() const { return m_numStep; }
    std::optional<QString> currentSpill() const { return m_currentSpill; }
    QString startDeal() const { return m_setup.startDeal; }
    DealPtr deal() const { return m_deal; }
    TablePtr table() const { return m_table; }
    qint64 currentPlayer() const { return m_currentPlayer; }
    QString displayTxt() const { return m_displayTxt; }
    QVBidPtr linAnswerBid() const { return m_linAnswerBid; }
    CardPtr linAnswerCard() const { return m_linAnswerCard; }
    std::optional<qint64> linMAnswer() const { return m_linMAnswer; }
    QStringList linAnswerTexts() const { return m_linAnswerTexts; }
    QList<CardPtr> linAnswerCards() const { return m_linAnswerCards; }
    bool disableLinAnimations() const { return m_disableLinAnimations; }
    bool isClosed() const { return m_closed; }

private:
    enum class Step { RunOn, PageBreak, Restart };

    Step apply(const LinCommand& command);
    void pageBreak();
    void recordFinishedDeal();
    std::optional<qint64> dealIndex() const;
    QJsonObject lessonDealInfo() const;
    void setCurrentPlayer(qint64 seat);
    std::array<bool, 4> faces() const;
    void showFaces();

    void playBids(const QString& value);
    void showHands(const QString& value);
    void dealOrMove(const QString& value);
    void setVulnerability(const QString& value);
    void playCards(const QString& value);
    void playCard(qint64 rank, qint64 suit);
    void newText(const QString& value);
    void addText(const QString& value);
    void highlightCards(const QString& value, bool on);
    void highlightSuits(const QString& value, bool on);
    void takeBackBids(const QString& value);
    Step startOfDeal(const QString& value);
    void takeBackCards(const QString& value);
    void askQuestion(const QString& value);
    void showAnswerPanel(bool cards);
    void clearAnswerPanel();
    void rightAnswer();

    LessonStage& m_stage;
    LinHelper& m_progress;
    Setup m_setup;
    RandomSource m_random;

    QList<LinCommand> m_linCmds;
    qint64 m_cursor = 0;
    qint64 m_breakCursor = 0;
    qint64 m_startBreakCursor = 0;
    qint64 m_numStep = -1;
    std::optional<QString> m_currentSpill;
    DealPtr m_deal;
    TablePtr m_table;
    qint64 m_currentPlayer = -1;
    std::array<bool, 4> m_kibitzed{};
    QString m_displayTxt;
    std::optional<QString> m_txt1;
    std::optional<QString> m_txt2;
    // The question's text while it is what the text view shows: a replay that stops on the
    // question shows it again rather than the page under it.
    std::optional<QString> m_questionText;
    bool m_textVisible = false;
    bool m_nextBtnStatusNextDeal = false;
    bool m_disableLinAnimations = false;
    bool m_replaying = false;
    bool m_reachedEnd = false;
    // The deal is a practice deal: the game table records it once played.
    bool m_practiceDeal = false;
    bool m_closed = false;

    QVBidPtr m_linAnswerBid;
    CardPtr m_linAnswerCard;
    std::optional<qint64> m_linMAnswer;
    QStringList m_linAnswerTexts;
    QList<CardPtr> m_linAnswerCards;
    bool m_answersShown = false;
};

} // namespace qv
