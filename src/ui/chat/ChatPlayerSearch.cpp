/*
 * Fills a chat screen's player list from one of two sources, suggestions or a nickname search, and
 * builds the field and table such screens use. Each run takes a number from a counter shared with
 * its callbacks, and an answer is used only while its number is still the newest and the table
 * still exists. Good answers go to the caller's handler, failures to the main window controller.
 * The activity indicator belongs to the nickname search alone.
 */
#include "ui/chat/ChatPlayerSearch.h"

#include "calls/PlayerService.h"
#include "chat/QVChatController.h"
#include "platform/Localization.h"
#include "session/QVCore.h"
#include "ui/chat/QVXChatUserCell.h"
#include "ui/kit/ActivityOverlay.h"
#include "ui/kit/FocusRingTextfield.h"
#include "ui/kit/ListTable.h"
#include "ui/kit/QVColors.h"
#include "ui/kit/QVXScroller.h"
#include "ui/kit/UIDefs.h"
#include "ui/kit/ViewUtils.h"
#include "ui/shell/QVXMainWindowController.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>
#include <QWidget>

namespace qv {

void ChatPlayerSearch::run(QWidget* table, const QString& text, Handler show) {
    // The counter sits behind a shared pointer that the callbacks copy, so they can still read it
    // after this object is gone. If "a" starts request 1 and "ab" request 2, the answer to 1 finds
    // 2 in the counter and is dropped.
    const quint64 request = ++*m_lastRequest;
    const QPointer<QWidget> view(table);
    const auto current = [view, last = m_lastRequest, request] { return view && *last == request; };
    if (text.isEmpty()) {
        // A search still on its way no longer counts, and its indicator goes with it.
        ActivityOverlay::hideActivityIndicator(table);
        QVChatController::shared().getSuggestedParticipants(
            [current, show](const std::optional<QList<QVPlayerLightPtr>>& players, const ErrorPtr& error) {
                // Tested before the error, so a request that was overtaken does not report its
                // failure either.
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
                // This has to come before the indicator is hidden: an overtaken answer would
                // otherwise take away the indicator of the search still running. It also
                // guarantees that the view is not null below.
                if (!current())
                    return;
                ActivityOverlay::hideActivityIndicator(view);
                if (!results) {
                    QVXMainWindowController::wController().handleError(error);
                    return;
                }
                // A conversion without a value reaches the handler as an empty list.
                show(QVChatController::playersFromSearchResults(results).value_or(QList<QVPlayerLightPtr>()));
            });
}

FocusRingTextfield* ChatPlayerSearch::makeField(QWidget* parent) {
    auto* field = new FocusRingTextfield(parent);
    field->setFixedHeight(34);
    field->setAlignment(Qt::AlignCenter);
    field->setFont(UIDefs::fontOfSize(14));
    ViewUtils::setPaletteColor(field, QPalette::Text, QVColors::textOnBackground());
    ViewUtils::setCentereredplaceholder(field, L(QStringLiteral("searchFriends")));
    return field;
}

QTableWidget* ChatPlayerSearch::makeTable(QWidget* parent) {
    auto* table = new QTableWidget(0, 1, parent);
    ListTable::setUp(table);
    // A click acts on the row instead of selecting it.
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollBar(new QVXScroller(Qt::Vertical, table));
    // The row height is set as the header's default, so it also holds for rows inserted later.
    table->verticalHeader()->setDefaultSectionSize(QVXChatUserCell::kHeight);
    ViewUtils::setPaletteColor(table, QPalette::Base, Qt::white);
    ViewUtils::setPaletteColor(table->viewport(), QPalette::Base, Qt::white);
    return table;
}

} // namespace qv
