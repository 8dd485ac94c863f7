#include "ui/chat/ChatPlayerSearch.h"

#include "calls/PlayerService.h"
#include "chat/QVChatController.h"
#include "session/QVCore.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QPointer>
#include <QWidget>

namespace qv {

void ChatPlayerSearch::run(QWidget* table, const QString& text, Handler show) {
    const quint64 request = ++*m_lastRequest;
    const QPointer<QWidget> view(table);
    const auto current = [view, last = m_lastRequest, request] { return view && *last == request; };
    if (text.isEmpty()) {
        // A search still on its way no longer counts, and its indicator goes with it.
        ActivityOverlay::hideActivityIndicator(table);
        QVChatController::shared().getSuggestedParticipants(
            [current, show](const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& error) {
                if (!current())
                    return;
                if (!players) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                show(*players);
            });
        return;
    }
    ActivityOverlay::showActivityIndicator(table, QColor(), true, 0);
    PlayerService(QVCore::sharedCore().coreServer())
        .searchPlayerWithPattern(
            text, kSearchByPseudo,
            [current, view, show](const std::optional<QList<SearchResultPtr>>& results,
                                  const ErrorPtr& error) {
                if (!current())
                    return;
                ActivityOverlay::hideActivityIndicator(view);
                if (!results) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                show(QVChatController::playersFromSearchResults(results).value_or(QList<QVPlayerLightPtr>()));
            });
}

} // namespace qv
