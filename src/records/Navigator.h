#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace qv {

// The screens a server message can open, and the application's pictures, as the shell offers them.
// The shell installs its implementation; without one, message actions do nothing.
class Navigator {
public:
    virtual ~Navigator() = default;

    // Pictures.
    // The application image name of a notification key, or none for an unknown key.
    virtual std::optional<QString> imageNameForNotifKey(const QString& key) const = 0;
    virtual bool hasImageNamed(const QString& name) const = 0;

    // Main screen.
    virtual void showCDV(qint64 playerID) = 0;
    virtual void showTournamentWithID(const QString& tournamentID, qint64 category, bool isFromArchive) = 0;
    virtual void showFriends() = 0;
    virtual void showSerie() = 0;
    virtual void showTimezone() = 0;
    virtual void showTraining() = 0;
    virtual void showDuelPage() = 0;
    virtual void showTeamChampionship() = 0;
    virtual void showCommentedDeals() = 0;
    virtual void showPrivateTournaments() = 0;
    virtual void showQVLive() = 0;
    virtual void showLinHome() = 0;
    virtual void showContactUs() = 0;
    virtual void showEditProfile() = 0;
    virtual void showChallengeSerie(qint64 category) = 0;
    virtual void showMastersPoints(qint64 category) = 0;
    virtual void showRankings(const std::optional<QString>& type, const std::optional<QString>& options) = 0;
    virtual void showSettings(int tab) = 0;
    // The chat main screen; nothing where the shell offers no chat.
    virtual void showChat() {}

    // Addresses: only http and https ever reach these.
    virtual void openURLInBrowser(const QUrl& url) = 0;
    // The web page screen, with its close button, as a popup.
    virtual void showWebPopup(const QUrl& url) = 0;

    // The series ranking of the previous period, with the player's series record from the session.
    virtual void showPreviousSerieRanking(const std::optional<QString>& previousSerie) = 0;
    // The championship rankings of that division and period; does nothing while the session holds
    // no championship data.
    virtual void showTeamPreviousRanking(const QString& division, const QString& periodID) = 0;

    // Not owned; the installer removes it (nullptr) before it dies.
    static void install(Navigator* navigator);
    static Navigator* current();
};

} // namespace qv
