/*
 * Supplies what chat room cells share: the delete and replay icon buttons and the server requests
 * behind them. Each request takes its message from the cell and its category from the screen's
 * host, and gives up quietly when one is missing. The answer may come after the cell is gone, so
 * the callbacks work from their captures and a guarded pointer to the screen, never from the cell.
 * While a request runs, an activity is held on the main window controller.
 */
#include "ui/shell/QVXChatRoomCellBase.h"

#include "calls/GameService.h"
#include "calls/MessageService.h"
#include "chat/ChatRoomCellActions.h"
#include "chat/ChatRoomRows.h"
#include "session/QVCore.h"
#include "session/SessionShell.h"
#include "ui/kit/QVColors.h"
#include "ui/shell/ChatArt.h"
#include "ui/shell/ChatRoomHost.h"
#include "ui/shell/MainScreen.h"
#include "ui/shell/QVXChatRoomViewController.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QPainter>
#include <QPushButton>

namespace qv {

namespace {

// The button starts hidden and appears only once something shows it.
QPushButton* iconButton(QWidget* parent, const QPixmap& image) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(image);
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(26, 26);
    button->hide();
    return button;
}

// Source-atop painting keeps the image's own transparency, so only its drawn shape takes the
// colour. The pixmap is passed by value, which leaves the caller's picture as it was.
QPixmap tinted(QPixmap image, const QColor& color) {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(image.rect(), color);
    return image;
}

} // namespace

QVXChatRoomCellBase::QVXChatRoomCellBase(QWidget* parent)
    : QWidget(parent) {}

QVXChatRoomViewController* QVXChatRoomCellBase::vc() const {
    return m_vc;
}

void QVXChatRoomCellBase::setVc(QVXChatRoomViewController* vc) {
    m_vc = vc;
}

// Not called by the constructor; until it runs, the cell has neither button.
void QVXChatRoomCellBase::makeActionButtons() {
    m_modBtn = iconButton(this, tinted(ChatArt::named(QStringLiteral("trash_bin_2"), QSizeF(20, 20)),
                                       QVColors::textOnBackground()));
    m_modBtn->setObjectName(QStringLiteral("modBtn"));
    m_loupeBtn = iconButton(this, ChatArt::named(QStringLiteral("icon-loupe-revoir"), QSizeF(20, 20)));
    m_loupeBtn->setObjectName(QStringLiteral("loupeBtn"));
    connect(m_modBtn, &QPushButton::clicked, this, &QVXChatRoomCellBase::moderate);
    connect(m_loupeBtn, &QPushButton::clicked, this, &QVXChatRoomCellBase::viewGame);
}

// The base has no look of its own to change.
void QVXChatRoomCellBase::setModerated(bool) {}

void QVXChatRoomCellBase::fillWithMessage(const ChatMessagePtr& message) {
    // A deleted message wears the moderated look: a notice, not a player's words.
    setModerated(message && ChatRoomRows::isItalic(*message));
}

void QVXChatRoomCellBase::viewGame() {
    const ChatMessagePtr message = m_message;
    QVXChatRoomViewController* screen = vc();
    // The host is reached through the screen, so a cell without a screen has none and the click
    // does nothing.
    const ChatRoomHost* host = screen ? screen->host() : nullptr;
    if (!message || !message->gameID() || !host)
        return;
    // Rows are rebuilt with every reload; the answer belongs to the screen.
    QPointer<QVXChatRoomViewController> guard(screen);
    GameService(QVCore::sharedCore().coreServer())
        .viewGameWithCategoryID(host->categoryID(), *message->gameID(),
                                [guard, busy = QVXMainWindowController::wController().holdActivity()](
                                    const std::optional<GameView>& view, const ErrorPtr& error) mutable {
                                    // Released before any return, so the activity ends on success,
                                    // on error and when the screen has closed.
                                    busy.release();
                                    // With the screen gone, neither the game nor an error is
                                    // shown.
                                    if (!guard)
                                        return;
                                    if (!view) {
                                        QVXMainWindowController::wController().handleError(error);
                                        return;
                                    }
                                    SessionShell* shell = QVCore::sharedCore().shell();
                                    if (!shell)
                                        return;
                                    // The rooms stay on the stack to come back to.
                                    if (MainScreen* main = mainScreen())
                                        main->addCurrentViewControllerToStack();
                                    shell->showGameTable(ChatRoomCellActions::viewedGameSetup(*view));
                                });
}

// Sends the flag for the message to the server and changes the local record only from the answer,
// so a failed request leaves the row as it was.
void QVXChatRoomCellBase::moderate() {
    const ChatMessagePtr message = m_message;
    QVXChatRoomViewController* screen = vc();
    const ChatRoomHost* host = screen ? screen->host() : nullptr;
    if (!message || !host)
        return;
    const bool moderated = ChatRoomCellActions::moderatedFlag(*message);
    const std::optional<QString> tournamentID = host->tournamentID();
    // The request needs a tournament ID, so nothing is sent for a host without one.
    if (!tournamentID)
        return;
    QPointer<QVXChatRoomViewController> guard(screen);
    // The message is captured along with the guard because the answer is written into that record,
    // whichever cell shows it by then.
    MessageService(QVCore::sharedCore().coreServer())
        .moderateMessageWithMessageID(
            message->ID(), host->categoryID(), *tournamentID, moderated,
            [guard, message, busy = QVXMainWindowController::wController().holdActivity()](
                const ChatMessagePtr& answer, const ErrorPtr& error) mutable {
                busy.release();
                // Checked ahead of the error, so a closed screen reports nothing.
                if (!guard)
                    return;
                if (!answer) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // The screen holds the same record; its rows are refilled with the new look.
                message->updateFrom(*answer);
                guard->reloadMessages();
            });
}

} // namespace qv
