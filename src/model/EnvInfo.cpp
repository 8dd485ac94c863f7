/*
 * Answers questions about the machine and the user's locale: languages, country codes, system
 * version, hardware name and a hardware-style address. The country list is built once in the
 * shared instance, while the other answers come from static methods. For the address, the system
 * readers collect raw data and a separate selection step chooses from it, so the choice can be
 * exercised with made-up input.
 */
#include "model/EnvInfo.h"

#include "model/Crypto.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"

#include <QFile>
#include <QMap>
#include <QSysInfo>
#include <QtDebug>

#include <algorithm>
#include <cstdio>

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

namespace qv {

namespace {
// Rejects the numeric region codes that Qt also returns, such as "419" for Latin America.
bool isAlpha2(const QString& code) {
    return code.size() == 2 &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

// Needs at least six bytes, which both callers provide. The uchar cast keeps bytes above 0x7F from
// turning negative, and padding writes 10 as "0A".
QString formatAddress(const QByteArray& bytes) {
    QStringList groups;
    for (qsizetype i = 0; i < 6; ++i)
        groups << QStringLiteral("%1").arg(uchar(bytes.at(i)), 2, 16, QLatin1Char('0')).toUpper();
    return groups.join(u':');
}

QList<EnvInfo::NetworkInterface> systemInterfaces() {
    QList<EnvInfo::NetworkInterface> list;
    ifaddrs* addresses = nullptr;
    if (getifaddrs(&addresses) != 0)
        return list;
    for (const ifaddrs* a = addresses; a; a = a->ifa_next) {
        // getifaddrs lists an interface once per address, and the AF_PACKET entry is the one with
        // the hardware address. An entry may also have no address at all.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET)
            continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        EnvInfo::NetworkInterface entry;
        entry.name = QString::fromUtf8(a->ifa_name);
        entry.up = (a->ifa_flags & IFF_UP) != 0;
        entry.loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        // The reported length can exceed the 8 bytes of sll_addr, so it is capped to avoid reading
        // past the array.
        const int length = std::min<int>(link->sll_halen, int(sizeof(link->sll_addr)));
        entry.hardwareAddress = QByteArray(reinterpret_cast<const char*>(link->sll_addr), length);
        list << entry;
    }
    // The names and addresses in the list are deep copies, so they stay valid after this.
    freeifaddrs(addresses);
    return list;
}

std::optional<QByteArray> readMachineId() {
    QFile file(QStringLiteral("/etc/machine-id"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
} // namespace

EnvInfo::EnvInfo() {
    // Starts at 1 because 0 is AnyTerritory, which is no country.
    for (int t = 1; t <= int(QLocale::LastTerritory); ++t) {
        const QString code = QLocale::territoryToCode(QLocale::Territory(t));
        if (isAlpha2(code) && !m_countryCodes.contains(code))
            m_countryCodes << code;
    }
    m_countryCodes.sort();
}

EnvInfo& EnvInfo::sharedEnvInfo() {
    static EnvInfo instance;
    return instance;
}

// Only the first entry counts: an empty one gives "?" even if others follow.
QString EnvInfo::firstLanguageOrUnknown(const QStringList& languages) {
    return languages.isEmpty() || languages.first().isEmpty() ? QStringLiteral("?") : languages.first();
}

QString EnvInfo::getCurrentLanguage() {
    // The lambda runs once, so the log line appears once and a later change of language is not
    // seen by this process.
    static const QString language = [] {
        const QString lang = Localization::shared().language();
        const QString first = firstLanguageOrUnknown(lang.isEmpty() ? QStringList() : QStringList{lang});
        QVLog::info(QStringLiteral("Language: ") + first);
        return first;
    }();
    return language;
}

QString EnvInfo::getPreferedLanguage() {
    static const QString language = [] {
        const QStringList languages = QLocale::system().uiLanguages();
        QVLog::info(QStringLiteral("preferredLanguages: (") + languages.join(QStringLiteral(", ")) +
                    QLatin1Char(')'));
        return firstLanguageOrUnknown(languages);
    }();
    return language;
}

QString EnvInfo::countryCodeForLocale(const QLocale& locale) {
    if (locale.territory() == QLocale::AnyTerritory)
        return QStringLiteral("00");
    const QString code = QLocale::territoryToCode(locale.territory());
    // A locale such as es-419 has a region but no two-letter code, so it also gives "00".
    return isAlpha2(code) ? code : QStringLiteral("00");
}

QString EnvInfo::getCountryCode() {
    return countryCodeForLocale(QLocale::system());
}

std::optional<QString> EnvInfo::getSystemVersion() {
    const QString version = QSysInfo::productVersion();
    // Qt reports "unknown" when it cannot tell the version; that counts as no answer.
    if (version.isEmpty() || version == QLatin1String("unknown"))
        return std::nullopt;
    QVLog::debug(QStringLiteral("OS Version =========== ") + version);
    return version;
}

QString EnvInfo::getDeviceName() {
    utsname name{};
    if (uname(&name) != 0)
        return QString();
    return QString::fromUtf8(name.machine);
}

std::optional<QString> EnvInfo::macaddressFrom(const QList<NetworkInterface>& interfaces,
                                               const std::optional<QByteArray>& machineId) {
    for (const NetworkInterface& i : interfaces) {
        // Exactly six bytes, not all zero; this drops longer link addresses and interfaces that
        // report a blank one.
        const bool hasAddress = i.hardwareAddress.size() == 6 && i.hardwareAddress.count('\0') != 6;
        if (i.up && !i.loopback && hasAddress)
            return formatAddress(i.hardwareAddress);
    }
    // Trimmed so that the file's trailing newline does not change the hash.
    const QByteArray id = machineId.value_or(QByteArray()).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    // Hashed so the machine id itself never leaves the machine.
    return formatAddress(Crypto::sha256Hash(id).left(6));
}

std::optional<QString> EnvInfo::macaddress() {
    const auto address = macaddressFrom(systemInterfaces(), readMachineId());
    if (!address) {
        std::fputs("Error: if_nametoindex error\n", stdout);
        std::fflush(stdout);
    }
    return address;
}

QStringList
EnvInfo::getSortedCountryCodes(const std::function<std::optional<QString>(const QString&)>& nameForCode) {
    QMap<QString, QString> codeForName;
    QStringList names;
    for (const QString& code : sharedEnvInfo().getCountryArray()) {
        const auto name = nameForCode ? nameForCode(code) : std::nullopt;
        if (!name)
            continue;
        // Two codes may share a name. The name is listed once and the later code replaces the
        // earlier, so no code appears twice.
        if (!codeForName.contains(*name))
            names << *name;
        codeForName.insert(*name, code);
    }
    // Plain code point order, not the locale's: a name starting with "Å" comes after "Z".
    names.sort();
    QStringList codes;
    for (const QString& name : std::as_const(names))
        codes << codeForName.value(name);
    return codes;
}

} // namespace qv
