#pragma once

#include "records/ReplayResult.h"
#include "results/ReplayResultScreen.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ReplayResultSetup.h"

#include <QPointer>

#include <array>

class QLabel;

namespace qv {

class BidViewX;
class DealFigureLabel;
class QVXRoundedButton;

// The popup after a replayed deal: the replay, the player's earlier result and the most played
// result side by side, each opening when the server's comparison arrives; Play again asks the
// table to replay, Close leaves the table.
class QVXReplayResultViewController : public QVXViewController {
    Q_OBJECT
public:
    struct Block {
        QWidget* bg = nullptr;
        QLabel* title = nullptr;
        BidViewX* contract = nullptr;
        QLabel* declarer = nullptr;
        DealFigureLabel* lead = nullptr;
        QLabel* lev = nullptr;
        QLabel* score = nullptr;
        QLabel* res = nullptr;
        QLabel* rank = nullptr;
    };
    static constexpr int kBlocks = 3;

    explicit QVXReplayResultViewController(const ReplayResultSetup& setup = {}, QWidget* parent = nullptr);

    static void registerScreen();
    QString screenClass() const override { return ReplayResultScreen::kScreenClass; }

    // Builds the popup and asks for the comparison; once, at the latest when it appears.
    void setup();

    const QString& dealID() const { return m_dealID; }
    qint64 categoryID() const { return m_categoryID; }
    QObject* parentGameViewController() const { return m_parent; }
    int bgHeight() const { return m_bgHeight; }
    const Block& block(int index) const { return m_blocks.at(size_t(index)); }
    // The height a block has been given: 0 closed, bgHeight open.
    int blockHeight(int index) const;

    void updateWithResult(const ReplayResult& result);
    void onRestart();
    void onClose();

    void viewWillAppear() override;
    QSize sizeHint() const override;

protected:
    void initView() override;

private:
    void fillBlock(Block& block, const TournamentResult& result, qint32 dealPlayers);

    QString m_dealID;
    qint64 m_categoryID = -1;
    QPointer<QObject> m_parent;
    int m_bgHeight = 90;
    bool m_setupDone = false;

    QLabel* m_titleLabel = nullptr;
    QVXRoundedButton* m_replayBtn = nullptr;
    QVXRoundedButton* m_closeBtn = nullptr;
    QLabel* m_legendRes = nullptr;
    std::array<Block, kBlocks> m_blocks;
};

} // namespace qv
