#pragma once

#include "duels/DuelRowLook.h"
#include "records/DuelHistory.h"
#include "server/Error.h"
#include "ui/kit/CountDownDelegate.h"

#include <QPointer>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace qv {

class CountDownLabelX;
class QVXAvatarView;
class QVXClickView;
class QVXDuelPageViewController;
class QVXPlayerPseudo;
class QVXRoundedButton;
class SessionSummaries;

// One column's cell of a duels page row. Every cell of a row is given the whole row and fills only
// the views of its column: the opponent, a counter, the status and its buttons, or the trash.
class DuelsSummaryCell : public QWidget, public CountDownDelegate {
    Q_OBJECT
public:
    enum class Column { border, opponent, wins, draws, defeats, status, trash };

    explicit DuelsSummaryCell(Column column, QWidget* parent = nullptr);

    Column column() const { return m_column; }
    const DuelHistoryPtr& duelHistory() const { return m_duelHistory; }
    // Shows the row; the page is told of changes and asked to open screens.
    void setRow(const DuelHistoryPtr& history, QVXDuelPageViewController* page);

    void countDownExpired() override;

    // Actions, as the buttons run them.
    void onDefier();
    void onAcceptDuel() { answerDuelRequest(true); }
    void onRefuseDuel() { answerDuelRequest(false); }
    void onAcceptReset() { answerResetRequest(true); }
    void onRefuseReset() { answerResetRequest(false); }
    void onDuelPlay();
    void onDuelSee() { onDuelPlay(); }
    void onErasePlayer();
    // A counter was clicked.
    void onCounter();

    QVXAvatarView* avatar() const { return m_avatar; }
    QVXPlayerPseudo* pseudo() const { return m_pseudo; }
    QLabel* caption() const { return m_caption; }
    QLabel* counter() const { return m_counter; }
    QVXClickView* counterArea() const { return m_counterArea; }
    CountDownLabelX* duelText() const { return m_duelText; }
    QVXRoundedButton* button1() const { return m_button1; }
    QVXRoundedButton* button2() const { return m_button2; }
    QVXRoundedButton* button3() const { return m_button3; }
    QVXRoundedButton* trashButton() const { return m_trashButton; }
    // 0 while the challenge sent hides it.
    int button3Height() const { return m_button3Height; }
    bool button3OnFirstLine() const { return m_button3OnFirstLine; }
    // The look last applied, for the status column.
    const DuelRowLook& look() const { return m_look; }

    QSize sizeHint() const override;

private:
    void buildOpponent();
    void buildCounter(const QString& caption);
    void buildStatus();
    void buildTrash();
    void applyStatus();
    void applyButton(QVXRoundedButton* button, const DuelRowLook::Button& look);
    void answerDuelRequest(bool answer);
    void answerResetRequest(bool answer);
    using Answer = void (SessionSummaries::*)(const QString&, qint64, bool,
                                              std::function<void(const DuelHistoryPtr&, const ErrorPtr&)>);
    void answerWith(Answer call, bool answer);
    void run(DuelRowLook::Action action);

    Column m_column;
    DuelHistoryPtr m_duelHistory;
    QPointer<QVXDuelPageViewController> m_parentScene;
    DuelRowLook m_look;
    QVXAvatarView* m_avatar = nullptr;
    QVXPlayerPseudo* m_pseudo = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_counter = nullptr;
    QVXClickView* m_counterArea = nullptr;
    CountDownLabelX* m_duelText = nullptr;
    QVXRoundedButton* m_button1 = nullptr;
    QVXRoundedButton* m_button2 = nullptr;
    QVXRoundedButton* m_button3 = nullptr;
    QVXRoundedButton* m_trashButton = nullptr;
    QGridLayout* m_buttons = nullptr;
    int m_btnInitialHeight = 28;
    int m_button3Height = 28;
    bool m_button3OnFirstLine = false;
};

} // namespace qv
