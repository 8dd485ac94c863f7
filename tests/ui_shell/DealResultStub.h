#pragma once

#include "ui/shell/DealResultScreen.h"
#include "ui/shell/QVXViewController.h"
#include "ui/shell/ScreenFactory.h"

#include <QPointer>

#include <optional>

namespace qv::test {

// Stands for the deal result screen: what its opener told it. Header-only.
class DealResultStub : public QVXViewController, public DealResultScreen {
public:
    // The one made last since install.
    static inline QPointer<DealResultStub> last;

    // Made by name from now on, in place of the real screen.
    static void install() {
        last = nullptr;
        ScreenFactory::registerScreen(kScreenClass, [] {
            last = new DealResultStub;
            return last.data();
        });
    }
    static void uninstall() { ScreenFactory::unregisterScreen(kScreenClass); }

    QString screenClass() const override { return kScreenClass; }
    QSize sizeHint() const override { return {400, 300}; }
    void setDealID(const std::optional<QString>& id) override { dealID = id; }
    void setCategoryID(qint64 c) override { category = c; }
    void setAuthor(const AuthorCommentsPtr& a) override { author = a; }
    void setIsClosedOrPlayed(bool v) override { closedOrPlayed = v; }
    void setIsFromArchive(bool v) override { fromArchive = v; }
    void setFromGame(bool v) override { fromGame = v; }
    void setPlayVoice(bool) override {}
    void setDontUpdateTraining(bool) override {}

    std::optional<QString> dealID;
    qint64 category = -1;
    AuthorCommentsPtr author;
    std::optional<bool> closedOrPlayed;
    std::optional<bool> fromArchive;
    bool fromGame = false;
};

} // namespace qv::test
