#pragma once

#include <QString>

namespace qv::local {

class LocalServerState;

// The account that holds the developer privileges, named by pseudo (any case) at the server's
// start. It is bound once, to the account that has the pseudo when it is first named, else to the
// first one made with it, and the data file keeps which one it is: a later rename, before or after
// a restart, neither moves the privileges nor hands them to another. A data file from before the
// binding was kept binds as the accounts read from it stand.
class LocalDeveloperAccount {
public:
    explicit LocalDeveloperAccount(LocalServerState& state);

    void setPseudo(const QString& pseudo);
    bool is(qint64 playerID) const { return m_playerID != 0 && playerID == m_playerID; }

    // The state read its data file anew.
    void reread();
    // An account was made (not read).
    void accountMade(qint64 playerID, const QString& pseudo);

private:
    QString key() const;
    void keep();

    LocalServerState& m_state;
    QString m_pseudo;
    // 0: nobody yet; the first account made with the pseudo takes it.
    qint64 m_playerID = 0;
};

} // namespace qv::local
