#pragma once

#include "LocalServerFixture.h"
#include "services/LocalTeamStore.h"

#include <QTest>

#include <memory>

namespace qv::test {

// Ann and Bob, each signed in with a client of their own to a local server of its own: where the
// team and chat tests start. A test class derives from it beside QObject.
class TeamPlayersFixture {
protected:
    std::unique_ptr<LocalServerFixture> m_f;
    std::unique_ptr<LocalClient> m_ann;
    std::unique_ptr<LocalClient> m_bob;
    qint64 m_annID = 0;
    qint64 m_bobID = 0;

    local::LocalTeamStore& teams() { return m_f->local.teams(); }

    void startTeamPlayers() {
        m_f = std::make_unique<LocalServerFixture>();
        QVERIFY(m_f->start());
        m_annID = m_f->account("Ann", "pw-1")->playerID;
        m_bobID = m_f->account("Bob", "pw-2")->playerID;
        m_ann = m_f->client();
        m_bob = m_f->client();
        QVERIFY(m_f->signIn(*m_ann, "Ann", "pw-1"));
        QVERIFY(m_f->signIn(*m_bob, "Bob", "pw-2"));
    }
    void stopTeamPlayers() {
        m_ann.reset();
        m_bob.reset();
        m_f.reset();
    }
};

} // namespace qv::test
