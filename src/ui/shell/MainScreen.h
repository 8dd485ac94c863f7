#pragma once

#include "records/AuthorComments.h"
#include "records/TournamentArchive.h"

#include <QString>

#include <optional>

class QWidget;

namespace qv {

class QVXViewController;

// The signed-in main screen as the screens above the shell reach it: its content stack and the
// show operations they open each other with. The main screen implements it; screens never include
// one another's headers.
class MainScreen {
public:
    virtual ~MainScreen() = default;

    // Into this content area, through the window's ScreenNavigation.
    void showViewController(QVXViewController* screen, bool addToStack = true, bool widthFixed = false);
    void showControllerWithCurrentRemove(QVXViewController* screen);
    virtual void addCurrentViewControllerToStack() = 0;
    virtual void showPrevious() = 0;
    virtual void clearStack(bool keepHome) = 0;
    virtual void clean() = 0;
    virtual QVXViewController* getCurrentViewController() const = 0;
    virtual QVXViewController* getPreviousViewController() const = 0;

    virtual void showHome(bool recreate) = 0;
    virtual void showTraining() = 0;
    virtual void showTimezone() = 0;
    virtual void showCDV(qint64 playerID) = 0;
    virtual void showRankings(bool federation) = 0;
    virtual void showRankings(const QString& type, const QString& options) = 0;
    virtual void showRankingsWithCategoryID(qint64 categoryID, const QString& options) = 0;
    virtual void showMastersPoints(qint64 categoryID) = 0;
    // The deal result of a tournament from a list of the player's past ones.
    virtual void showTournamentArchive(const TournamentArchivePtr& archive,
                                       const AuthorCommentsPtr& author) = 0;
    virtual void selectMenuItem(int itemType) = 0;
    // A load of the current screen got no answer from the server: once it is back, the screen
    // appears again, as when the player comes back to it.
    virtual void currentFailedForServerAway() {}

protected:
    friend class QVXMainWindowController;
    // Where ScreenNavigation puts a screen into the content area; replacing drops the current one
    // from the back history.
    virtual void placeContent(QVXViewController* screen, bool addToStack, bool widthFixed) = 0;
    virtual void replaceContent(QVXViewController* screen) = 0;
};

// The window's main screen, or none before it was first shown.
MainScreen* mainScreen();
// The main screen that holds the widget, else the window's.
MainScreen* mainScreenFor(const QWidget* widget);
// Shows the screen in mainScreenFor(from) through ScreenNavigation; without a main screen the
// screen is deleted.
void showInMainScreen(const QWidget* from, QVXViewController* screen);

} // namespace qv
