/*
 * Checks what EnvInfo reports about the machine: hardware address, country, languages and device
 * name. Choices that depend on the machine are tested through functions that take their input as
 * arguments, such as macaddressFrom and countryCodeForLocale. Calls that ask the real machine are
 * checked for the form of the answer or for staying the same, since the values differ from one
 * computer to the next.
 */
#include "model/EnvInfo.h"
#include "platform/Localization.h"

#include <QtTest>

using namespace qv;

using Interfaces = QList<EnvInfo::NetworkInterface>;
// Lets QVariant carry the type, which is how Qt Test moves a value from its data column to QFETCH.
Q_DECLARE_METATYPE(Interfaces)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestEnvInfo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void macaddress_data() {
        const QByteArray loMac(6, '\0');
        // The length is given because the third byte is zero: without it the array would end after
        // two bytes.
        const QByteArray eth("\x52\x54\x00\xab\x0c\x01", 6);
        const QByteArray wifi("\x02\x11\x22\x33\x44\x55", 6);
        const EnvInfo::NetworkInterface lo{QStringLiteral("lo"), true, true, loMac};
        const EnvInfo::NetworkInterface ethDown{QStringLiteral("eth0"), false, false, eth};
        const EnvInfo::NetworkInterface ethUp{QStringLiteral("eth0"), true, false, eth};
        const EnvInfo::NetworkInterface wlan{QStringLiteral("wlan0"), true, false, wifi};
        const EnvInfo::NetworkInterface tun{QStringLiteral("tun0"), true, false, QByteArray()};
        const EnvInfo::NetworkInterface zeros{QStringLiteral("dummy0"), true, false, loMac};

        QTest::addColumn<Interfaces>("interfaces");
        QTest::addColumn<std::optional<QByteArray>>("machineId");
        QTest::addColumn<QString>("expected"); // empty when absent
        const std::optional<QByteArray> id(QByteArray("0123456789abcdef0123456789abcdef\n"));
        QTest::newRow("first usable interface") << Interfaces{lo, ethUp, wlan} << id << "52:54:00:AB:0C:01";
        // Each interface before wlan0 drops out for its own reason: lo is loopback, eth0 is down,
        // tun0 has no address and dummy0 has six zero bytes.
        QTest::newRow("skips down, loopback, no address")
            << Interfaces{lo, ethDown, tun, zeros, wlan} << id << "02:11:22:33:44:55";
        // With no usable interface the address is derived from the machine id. The same id must
        // give the same address, so a changed derivation breaks this row.
        QTest::newRow("machine id fallback") << Interfaces{lo, ethDown} << id << "3E:B1:BD:43:99:47";
        QTest::newRow("nothing at all") << Interfaces{lo} << std::optional<QByteArray>() << "";
        // An id that is nothing but a line end counts as no id, so no address is derived from it.
        QTest::newRow("empty machine id")
            << Interfaces{} << std::optional<QByteArray>(QByteArray("\n")) << "";
    }
    void macaddress() {
        QFETCH(Interfaces, interfaces);
        QFETCH(std::optional<QByteArray>, machineId);
        QFETCH(QString, expected);
        const auto address = EnvInfo::macaddressFrom(interfaces, machineId);
        QCOMPARE(address.value_or(QString()), expected);
        if (address)
            QVERIFY(QRegularExpression(QStringLiteral("^([0-9A-F]{2}:){5}[0-9A-F]{2}$"))
                        .match(*address)
                        .hasMatch());
    }

    void countryCode() {
        QCOMPARE(EnvInfo::countryCodeForLocale(QLocale(QLocale::French, QLocale::France)),
                 QStringLiteral("FR"));
        QCOMPARE(EnvInfo::countryCodeForLocale(QLocale::c()), QStringLiteral("00"));
        // Latin America is a region without a two-letter code, so it gives 00 like the C locale.
        QCOMPARE(EnvInfo::countryCodeForLocale(QLocale(QLocale::Spanish, QLocale::LatinAmerica)),
                 QStringLiteral("00"));
        QCOMPARE(EnvInfo::getCountryCode().size(), 2);
    }

    void languages() {
        QCOMPARE(EnvInfo::firstLanguageOrUnknown({}), QStringLiteral("?"));
        QCOMPARE(EnvInfo::firstLanguageOrUnknown({QStringLiteral("fr-FR"), QStringLiteral("en")}),
                 QStringLiteral("fr-FR"));
        const QString current = EnvInfo::getCurrentLanguage();
        const QString preferred = EnvInfo::getPreferedLanguage();
        QVERIFY(!current.isEmpty());
        QVERIFY(!preferred.isEmpty());
        // Later changes of the language are not seen until the next start.
        const QString before = Localization::shared().language();
        // The new language must differ from the old one or the check would prove nothing, hence fr
        // when tr is already set.
        Localization::shared().setLanguage(before == QLatin1String("tr") ? QStringLiteral("fr")
                                                                         : QStringLiteral("tr"));
        const QString again = EnvInfo::getCurrentLanguage();
        // Put back before the comparisons, which return from the test when they fail.
        Localization::shared().setLanguage(before);
        QCOMPARE(again, current);
        QCOMPARE(EnvInfo::getPreferedLanguage(), preferred);
    }

    void machine() {
        QVERIFY(!EnvInfo::getDeviceName().isEmpty());
        // A machine may have no address; otherwise six pairs of digits and five colons make 17
        // characters.
        if (const auto mac = EnvInfo::macaddress())
            QCOMPARE(mac->size(), 17);
        const QStringList codes = EnvInfo::sharedEnvInfo().getCountryArray();
        QVERIFY(codes.size() > 200);
        QVERIFY(codes.contains(QStringLiteral("FR")) && codes.contains(QStringLiteral("US")));
        for (const QString& code : codes)
            QVERIFY2(code.size() == 2 && code == code.toUpper(), qPrintable(code));
        QVERIFY(std::is_sorted(codes.begin(), codes.end()));
        const auto names = [](const QString& code) -> std::optional<QString> {
            if (code == QLatin1String("FR"))
                return QStringLiteral("France");
            if (code == QLatin1String("DE"))
                return QStringLiteral("Allemagne");
            return std::nullopt;
        };
        // The lambda names two codes and gives nullopt for the others, which are left out of the
        // result.
        QCOMPARE(EnvInfo::getSortedCountryCodes(names),
                 QStringList({QStringLiteral("DE"), QStringLiteral("FR")}));
    }
};

QTEST_GUILESS_MAIN(TestEnvInfo)
#include "tst_envinfo.moc"
