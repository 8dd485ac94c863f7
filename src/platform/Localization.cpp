#include "platform/Localization.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QResource>

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace qv {

namespace {
const QString kRoot = QStringLiteral(":/localization");
const QString kEnglish = QStringLiteral("en");

// The names in a folder of the resources, as the tree holds them.
class ResourceFolder : private QResource {
public:
    explicit ResourceFolder(const QString& path)
        : QResource(path) {}
    QStringList files() const { return isValid() && isDir() ? children() : QStringList(); }
};

// Cuts a tag to its first part in lower case: "pt_BR" and "pt-BR" both give "pt", the form of the
// folder names it is compared with.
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
    // The system lists its languages by preference, so the first one with a folder wins: "de-CH"
    // then "fr-FR", with folders en and fr, gives fr. Without a match English stays.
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
    // The cached tables can stay, as their keys carry the language.
    m_language = baseLanguage(language);
}

Localization::Table& Localization::table(const QString& language, const QString& name) const {
    const QString cacheKey = language + QLatin1Char('/') + name;
    auto it = m_tables.find(cacheKey);
    if (it != m_tables.end())
        return *it;
    // "Name.json" and its parts "Name.<part>.json", by the resource tree's own list: a directory
    // listing looks each file up again.
    const QString folder = kRoot + QLatin1Char('/') + language + QLatin1Char('/');
    const QString prefix = name + QLatin1Char('.');
    const QLatin1String suffix(".json");
    Table table;
    for (const QString& file : ResourceFolder(folder).files()) {
        if (!file.startsWith(prefix, Qt::CaseInsensitive) || !file.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        const QResource part(folder + file);
        if (part.isValid())
            table.unread.append(part.uncompressedData());
    }
    return *m_tables.insert(cacheKey, std::move(table));
}

void Localization::Table::read(qsizetype part) {
    const QJsonObject texts = QJsonDocument::fromJson(unread.takeAt(part)).object();
    entries.reserve(entries.size() + texts.size());
    for (auto e = texts.begin(); e != texts.end(); ++e)
        if (e.value().isString())
            entries.insert(e.key(), e.value().toString());
}

// A key says the same in every part that holds it, so the parts are read only as far as one that
// does: the first screen asks for a few dozen texts of the thousand.
const QString* Localization::Table::find(const QString& key) {
    for (int pass = 0;; ++pass) {
        const auto it = entries.constFind(key);
        if (it != entries.constEnd())
            return &*it;
        if (unread.isEmpty() || pass == 2)
            return nullptr;
        // A key as it is, between quotes, is found in the part's text; one written with escapes
        // only in a part with a backslash, which the second pass reads.
        const QByteArray needle =
            pass == 0 ? QByteArray("\"").append(key.toUtf8()).append('"') : QByteArray("\\");
        for (qsizetype i = 0; i < unread.size();) {
            if (!unread.at(i).contains(needle)) {
                ++i;
                continue;
            }
            read(i);
            if (entries.contains(key))
                break;
        }
    }
}

QString Localization::localizedString(const QString& key, const QString& tableName) const {
    if (const QString* own = table(m_language, tableName).find(key))
        return *own;
    if (m_language == kEnglish)
        return key;
    const QString* english = table(kEnglish, tableName).find(key);
    return english ? *english : key;
}

bool Localization::takesSingular(qint64 count) const {
    // French keeps the singular for zero; English and the others for one alone.
    if (m_language == QLatin1String("fr"))
        return count > -2 && count < 2;
    return count == 1 || count == -1;
}

QString Localization::noun(qint64 count, const QString& singularKey, const QString& pluralKey) const {
    return localizedString(takesSingular(count) ? singularKey : pluralKey);
}

QString Localization::labelled(const QString& label, const QString& value) const {
    // The value is appended after the formatting, so a "%" in it is plain text.
    return format(localizedString(QStringLiteral("labelColon")), {label}) + value;
}

namespace {

// Widths and precisions above this are no format of ours; the buffer below holds any number
// printed within it.
constexpr int kMaxField = 128;

// The C library prints numbers in the process's locale; ours are written with a point and no
// grouping whatever the user's locale, as the platform's own format does.
class CNumericScope {
public:
    // uselocale() changes the calling thread alone and returns the locale it had, which the
    // destructor puts back. Other threads keep theirs.
    CNumericScope()
        : m_previous(uselocale(cLocale())) {}
    ~CNumericScope() { uselocale(m_previous); }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t m_previous;
};

bool isAsciiDigit(QChar ch) {
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// Reads a run of ASCII digits at j into spec; false when the number passes kMaxField.
bool readField(const QString& fmt, int& j, QByteArray& spec) {
    int value = 0;
    while (j < fmt.size() && isAsciiDigit(fmt.at(j))) {
        value = value * 10 + (fmt.at(j).unicode() - '0');
        // Tested before the digit is kept and at each step, so value cannot overflow. "%129d"
        // stops with j on the 9: format() then copies "%12" as written and goes on from the 9 as
        // ordinary text.
        if (value > kMaxField)
            return false;
        spec.append(char(fmt.at(j++).unicode()));
    }
    return true;
}

QString formatNumber(const QByteArray& spec, QChar conversion, const QVariant& arg) {
    const CNumericScope cNumeric;
    // The longest result is the largest double under %f: a sign, 309 digits, a point and 128
    // decimals, 439 characters in all.
    char buffer[512];
    const char c = conversion.toLatin1();
    int n = 0;
    switch (c) {
    case 'd':
    case 'i': {
        // format() has skipped the template's own length modifiers, so "ll" is added to match the
        // type passed: "%ld" and "%d" both become "%lld".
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
        // A text gives its first UTF-16 unit, another argument is taken as the number of one: 65
        // gives "A". The flags and width in spec play no part.
        const QString s = arg.typeId() == QMetaType::QString ? arg.toString().left(1)
                                                             : QString(QChar(char16_t(arg.toUInt())));
        return s;
    }
    default:
        return {};
    }
    if (n < 0)
        return {};
    // snprintf returns the length it needed, not the length it wrote; the bound keeps the read
    // inside the buffer.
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
        // The digits are only tried as a position, with k running ahead of j. In "%02d" no "$"
        // follows, so j has not moved and the same digits are read again below as a flag and a
        // width. In "%2$@" position becomes 1, the index of the second argument.
        int k = j;
        while (k < len && k - j < 4 && isAsciiDigit(fmt.at(k)))
            ++k;
        if (k > j && k < len && fmt.at(k) == QLatin1Char('$')) {
            position = fmt.mid(j, k - j).toInt() - 1;
            j = k + 1;
        }
        QByteArray spec("%");
        while (j < len && QStringLiteral("-+ #0").contains(fmt.at(j)))
            spec.append(char(fmt.at(j++).unicode()));
        bool bounded = readField(fmt, j, spec);
        if (bounded && j < len && fmt.at(j) == QLatin1Char('.')) {
            spec.append('.');
            ++j;
            bounded = readField(fmt, j, spec);
        }
        while (bounded && j < len && isLengthModifier(fmt.at(j)))
            ++j;
        // The template ends inside a specifier: the rest is copied as written, so "50%" stays
        // "50%".
        if (bounded && j >= len) {
            out.append(fmt.mid(i));
            break;
        }
        // A null character stands for a field that was too wide, and fails both tests below.
        const QChar conversion = bounded ? fmt.at(j) : QChar();
        const bool isText = conversion == QLatin1Char('@') || conversion == QLatin1Char('s') ||
                            conversion == QLatin1Char('S');
        const bool isNumber = !conversion.isNull() && QStringLiteral("diuxXofFeEgGc").contains(conversion);
        if (!isText && !isNumber) {
            // Not a specifier we know, or a field too wide: the text as written, from the "%" up to
            // where reading stopped.
            const int end = bounded ? j + 1 : j;
            out.append(fmt.mid(i, end - i));
            i = end;
            continue;
        }
        // Only specifiers without a position advance nextArg: "%2$@ %@" takes the second argument,
        // then the first. A missing argument becomes an empty QVariant, printed as nothing by %@
        // and as 0 by %d.
        const int argIndex = position >= 0 ? position : nextArg++;
        const QVariant arg = argIndex >= 0 && argIndex < args.size() ? args.at(argIndex) : QVariant();
        out.append(isText ? arg.toString() : formatNumber(spec, conversion, arg));
        i = j + 1;
    }
    return out;
}

} // namespace qv
