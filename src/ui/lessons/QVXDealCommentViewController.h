#pragma once

#include "records/TableTournament.h"
#include "server/Error.h"
#include "ui/kit/AttributedText.h"
#include "ui/shell/DealCommentSetup.h"
#include "ui/shell/QVXViewController.h"

#include <QList>
#include <QPointer>

#include <array>
#include <memory>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace qv {

class HandDisplay;

class QVXBidSequenceViewController;
class QVXRoundedButton;

// An author's comment on one deal: the four hands face up around the auction on the felt, the
// comment on the bidding above, the expected and the player's results with the comment on the
// play below. Opened with its comment; its buttons play on with the author, show the deal's
// ranking, or close it.
class QVXDealCommentViewController : public QVXViewController {
    Q_OBJECT
public:
    static inline const QString kScreenClass = QStringLiteral("QVXDealCommentViewController");
    enum class ButtonMode { Full, CloseOnly, None };
    // Above this root width the comments take three quarters of the content's width.
    static constexpr int kWideRoot = 750;

    explicit QVXDealCommentViewController(DealCommentSetup setup, QWidget* parent = nullptr);
    ~QVXDealCommentViewController() override;

    static void registerScreen();
    QString screenClass() const override { return kScreenClass; }
    const DealCommentSetup& setup() const { return m_setup; }

    static ButtonMode buttonMode(bool showButtons, bool showCloseButton);
    // The next button warns instead of playing: the author has nothing left after this tournament.
    static bool nothingLeft(bool isLastDeal, const AuthorComments* author);
    // Width of both comment fields for a root width.
    static int commentWidth(int rootWidth, int contentWidth, int boardWidth);

    QLabel* titleLabel() const { return m_titleLabel; }
    QScrollArea* scrollView() const { return m_scroll; }
    QWidget* contentView() const { return m_content; }
    QWidget* commentBids() const { return m_commentBids; }
    QWidget* commentCards() const { return m_commentCards; }
    QWidget* board() const { return m_board; }
    QVXBidSequenceViewController* sequence() const { return m_sequence; }
    QVXRoundedButton* btnReplay() const { return m_btnReplay; }
    QVXRoundedButton* btn1() const { return m_btn1; }
    QVXRoundedButton* btn2() const { return m_btn2; }
    // N, E, S, W.
    const QList<HandDisplay*>& hands() const { return m_hands; }
    QString bidsText() const;
    QString cardsText() const;

    void update();
    void updateHandsFrame();
    void windowDidResized();

    void onReplay();
    void onRanking();
    void onNextDeal();
    void onClose();
    void noMoreCommented();

    void viewDidAppear() override;
    QSize sizeHint() const override { return {760, 700}; }

protected:
    void initView() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void makeBoard();
    void makeButtons(QVBoxLayout* root);
    // The player's result carries no score: a forfeit reads as no contract.
    bool cardsReplayable() const;
    void replay(bool skipBids);
    static void fillField(QWidget* field, const QList<AttributedText>& paragraphs);
    static void openTable(const std::optional<TableTournament>& answer, const AuthorCommentsPtr& author,
                          bool replayDisabled, bool cardsReplayable, const ErrorPtr& error);

    DealCommentSetup m_setup;
    QLabel* m_titleLabel = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_commentBids = nullptr;
    QWidget* m_commentCards = nullptr;
    QWidget* m_board = nullptr;
    std::array<QGraphicsView*, 4> m_areas{};
    std::array<std::unique_ptr<QGraphicsScene>, 4> m_scenes;
    QVXBidSequenceViewController* m_sequence = nullptr;
    QWidget* m_buttonRow = nullptr;
    QVXRoundedButton* m_btnReplay = nullptr;
    QVXRoundedButton* m_btn1 = nullptr;
    QVXRoundedButton* m_btn2 = nullptr;
    QList<HandDisplay*> m_hands;
    QPointer<QVariantAnimation> m_fade;
};

} // namespace qv
