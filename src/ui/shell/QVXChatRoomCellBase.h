#pragma once

#include "records/ChatMessage.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace qv {

class QVXChatRoomViewController;

// A message row of a chat room. The screen sets the texts it owns, then the message and itself,
// then asks the row to fill; every fill sets the whole look, so a reused row carries nothing over.
class QVXChatRoomCellBase : public QWidget {
    Q_OBJECT
public:
    explicit QVXChatRoomCellBase(QWidget* parent = nullptr);

    const ChatMessagePtr& message() const { return m_message; }
    void setMessage(const ChatMessagePtr& message) { m_message = message; }
    QVXChatRoomViewController* vc() const;
    void setVc(QVXChatRoomViewController* vc);
    QPushButton* modBtn() const { return m_modBtn; }
    QPushButton* loupeBtn() const { return m_loupeBtn; }

    virtual void setModerated(bool moderated);
    virtual void fillWithMessage(const ChatMessagePtr& message);

    // Opens the deal of the message's game at the table, as a finished deal.
    void viewGame();
    // Hides the message from every player (a moderated one would be restored).
    void moderate();

protected:
    // The trash and magnifier buttons, hidden until the screen shows them.
    void makeActionButtons();

private:
    ChatMessagePtr m_message;
    QPointer<QVXChatRoomViewController> m_vc;
    QPushButton* m_modBtn = nullptr;
    QPushButton* m_loupeBtn = nullptr;
};

} // namespace qv
