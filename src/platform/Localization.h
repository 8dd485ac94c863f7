#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qv {

// Localised texts: tables per language as JSON objects in :/localization/<lang>/. A table "T" is
// the union of T.json and every T.<area>.json of that folder. A key missing from the user's language
// falls back to English, then to the key itself.
class Localization {
public:
    static Localization& shared();

    QString localizedString(const QString& key, const QString& table = QStringLiteral("Localizable")) const;
    QString language() const { return m_language; }
    // Tests and the settings screens; an unknown language keeps the English texts.
    void setLanguage(const QString& language);
    QStringList availableLanguages() const;

    // Cocoa-style format: %@ %d %i %u %ld %li %lld %lu %f %.2f %02ld %x %s %c %% and positional
    // %1$@. Substitutes in one pass, so an argument containing a specifier is left as it is.
    static QString format(const QString& format, const QVariantList& args);

    // Whether a count takes the singular in the user's language: English writes "1 trick" but
    // "0 tricks", French "0 pli".
    bool takesSingular(qint64 count) const;
    QString noun(qint64 count, const QString& singularKey, const QString& pluralKey) const;
    // A label and what follows it, with the language's own spacing around the colon.
    QString labelled(const QString& label, const QString& value = QString()) const;

private:
    // A table's texts, its parts read from their files only when a text is asked for.
    struct Table {
        QList<QByteArray> unread; // the parts' JSON, in name order
        QHash<QString, QString> entries;
        void read(qsizetype part);
        const QString* find(const QString& key);
    };

    Localization();
    Table& table(const QString& language, const QString& name) const;

    QString m_language;
    mutable QHash<QString, Table> m_tables; // "<lang>/<table>"
};

inline QString L(const QString& key, const QString& table = QStringLiteral("Localizable")) {
    return Localization::shared().localizedString(key, table);
}

// "3 deals": the count and its noun.
inline QString LN(qint64 count, const QString& singularKey, const QString& pluralKey) {
    return QString::number(count) + QLatin1Char(' ') +
           Localization::shared().noun(count, singularKey, pluralKey);
}

template <typename... Args> QString LF(const QString& key, Args&&... args) {
    return Localization::format(L(key), QVariantList{QVariant::fromValue(std::forward<Args>(args))...});
}

} // namespace qv
