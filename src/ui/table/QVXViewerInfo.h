#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace qv {

class BidViewX;
class GameTableLink;
class QVXURLAvatarView;

// The viewer's panel in the side bar: the player shown, the contract and the result.
class QVXViewerInfo : public QWidget {
    Q_OBJECT
public:
    explicit QVXViewerInfo(QWidget* parent = nullptr);

    // Fills every outlet from the game table.
    void fill(const GameTableLink& link);
    // "%@   %@    %@": declarer letter, tricks, signed score.
    static QString resultLine(qint64 declarer, const QString& tricks, qint64 score);
    // The ratio of the result text: 0 for ranking type 1, else 1.
    static float resultRatio(qint64 rankingType) { return rankingType == 1 ? 0.0f : 1.0f; }

    QVXURLAvatarView* avatar() const { return m_avatar; }
    QLabel* pseudo() const { return m_pseudo; }
    QLabel* convention() const { return m_convention; }
    BidViewX* contract() const { return m_contract; }
    QLabel* resultLineLabel() const { return m_resultLine; }
    QLabel* result() const { return m_result; }

    // Short of room, the panel gives up the player's picture and its blank before the auction
    // above it loses rows: the name, contract and result still read.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The height the panel's content takes, whole or compact.
    int heightFor(bool compact) const;

    QSize sizeHint() const override { return {300, heightFor(m_compact)}; }

private:
    bool m_compact = false;
    QVBoxLayout* m_column = nullptr;
    QVXURLAvatarView* m_avatar = nullptr;
    QLabel* m_pseudo = nullptr;
    QLabel* m_convention = nullptr;
    BidViewX* m_contract = nullptr;
    QLabel* m_resultLine = nullptr;
    QLabel* m_result = nullptr;
};

} // namespace qv
