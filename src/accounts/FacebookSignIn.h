#pragma once

#include "server/Error.h"

#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The Facebook sign-in as the account screens use it. The Facebook client installs it; with none
// installed Facebook is not set up on this machine.
class FacebookSignIn {
public:
    using Completion = std::function<void(bool success, const ErrorPtr& error)>;

    virtual ~FacebookSignIn() = default;

    virtual bool isAvailable() const = 0;
    // Starts the Facebook sign-in; it reports its own outcome.
    virtual void connectToFacebook(bool createPlayer) = 0;
    virtual void clearToken() = 0;
    // The sign-in with another Facebook user than the one remembered.
    virtual void openDialogToConnect() { connectToFacebook(false); }

    // The text of the access token held now, none without one.
    virtual std::optional<QString> authenticationToken() const { return std::nullopt; }
    // Links a Facebook account to the signed-in player; completion runs once it is linked.
    virtual void linkToFacebook(std::function<void()> completion) { Q_UNUSED(completion); }
    // The sign-in road again, with the pseudo the user chose, signing out first: the prompt of a
    // refused Facebook sign-in has no session to link with.
    virtual void signInAgainWithPseudo(const QString& pseudo, Completion completion) {
        Q_UNUSED(pseudo);
        Q_UNUSED(completion);
    }

    // The installed one, or none. Not owned.
    static FacebookSignIn* installed();
    static void install(FacebookSignIn* signIn);
    // Installed and available.
    static FacebookSignIn* available();
};

} // namespace qv
