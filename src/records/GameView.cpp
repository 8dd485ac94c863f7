/*
 * Assembles a finished game's view from three independent nested objects, so one missing part does
 * not stop the others from being read.
 */
#include "records/GameView.h"

#include "platform/JsonReader.h"

namespace qv {

GameView GameView::fromDictionary(const QJsonObject& dictionary) {
    const JsonReader r(dictionary);
    GameView view;
    if (const auto table = r.object(QStringLiteral("table")))
        view.m_table = Table::fromDictionary(*table);
    if (const auto tournament = r.object(QStringLiteral("tournament")))
        view.m_tournament = std::make_shared<Tournament>(Tournament::fromDictionary(*tournament));
    if (const auto game = r.object(QStringLiteral("game"))) {
        view.m_deal = Deal::fromServerDealState(ServerDealState::fromDictionary(*game), false);
        // Set after the deal is built, so it ends up closed whatever state "game" carried.
        view.m_deal->setIsClosed(true);
    }
    return view;
}

} // namespace qv
