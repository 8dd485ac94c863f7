#pragma once

namespace qv {

// The Facebook sign-in as the start-up and sign-in screens use it. The Facebook client installs
// it; with none installed Facebook is not set up on this machine.
class FacebookSignIn {
public:
    virtual ~FacebookSignIn() = default;

    virtual bool isAvailable() const = 0;
    // Starts the Facebook sign-in; it reports its own outcome.
    virtual void connectToFacebook(bool createPlayer) = 0;
    virtual void clearToken() = 0;

    // The installed one, or none. Not owned.
    static FacebookSignIn* installed();
    static void install(FacebookSignIn* signIn);
    // Installed and available.
    static FacebookSignIn* available();
};

} // namespace qv
