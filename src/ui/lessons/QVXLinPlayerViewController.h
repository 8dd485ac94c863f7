/*
 * Declares the screen that stands between the lesson engine and the widgets: user actions enter
 * through the on... methods and go to the engine, and its replies come back through the
 * LessonStage overrides. The widgets and the engine exist only after initView, so most accessors
 * give null before that. The engine keeps working against this object as its stage and therefore
 * has to be destroyed before the widgets it draws on.
 */
#pragma once

#include "lessons/LessonEngine.h"
#include "lessons/LessonStage.h"
#include "ui/lessons/LessonAnswerPanel.h"
#include "ui/lessons/QVXLessonViewer.h"
#include "ui/shell/LinPlayerSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QPointer>

#include <memory>

class QProgressBar;
class QVBoxLayout;

namespace qv {

class LessonTable;
class LessonTextView;
class QVXRoundedButton;
class TapisView;

// Plays the lesson deals of one chapter: the card table on the felt, the lesson text and its
// questions under it, the navigation buttons, the progress and the introduction page. The lesson
// engine runs the chapter file and tells this screen, its stage, what to draw.
class QVXLinPlayerViewController : public QVXViewController, public LessonStage {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXLinPlayerViewController");
    static constexpr int kAnswersGap = 50;
    static constexpr int kTextGap = 5;
    // The least height of the bottom panel; bottomHeight returns more when the answers need room
    // under the arrows.
    static constexpr int kBottomHeight = 120;

    explicit QVXLinPlayerViewController(LinPlayerSetup setup, QWidget* parent = nullptr);
    ~QVXLinPlayerViewController() override;

    QString screenClass() const override { return kScreenClass; }
    QWidget* boardView() const override;

    static QColor feltColor() { return QColor::fromRgb(47, 68, 3); }
    static QColor blue() { return QColor::fromRgbF(0, 0.53f, 0.68f); }

    const LinPlayerSetup& setup() const { return m_setup; }
    // Still owned by the screen, and null until initView has run.
    LessonEngine* engine() const { return m_engine.get(); }
    LessonTable* table() const { return m_table; }
    TapisView* tapisView() const { return m_felt; }
    LessonTextView* textView() const { return m_text; }
    // Null unless a question with answer buttons is showing, so it must be tested at each use.
    LessonAnswerPanel* answerPanel() const { return m_answers; }
    QVXRoundedButton* backButton() const { return m_btnBack; }
    QVXRoundedButton* nextButton() const { return m_btnNext; }
    QVXRoundedButton* closeButton() const { return m_btnClose; }
    QVXRoundedButton* lessonButton() const { return m_lessonBtn; }
    QProgressBar* progressIndicator() const { return m_progress; }
    // Null unless a lesson page is open over the screen.
    QVXLessonViewer* lessonViewer() const { return m_lessonViewer; }
    // Space kept under the lesson text: 50 while answer buttons show, else 5.
    int textBottomGap() const;

    void onNext();
    void onPrevious();
    void onClose();
    void onIntroduction();
    // showBottomButton also decides whether the page's next button gets a handler that closes it.
    void openLesson(const QString& file, bool showBottomButton);
    void linkClicked(const QString& key);
    // Needs the felt's geometry to be up to date; does nothing before the table exists.
    void updateFrame();

    void viewWillAppear() override;
    void viewDidAppear() override;

    // ---- LessonStage ----
    void resetTable() override;
    void showChapterLabel(const QString& text) override;
    void dealDealt(const DealPtr& deal, const std::array<bool, 4>& faceUp, bool animated) override;
    void cardsMoved(bool animated) override;
    void bidPlayed(const QVBidPtr& bid) override;
    void startCards() override;
    void cardPlayed(const CardPtr& card, bool animated) override;
    void bidsTakenBack(qint64 count) override;
    void cardsTakenBack(qint64 count, bool animated) override;
    void currentPlayerChanged(qint64 seat) override;
    void labelsChanged() override;
    void facesShown(const std::array<bool, 4>& faceUp) override;
    void cardHighlighted(const Card& card, bool highlighted) override;
    void suitHighlighted(qint64 suit, qint64 seat, bool highlighted) override;
    void showText(const QString& text, bool links) override;
    void showAddedText(const QString& read, const QString& added, bool links) override;
    void hideText() override;
    void showBiddingBox(qint64 seat) override;
    void hideBiddingBox() override;
    void showAnswers(const QList<LessonAnswerChoice>& choices, bool cards) override;
    void removeAnswers() override;
    void setProgress(double progress) override;
    void dressNext(bool nextDeal) override;
    void setBackHidden(bool hidden) override;
    void setNextHidden(bool hidden) override;
    void setLessonButtonHidden(bool hidden) override;
    void openPage(const QString& file) override;
    void askPracticeDeal(const QString& chapterID, const QJsonObject& lessonDealInfo) override;
    void wrongAnswer(const QString& title) override;
    void close() override;
    void layout() override;

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The caller has to set the click handler and move the button to its final parent.
    QVXRoundedButton* makeNavButton(const QString& image, const QString& title);
    void setNavTitle(QVXRoundedButton* button, const QString& title);
    // Returns early until the buttons exist, as a resize may come before initView.
    void placeOverlays();
    // The gap wanted for the present state of the answers, which updateFrame then writes into the
    // layout.
    int textBottomMargin() const;
    int bottomHeight() const;
    // The felt's scene at least as tall as the table and its hands need, scaled into the view.
    void fitFelt();

    // Kept for the screen's whole life, since pages opened later still read the course, language
    // and tags from it.
    LinPlayerSetup m_setup;
    // Reset first in the destructor, while the stage is still complete.
    std::unique_ptr<LessonEngine> m_engine;
    // Deleted by hand in the destructor, ahead of the felt whose scene holds its items.
    LessonTable* m_table = nullptr;
    TapisView* m_felt = nullptr;
    QWidget* m_bottomView = nullptr;
    QVBoxLayout* m_bottomLayout = nullptr;
    LessonTextView* m_text = nullptr;
    // Guarded, as the panel is removed with deleteLater and may also go with its parent; null
    // means that no answers show, which the margins and heights rely on.
    QPointer<LessonAnswerPanel> m_answers;
    QVXRoundedButton* m_btnBack = nullptr;
    QVXRoundedButton* m_btnNext = nullptr;
    QVXRoundedButton* m_btnClose = nullptr;
    QVXRoundedButton* m_lessonBtn = nullptr;
    QProgressBar* m_progress = nullptr;
    QPointer<QVXLessonViewer> m_lessonViewer;
    // Set at the first viewDidAppear and never cleared, so the lesson starts once per screen.
    bool m_started = false;
    // Set by close and never cleared; from then on clicks and answers no longer reach the engine.
    bool m_closing = false;
};

} // namespace qv
