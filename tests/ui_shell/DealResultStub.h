#pragma once

#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QPointer>

#include <optional>

namespace qv::test {

// Stands for the deal result screen: what its opener told it. Header-only.
class DealResultStub : public QVXViewController {
public:
    // The one made last since install.
    static inline QPointer<DealResultStub> last;

    // Made by name from now on, in place of the real screen.
    static void install() {
        last = nullptr;
        ScreenFactory::registerScreen<DealResultSetup>(DealResultScreen::kScreenClass,
                                                       [](const DealResultSetup& setup) {
                                                           last = new DealResultStub(setup);
                                                           return last.data();
                                                       });
    }
    static void uninstall() { ScreenFactory::unregisterScreen(DealResultScreen::kScreenClass); }

    explicit DealResultStub(const DealResultSetup& setup)
        : dealID(setup.dealID)
        , category(setup.categoryID)
        , author(setup.author)
        , closedOrPlayed(setup.isClosedOrPlayed)
        , fromArchive(setup.isFromArchive)
        , fromGame(setup.fromGame) {}

    QString screenClass() const override { return DealResultScreen::kScreenClass; }
    QSize sizeHint() const override { return {400, 300}; }

    std::optional<QString> dealID;
    qint64 category = -1;
    AuthorCommentsPtr author;
    std::optional<bool> closedOrPlayed;
    std::optional<bool> fromArchive;
    bool fromGame = false;
};

} // namespace qv::test
