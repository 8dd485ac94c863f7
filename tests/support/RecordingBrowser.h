#pragma once

// The Facebook dialog window as tests drive it: loads and cookie handling are recorded, the address
// shown is what the test sets. Header-only; only tests that link qv_accounts include it.

#include "accounts/FacebookManager.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace qv::test {

class RecordingBrowser : public FacebookManager::Browser {
public:
    void load(const QUrl& url) override { loads.append(url); }
    void saveFacebookCookies() override { calls.append(QStringLiteral("save")); }
    void deleteFacebookCookies() override { calls.append(QStringLiteral("delete")); }
    void restoreFacebookCookies() override { calls.append(QStringLiteral("restore")); }
    void forgetSavedCookies() override { calls.append(QStringLiteral("forget")); }
    QUrl currentUrl() const override { return current; }

    QList<QUrl> loads;
    QStringList calls;
    QUrl current;
};

} // namespace qv::test
