#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qv {

// Facts about the machine and the user's locale. The two languages are cached for the life of the
// process; everything else is read at each call.
class EnvInfo {
public:
    static EnvInfo& sharedEnvInfo();
    // ISO 3166-1 alpha-2 codes the locale data knows, in code order; taken once.
    QStringList getCountryArray() const { return m_countryCodes; }

    static QString getCurrentLanguage();  // the interface language, "?" when none
    static QString getPreferedLanguage(); // the user's first preferred language, "?" when none
    static QString getCountryCode();      // "00" when the locale has no region
    static std::optional<QString> getSystemVersion();
    static QString getDeviceName(); // the hardware name (uname machine)
    // "XX:XX:XX:XX:XX:XX": the first interface that is up, not loopback and has a hardware address;
    // without one, a value derived from /etc/machine-id so installs still differ.
    static std::optional<QString> macaddress();

    static bool isAtLeast1010() { return true; }
    static bool isAtLeast1013() { return true; }
    static bool runningOnOSX() { return true; }
    static bool runningOnIPad() { return true; }
    static bool isRxR() { return true; }
    static bool isCxR() { return false; }

    // Codes ordered by their names; codes the lookup does not name are left out.
    static QStringList
    getSortedCountryCodes(const std::function<std::optional<QString>(const QString&)>& nameForCode);

    // The pieces behind the answers above, open for tests.
    static QString firstLanguageOrUnknown(const QStringList& languages);
    static QString countryCodeForLocale(const QLocale& locale);
    struct NetworkInterface {
        QString name;
        bool up = false;
        bool loopback = false;
        QByteArray hardwareAddress;
    };
    static std::optional<QString> macaddressFrom(const QList<NetworkInterface>& interfaces,
                                                 const std::optional<QByteArray>& machineId);

private:
    EnvInfo();
    QStringList m_countryCodes;
};

} // namespace qv
