#pragma once

#include "ui/community/FriendGridViewItem.h"

#include <functional>

namespace qv {

class QVXMultilineTextField;
class QVXRoundedButton;

// A card of the friendship requests received: the message that came with the request and the
// buttons that accept or refuse it.
class FriendRequestGridViewItem : public FriendGridViewItem {
    Q_OBJECT
public:
    // The card's player and the new mask; the grid sends it.
    using Answer = std::function<void(const QVPlayerLightPtr& player, qint64 mask)>;

    explicit FriendRequestGridViewItem(QWidget* parent = nullptr);

    void fill(const QVPlayerLightPtr& player, const QColor& textColor, bool displayFlag) override;
    void setAnswer(Answer answer) { m_answer = std::move(answer); }

    QVXMultilineTextField* message() const { return m_message; }
    QVXRoundedButton* btnAccept() const { return m_btnAccept; }
    QVXRoundedButton* btnCancel() const { return m_btnCancel; }

    void onAccept();
    void onRefuse();

private:
    QVXMultilineTextField* m_message = nullptr;
    QVXRoundedButton* m_btnAccept = nullptr;
    QVXRoundedButton* m_btnCancel = nullptr;
    Answer m_answer;
};

} // namespace qv
