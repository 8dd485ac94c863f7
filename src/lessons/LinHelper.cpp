#include "lessons/LinHelper.h"

#include <QStringList>

namespace qv {

namespace {

// The course languages in the order they are tested; an unknown one takes the last column.
int languageIndex(const QString& language) {
    static const QStringList languages{QStringLiteral("SW"), QStringLiteral("NO"), QStringLiteral("DK"),
                                       QStringLiteral("FR"), QStringLiteral("EN"), QStringLiteral("TR"),
                                       QStringLiteral("IT")};
    const qsizetype i = languages.indexOf(language);
    return i < 0 ? int(languages.size()) : int(i);
}

} // namespace

bool LinHelper::isNewInitiation(const std::optional<QString>& language) {
    return language && (*language == QLatin1String("FR") || *language == QLatin1String("EN") ||
                        *language == QLatin1String("TR"));
}

QString LinHelper::stringIntroduktion(const QString& language) {
    static const QString texts[] = {
        QStringLiteral("Kom igång med bridge"),    QStringLiteral("Kom i gang med bridge"),
        QStringLiteral("Kom igang med bridge"),    QStringLiteral("S'initier au bridge"),
        QStringLiteral("Get started with bridge"), QStringLiteral("Briçe başla"),
        QStringLiteral("Inizia con il bridge"),    QStringLiteral("Introduktion"),
    };
    return texts[languageIndex(language)];
}

QString LinHelper::stringGameMode1(const QString& language) {
    static const QString texts[] = {
        QStringLiteral("Återupptäck bridgens grunder och uppskatta din nivå med talrika övningar."),
        QStringLiteral(
            "Gjenoppdag grunnleggende bridge og test dine ferdigheter gjennom ulike øvelsesspill."),
        QStringLiteral("Genopdag det basale ved bridge og få adgang til talrige øvelser på dit eget niveau."),
        QStringLiteral("Redécouvrez les bases du bridge et jaugez votre niveau avec de nombreux exercices."),
        QStringLiteral("Rediscover the basics of bridge and assess your level with numerous exercises."),
        QStringLiteral("Briçin temellerini yeniden keşfedin ve sayısız alıştırma ile seviyenizi belirleyin."),
        QStringLiteral("Riscopri le basi del bridge e valuta il tuo livello con i numerosi esercizi."),
    };
    const int i = languageIndex(language);
    return texts[i < 7 ? i : 4];
}

} // namespace qv
