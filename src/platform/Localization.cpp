#include "platform/Localization.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cstdio>

namespace qv {

namespace {
const QString kRoot = QStringLiteral(":/localization");
const QString kEnglish = QStringLiteral("en");

QString baseLanguage(const QString& tag) {
    QString t = tag;
    t.replace(QLatin1Char('_'), QLatin1Char('-'));
    return t.section(QLatin1Char('-'), 0, 0).toLower();
}
} // namespace

Localization& Localization::shared() {
    static Localization l;
    return l;
}

Localization::Localization()
    : m_language(kEnglish) {
    const QStringList available = availableLanguages();
    for (const QString& tag : QLocale::system().uiLanguages()) {
        const QString lang = baseLanguage(tag);
        if (available.contains(lang)) {
            m_language = lang;
            break;
        }
    }
}

QStringList Localization::availableLanguages() const {
    return QDir(kRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

void Localization::setLanguage(const QString& language) {
    m_language = baseLanguage(language);
}

const QHash<QString, QString>& Localization::table(const QString& language, const QString& name) const {
    const QString cacheKey = language + QLatin1Char('/') + name;
    auto it = m_tables.constFind(cacheKey);
    if (it != m_tables.constEnd())
        return *it;
    QHash<QString, QString> entries;
    const QDir dir(kRoot + QLatin1Char('/') + language);
    QStringList files = dir.entryList({name + QStringLiteral(".json"), name + QStringLiteral(".*.json")},
                                      QDir::Files, QDir::Name);
    for (const QString& file : files) {
        QFile f(dir.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject obj = QJsonDocument::fromJson(f.readAll()).object();
        for (auto e = obj.begin(); e != obj.end(); ++e)
            if (e.value().isString())
                entries.insert(e.key(), e.value().toString());
    }
    return *m_tables.insert(cacheKey, std::move(entries));
}

QString Localization::localizedString(const QString& key, const QString& tableName) const {
    const auto& own = table(m_language, tableName);
    auto it = own.constFind(key);
    if (it != own.constEnd())
        return *it;
    if (m_language != kEnglish) {
        const auto& en = table(kEnglish, tableName);
        auto e = en.constFind(key);
        if (e != en.constEnd())
            return *e;
    }
    return key;
}

namespace {

constexpr int kMaxFieldWidth = 100;

QString formatNumber(const QByteArray& spec, QChar conversion, const QVariant& arg) {
    char buffer[512];
    const char c = conversion.toLatin1();
    int n = 0;
    switch (c) {
    case 'd':
    case 'i': {
        const QByteArray f = spec + "lld";
        n = std::snprintf(buffer, sizeof buffer, f.constData(), static_cast<long long>(arg.toLongLong()));
        break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const QByteArray f = spec + "ll" + c;
        n = std::snprintf(buffer, sizeof buffer, f.constData(),
                          static_cast<unsigned long long>(arg.toLongLong()));
        break;
    }
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
        const QByteArray f = spec + c;
        n = std::snprintf(buffer, sizeof buffer, f.constData(), arg.toDouble());
        break;
    }
    case 'c': {
        const QString s = arg.typeId() == QMetaType::QString ? arg.toString().left(1)
                                                             : QString(QChar(char16_t(arg.toUInt())));
        return s;
    }
    default:
        return {};
    }
    if (n < 0)
        return {};
    return QString::fromLatin1(buffer, qMin(n, int(sizeof buffer) - 1));
}

bool isLengthModifier(QChar ch) {
    return ch == QLatin1Char('l') || ch == QLatin1Char('h') || ch == QLatin1Char('q') ||
           ch == QLatin1Char('z') || ch == QLatin1Char('j') || ch == QLatin1Char('t') ||
           ch == QLatin1Char('L');
}

} // namespace

QString Localization::format(const QString& fmt, const QVariantList& args) {
    QString out;
    out.reserve(fmt.size() + 16);
    int nextArg = 0;
    const int len = int(fmt.size());
    int i = 0;
    while (i < len) {
        const QChar ch = fmt.at(i);
        if (ch != QLatin1Char('%')) {
            out.append(ch);
            ++i;
            continue;
        }
        int j = i + 1;
        if (j < len && fmt.at(j) == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            i = j + 1;
            continue;
        }
        // Optional position "n$".
        int position = -1;
        int k = j;
        while (k < len && fmt.at(k).isDigit())
            ++k;
        if (k > j && k < len && fmt.at(k) == QLatin1Char('$')) {
            position = fmt.mid(j, k - j).toInt() - 1;
            j = k + 1;
        }
        QByteArray spec("%");
        while (j < len && QStringLiteral("-+ #0").contains(fmt.at(j)))
            spec.append(fmt.at(j++).toLatin1());
        // Width and precision are capped: a text table could otherwise ask the C library for a
        // billion digits, which takes seconds and does not fit the buffer anyway.
        const auto boundedNumber = [&] {
            int value = 0;
            while (j < len && fmt.at(j).isDigit())
                value = qMin(value * 10 + fmt.at(j++).digitValue(), kMaxFieldWidth);
            return QByteArray::number(value);
        };
        if (j < len && fmt.at(j).isDigit())
            spec.append(boundedNumber());
        if (j < len && fmt.at(j) == QLatin1Char('.')) {
            spec.append('.');
            ++j;
            spec.append(boundedNumber());
        }
        while (j < len && isLengthModifier(fmt.at(j)))
            ++j;
        if (j >= len) {
            out.append(fmt.mid(i));
            break;
        }
        const QChar conversion = fmt.at(j);
        const int argIndex = position >= 0 ? position : nextArg++;
        const QVariant arg = argIndex >= 0 && argIndex < args.size() ? args.at(argIndex) : QVariant();
        if (conversion == QLatin1Char('@') || conversion == QLatin1Char('s') ||
            conversion == QLatin1Char('S')) {
            out.append(arg.toString());
        } else if (QStringLiteral("diuxXofFeEgGc").contains(conversion)) {
            out.append(formatNumber(spec, conversion, arg));
        } else {
            // Not a specifier we know: keep the text as written.
            out.append(fmt.mid(i, j - i + 1));
        }
        i = j + 1;
    }
    return out;
}

} // namespace qv
