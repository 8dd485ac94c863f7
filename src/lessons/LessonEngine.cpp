/*
 * Plays a lesson script page by page: processNextLinCmd runs commands through apply until a page
 * break, then waits for Next or a right answer. Two counters share the position: m_cursor indexes
 * the next command, while m_breakCursor counts page breaks passed and is what the progress record
 * stores. Commands are not undone one by one, so going back or resuming replays pages from the
 * start of a deal up to a target break count. The script must be loaded before any stepping, and
 * once closed the engine runs no further commands.
 */
#include "lessons/LessonEngine.h"

#include "lessons/LinHelper.h"

#include <QRandomGenerator>

#include <algorithm>

namespace qv {

namespace {

// Must name the same commands for which apply() calls pageBreak(): loadChapter and
// cursorsForChapter count breaks ahead with it, and their counts are compared with m_breakCursor.
bool isPageBreak(const LinCommand& command) {
    return command.cmd == QLatin1String("pg") || command.cmd == QLatin1String("lb");
}

bool isDealStart(const LinCommand& command) {
    return command.cmd == QLatin1String("qx");
}

} // namespace

LessonEngine::LessonEngine(LessonStage& stage, LinHelper& progress, Setup setup, RandomSource random)
    : m_stage(stage)
    , m_progress(progress)
    , m_setup(std::move(setup))
    , m_random(std::move(random)) {
    // Without a source from the caller, numbers from 0 to 4 are drawn.
    if (!m_random)
        m_random = [] { return qint64(QRandomGenerator::global()->bounded(5)); };
}

// ---- Cursor model ----

void LessonEngine::loadLin() {
    m_stage.setBackHidden(true);
    m_stage.setNextHidden(true);
    m_linCmds = LinReader::commands(m_setup.linString);
    m_cursor = 0;
    m_breakCursor = 0;
    m_table = Table::initForLin();
}

// Opens at the start deal, then resumes at its stored page; -1 means nothing is stored, or that
// the start tag is not in the chapter, and the first page is run instead.
void LessonEngine::start() {
    loadLin();
    if (!m_setup.startDeal.isEmpty())
        loadChapter(m_setup.startDeal);
    const qsizetype i = m_setup.chapterTags.indexOf(m_setup.startDeal);
    const qint64 stored =
        i < 0 ? -1 : m_progress.getCursorForLinDeal(m_setup.kursa, m_setup.chapterInteger, qint64(i));
    if (stored != -1)
        loadLinUntilCursor(stored);
    else
        processNextLinCmd();
}

// Puts both counters at the deal's "qx" without running anything; the caller runs the first page.
// With the commands qx A, pg, pg, qx B, pg, loading B gives m_cursor 3, m_breakCursor 2 and
// m_numStep 1. For a name not found, m_cursor ends past the last command and m_numStep stays -1.
void LessonEngine::loadChapter(const QString& name) {
    resetLin();
    m_cursor = 0;
    m_breakCursor = 0;
    qsizetype start = -1;
    for (qsizetype i = 0; i < m_linCmds.size(); ++i) {
        const LinCommand& command = m_linCmds[i];
        if (isDealStart(command) && LinReader::dealTag(command.value) == name) {
            start = i;
            break;
        }
        ++m_cursor;
        if (isPageBreak(command))
            ++m_breakCursor;
    }
    m_numStep = -1;
    if (start >= 0) {
        m_numStep = 0;
        for (qsizetype i = start + 1; i < m_linCmds.size(); ++i) {
            const LinCommand& command = m_linCmds[i];
            // Only a different tag ends the deal, so a repeated "qx" of the same deal still adds
            // its pages to the count.
            if (isDealStart(command) && LinReader::dealTag(command.value) != name)
                break;
            if (isPageBreak(command))
                ++m_numStep;
        }
    }
    if (name == m_setup.startDeal) {
        m_stage.setBackHidden(true);
        m_startBreakCursor = m_breakCursor;
    }
    // A name that no deal carries is no deal begun.
    const qsizetype i = start < 0 ? -1 : m_setup.chapterTags.indexOf(name);
    // A finished deal keeps its status when it is opened again.
    if (i >= 0 && m_progress.getStatusForLinDeal(m_setup.kursa, m_setup.chapterInteger, i) !=
                      LinHelper::kStatusFinished)
        m_progress.setStatusForLinDeal(LinHelper::kStatusStarted, m_setup.kursa, m_setup.chapterInteger, i,
                                       m_setup.chapterTags.size());
}

// Finds the break counts from which a replay can begin. chapterCursor becomes the count after the
// current deal's first page, previousCursor the count at its start, which is also the last page of
// the deal before. With qx A, pg, pg, qx B, pg and B current, they are 3 and 2: target 3 can start
// from B, target 2 needs A.
void LessonEngine::cursorsForChapter(qint64& chapterCursor, qint64& previousCursor,
                                     std::optional<QString>& previousChapter) const {
    // Before its "qx" has run, the deal on the table is the one the lesson was opened at.
    const QString current = m_currentSpill.value_or(m_setup.startDeal);
    qint64 breaks = 0;
    bool found = false;
    qint64 lastDealStart = -1;
    for (const LinCommand& command : m_linCmds) {
        if (isDealStart(command)) {
            const QString tag = LinReader::dealTag(command.value);
            if (tag == current) {
                chapterCursor = breaks;
                found = true;
            } else if (!found) {
                previousChapter = tag;
            }
            lastDealStart = breaks;
        } else if (isPageBreak(command)) {
            ++breaks;
            if (found) {
                chapterCursor = breaks;
                previousCursor = lastDealStart;
                return;
            }
        }
    }
    previousCursor = lastDealStart;
}

// Replays up to the page whose break count is target, starting from the current deal if it reaches
// back far enough, else from the previous one, else from wherever the counters stand. Each page is
// run as if Next were pressed, so the table is built by the same commands as in normal play.
void LessonEngine::loadLinUntilCursor(qint64 target) {
    if (target < 1)
        return;
    qint64 chapterCursor = -1;
    qint64 previousCursor = -1;
    std::optional<QString> previousChapter;
    cursorsForChapter(chapterCursor, previousCursor, previousChapter);
    m_disableLinAnimations = true;
    m_replaying = true;
    m_reachedEnd = false;
    if (chapterCursor != -1 && chapterCursor <= target) {
        loadChapter(m_currentSpill.value_or(m_setup.startDeal));
        processNextLinCmd();
    } else if (previousCursor != -1 && previousChapter && previousCursor <= target) {
        loadChapter(*previousChapter);
        processNextLinCmd();
    }
    // A stored position never met (the course changed) stops where Next stalls or at the last page.
    for (qsizetype presses = 0; presses <= m_linCmds.size() && m_breakCursor < target && !m_reachedEnd;
         ++presses) {
        // A press that passes no page break would repeat without end, so it stops the replay.
        const qint64 before = m_breakCursor;
        onNext();
        if (m_breakCursor == before)
            break;
    }
    // Both flags go down before the text is shown, so that the reached page and later ones behave
    // normally.
    m_replaying = false;
    m_disableLinAnimations = false;
    if (m_textVisible && m_questionText) {
        m_stage.showText(*m_questionText, true);
    } else if (m_textVisible && m_txt1) {
        if (m_txt2)
            m_stage.showAddedText(*m_txt1, *m_txt2, true);
        else
            m_stage.showText(m_displayTxt, true);
    }
    m_stage.layout();
}

void LessonEngine::resetLin() {
    m_questionText.reset();
    m_answersShown = false;
    m_textVisible = false;
    m_stage.resetTable();
}

// ---- Interpreter ----

void LessonEngine::processNextLinCmd() {
    if (m_closed)
        return;
    // A loop rather than one call per command: a page of any length is one pass and one layout.
    for (qsizetype steps = 0; steps <= 2 * m_linCmds.size() + 2; ++steps) {
        // Also the value when the cursor is already past the end, which leads straight to the end
        // test below.
        Step step = Step::RunOn;
        if (m_cursor >= 0 && m_cursor < m_linCmds.size())
            step = apply(m_linCmds[m_cursor]);
        // The cursor may have been moved, so the command there is run before any test for the end.
        if (step == Step::Restart)
            continue;
        // Tested before the page stop, so it also holds when the last command is a page break. A
        // replay only notes the end; otherwise it would finish and close the lesson.
        if (m_cursor >= m_linCmds.size()) {
            if (m_replaying) {
                m_reachedEnd = true;
                break;
            }
            // Unrecorded: a start tag that no deal carries, and a practice deal, finished only once played.
            if (m_currentSpill && !m_practiceDeal) {
                m_progress.setStatusForLinChapter(LinHelper::kStatusFinished, m_setup.kursa,
                                                  m_setup.chapterInteger);
                recordFinishedDeal();
            }
            onClose();
            return;
        }
        if (step == Step::RunOn)
            continue;
        // Written during a replay too; the record thus ends at the page reached, and Previous
        // moves it back as well.
        if (const std::optional<qint64> i = dealIndex())
            m_progress.setCursorForLinChapterWithCursor(m_breakCursor, m_setup.kursa, m_setup.chapterInteger,
                                                        *i);
        break;
    }
    // The first page of the start deal has nothing before it: if that deal begins after 2 breaks,
    // Back is hidden at 3.
    m_stage.setBackHidden(m_breakCursor == m_startBreakCursor + 1);
    m_stage.setNextHidden(m_breakCursor == m_linCmds.size());
    m_stage.layout();
}

LessonEngine::Step LessonEngine::apply(const LinCommand& command) {
    const QString& cmd = command.cmd;
    const QString& value = command.value;
    // Advanced before the command runs, so that a command which moves the cursor itself is not
    // stepped past, and Next resumes after a page break. Commands not listed below are skipped.
    ++m_cursor;
    if (cmd == QLatin1String("of")) {
        m_stage.openPage(value);
    } else if (cmd == QLatin1String("pd")) {
        // Fast-forwarding to a stored page must not start practice deals on the way.
        m_practiceDeal = true;
        if (!m_replaying)
            m_stage.askPracticeDeal(m_setup.kursa + QLatin1Char('-') +
                                        QString::number(m_setup.chapterInteger) + QLatin1Char('-') + value,
                                    lessonDealInfo());
    } else if (cmd == QLatin1String("mb")) {
        playBids(value);
    } else if (cmd == QLatin1String("sk")) {
        showHands(value);
    } else if (cmd == QLatin1String("md")) {
        dealOrMove(value);
    } else if (cmd == QLatin1String("sv")) {
        setVulnerability(value);
    } else if (cmd == QLatin1String("pc")) {
        playCards(value);
    } else if (cmd == QLatin1String("nt")) {
        newText(value);
    } else if (cmd == QLatin1String("at")) {
        addText(value);
    } else if (cmd == QLatin1String("pg")) {
        pageBreak();
        return Step::PageBreak;
    } else if (cmd == QLatin1String("ah")) {
        m_stage.showChapterLabel(m_setup.filename + QStringLiteral(" - ") + value);
    } else if (cmd == QLatin1String("hc") || cmd == QLatin1String("lc")) {
        highlightCards(value, cmd == QLatin1String("hc"));
    } else if (cmd == QLatin1String("lb")) {
        // The question belongs to the page it ends, so it is put up before the break is counted.
        askQuestion(value);
        pageBreak();
        return Step::PageBreak;
    } else if (cmd == QLatin1String("hs") || cmd == QLatin1String("ls")) {
        highlightSuits(value, cmd == QLatin1String("hs"));
    } else if (cmd == QLatin1String("ub")) {
        takeBackBids(value);
    } else if (cmd == QLatin1String("qx")) {
        return startOfDeal(value);
    } else if (cmd == QLatin1String("up")) {
        takeBackCards(value);
    }
    return Step::RunOn;
}

// Counts the page and shows how far the deal has come. For a deal of 5 pages starting at break 2,
// the first page gives 0, the second 0.25 and the last 1; there m_breakCursor is 7, and Next is
// dressed for the next deal. The stage is told only when that dress changes.
void LessonEngine::pageBreak() {
    const qint64 b = m_breakCursor;
    m_breakCursor = b + 1;
    // A deal of one page (or an unknown one) shows as complete.
    const double progress = m_numStep > 1 ? double(b - m_startBreakCursor) / double(m_numStep - 1) : 1.0;
    m_stage.setProgress(std::clamp(progress, 0.0, 1.0));
    if (m_breakCursor == m_startBreakCursor + m_numStep) {
        if (!m_nextBtnStatusNextDeal) {
            m_nextBtnStatusNextDeal = true;
            m_stage.dressNext(true);
        }
    } else if (m_nextBtnStatusNextDeal) {
        m_nextBtnStatusNextDeal = false;
        m_stage.dressNext(false);
    }
}

// Empty before a deal has begun or when its tag is not in the chapter; callers then record
// nothing.
std::optional<qint64> LessonEngine::dealIndex() const {
    if (!m_currentSpill)
        return std::nullopt;
    const qsizetype i = m_setup.chapterTags.indexOf(*m_currentSpill);
    return i < 0 ? std::nullopt : std::optional<qint64>(i);
}

void LessonEngine::recordFinishedDeal() {
    if (const std::optional<qint64> i = dealIndex()) {
        // -1 is what start() takes as no stored page, so a finished deal opens at its beginning.
        m_progress.setCursorForLinChapterWithCursor(-1, m_setup.kursa, m_setup.chapterInteger, *i);
        m_progress.setStatusForLinDeal(LinHelper::kStatusFinished, m_setup.kursa, m_setup.chapterInteger, *i,
                                       m_setup.chapterTags.size());
    }
}

QJsonObject LessonEngine::lessonDealInfo() const {
    const std::optional<qint64> i = dealIndex();
    if (!i)
        return {};
    return QJsonObject{{QStringLiteral("kursa"), m_setup.kursa},
                       {QStringLiteral("lang"), m_setup.lang},
                       {QStringLiteral("chapter"), m_setup.chapterInteger},
                       {QStringLiteral("dealIndex"), *i},
                       {QStringLiteral("numDealInChapter"), qint64(m_setup.chapterTags.size())}};
}

void LessonEngine::setCurrentPlayer(qint64 seat) {
    m_currentPlayer = seat;
    if (m_deal)
        m_deal->setCurrentPlayer(seat);
    m_stage.currentPlayerChanged(seat);
}

// ---- Navigation and answers ----

void LessonEngine::onNext() {
    // Next passes a pending question without an answer, which also lets a replay run through
    // questions. The pending answer is dropped, or it would still be judged on the following page.
    if (m_linAnswerBid) {
        if (m_deal)
            m_deal->removeQuestion();
        m_linAnswerBid.reset();
        m_textVisible = false;
        m_stage.hideText();
    } else if (m_linAnswerCard) {
        clearAnswerPanel();
        if (m_deal)
            m_deal->removeQuestion();
        m_linAnswerCard.reset();
        m_textVisible = false;
        m_stage.hideText();
    } else if (m_linMAnswer) {
        m_linMAnswer.reset();
        clearAnswerPanel();
    } else {
        clearAnswerPanel();
    }
    processNextLinCmd();
}

void LessonEngine::onPrevious() {
    // Kept before the counters are cleared: from page 3 the replay aims at 2. m_currentSpill is
    // left as it is, since the replay looks for its starting deal by it.
    const qint64 b = m_breakCursor;
    resetLin();
    m_cursor = 0;
    m_breakCursor = 0;
    loadLinUntilCursor(b - 1);
}

void LessonEngine::onClose() {
    // Set first, so that an answer or press arriving while the stage closes runs no command.
    m_closed = true;
    m_stage.close();
}

void LessonEngine::rightAnswer() {
    clearAnswerPanel();
    processNextLinCmd();
}

void LessonEngine::answerButton(qint64 tag) {
    // Buttons count from 0 and the script's answers from 1: tag 2 is right for answer 3. A wrong
    // choice leaves the answer pending, so the user can try again.
    if (m_linMAnswer && tag + 1 == *m_linMAnswer) {
        m_linMAnswer.reset();
        rightAnswer();
        return;
    }
    m_stage.wrongAnswer(LinHelper::stringWrongAnswer(m_setup.lang));
}

void LessonEngine::cardAnswer(qint64 tag) {
    // The tag indexes the offered cards and is checked against their range; cards match by value
    // and colour, not by being the same object.
    if (m_linAnswerCard && tag >= 0 && tag < m_linAnswerCards.size() &&
        m_linAnswerCards[tag]->value() == m_linAnswerCard->value() &&
        m_linAnswerCards[tag]->color() == m_linAnswerCard->color()) {
        m_linAnswerCard.reset();
        rightAnswer();
        return;
    }
    m_stage.wrongAnswer(LinHelper::stringWrongAnswer(m_setup.lang));
}

void LessonEngine::bidAnswer(const QVBid& bid) {
    // compareWith gives 0 for the expected bid; any other result keeps the question open.
    if (m_linAnswerBid && m_linAnswerBid->compareWith(bid) != 0) {
        m_stage.wrongAnswer(LinHelper::stringWrongAnswer(m_setup.lang));
        return;
    }
    if (m_deal)
        m_deal->removeQuestion();
    m_linAnswerBid.reset();
    m_textVisible = false;
    m_stage.hideText();
    processNextLinCmd();
}

} // namespace qv
