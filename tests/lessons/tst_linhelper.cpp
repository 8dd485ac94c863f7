/*
 * Pins down the static text helpers of LinHelper: the course texts by language, the replacement of
 * suit tokens and the list of commands to ignore. Each check is a table of rows and a function
 * that runs once per row, except the last, which has a single case. No LinHelper object is built,
 * so the checks share no state and can run in any order. The language rows matter most for codes
 * that are not known, because the fallback differs from one text to another.
 */
#include "lessons/LinHelper.h"

#include <QtTest>

using namespace qv;

class TestLinHelper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The flag tells whether the language has the one-book course. The title is compared in full,
    // the subtitle only by its first word.
    void courseTexts_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("oneBook");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitleStart");
        QTest::newRow("FR") << "FR" << true << "S'initier au bridge"
                            << "Redécouvrez";
        QTest::newRow("TR") << "TR" << true << "Briçe başla"
                            << "Briçin";
        QTest::newRow("SW") << "SW" << false << "Kom igång med bridge"
                            << "Återupptäck";
        QTest::newRow("IT") << "IT" << false << "Inizia con il bridge"
                            << "Riscopri";
        // Codes are matched with their case, so "fr" is an unknown language and not French. The
        // two texts fall back separately: the title becomes "Introduktion", the subtitle English.
        QTest::newRow("lower case") << "fr" << false << "Introduktion"
                                    << "Rediscover";
        // An empty code behaves like an unknown one. The case of no language at all is checked at
        // the end of the class.
        QTest::newRow("empty") << "" << false << "Introduktion"
                               << "Rediscover";
    }
    void courseTexts() {
        QFETCH(QString, language);
        QFETCH(bool, oneBook);
        QFETCH(QString, title);
        QFETCH(QString, subtitleStart);
        QCOMPARE(LinHelper::isNewInitiation(language), oneBook);
        QCOMPARE(LinHelper::stringIntroduktion(language), title);
        // Comparing only the start lets the rest of the sentence be reworded without touching the
        // table.
        QVERIFY(LinHelper::stringGameMode1(language).startsWith(subtitleStart));
    }

    // Book 2, chapter 3, deal name "D".
    void shortTexts_data() {
        QTest::addColumn<QString>("language");
        // The eight texts stand in the order in which shortTexts() makes them: book, chapter,
        // wrong answer, go to chapter, play, resume, start chapter, resume chapter. A change of
        // order there must be made in each row here.
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("SW") << "SW" << QStringList{"Kursa Bridge 2",    "Kapitel 3",          "Fel svar",
                                                   "Gå till kapitel 3", "Spela : D",          "Återuppta : D",
                                                   "Starta kapitel 3",  "Återuppta kapitel 3"};
        QTest::newRow("NO") << "NO" << QStringList{"Spill bridge 2",    "Kapittel 3",         "Prøv igjen",
                                                   "Gå til kapittel 3", "Spill : D",          "Fortsett : D",
                                                   "Start kapittel 3",  "Fortsett kapittel 3"};
        QTest::newRow("DK") << "DK" << QStringList{"Spil bridge 2",    "Kapitel 3",         "Forkert svar",
                                                   "Gå til kapitel 3", "Spil : D",          "Genoptag : D",
                                                   "Start kapitel 3",  "Genoptag kapitel 3"};
        // French puts a blank before the colon, as the three Nordic rows do, while English,
        // Turkish and Italian do not. The comparison is exact, so the blank counts.
        QTest::newRow("FR") << "FR" << QStringList{"Jouer au bridge 2",
                                                   "Chapitre 3",
                                                   "Mauvaise réponse",
                                                   "Aller au chapitre 3",
                                                   "Jouer : D",
                                                   "Reprendre : D",
                                                   "Commencer le chapitre 3",
                                                   "Reprendre le chapitre 3"};
        QTest::newRow("EN") << "EN" << QStringList{"Play bridge 2",   "Chapter 3",       "Wrong answer",
                                                   "Go to chapter 3", "Play: D",         "Resume: D",
                                                   "Start chapter 3", "Resume chapter 3"};
        // Turkish puts the number first in the last texts, "3. bölüme git", so the number cannot
        // simply be appended to a translated phrase.
        QTest::newRow("TR") << "TR" << QStringList{"Briç oyna 2",     "Bölüm 3",           "Yanlış cevap",
                                                   "3. bölüme git",   "Oyna: D",           "Geri dön: D",
                                                   "3. bölüme başla", "3. bölüme geri dön"};
        // The Italian wrong-answer text ends in a full stop, unlike those of the other languages.
        QTest::newRow("IT") << "IT" << QStringList{"Gioca a bridge 2",
                                                   "Capitolo 3",
                                                   "Risposta errata.",
                                                   "Vai al capitolo 3",
                                                   "Gioca: D",
                                                   "Riprendi: D",
                                                   "Inizia il capitolo 3",
                                                   "Riprendi il capitolo 3"};
        // An unknown code gives a mixture: the book and chapter names are the Swedish ones, the
        // wrong-answer text is empty and the rest is English. A caller must therefore be ready for
        // an empty text.
        QTest::newRow("other") << "fr" << QStringList{"Kursa Bridge 2",  "Kapitel 3",       "",
                                                      "Go to chapter 3", "Play: D",         "Resume: D",
                                                      "Start chapter 3", "Resume chapter 3"};
    }
    void shortTexts() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        const QStringList made{
            LinHelper::stringKursaBridge(language, 2),  LinHelper::stringKapitel(language, 3),
            LinHelper::stringWrongAnswer(language),     LinHelper::stringGoToChapter(language, 3),
            LinHelper::stringPlay(language, "D"),       LinHelper::stringResume(language, "D"),
            LinHelper::stringStartChapter(language, 3), LinHelper::stringResumeChapter(language, 3)};
        // When the lists differ, QCOMPARE reports the first index that does not match, which
        // points to the helper: index 2, for example, is the wrong-answer text.
        QCOMPARE(made, texts);
    }

    // The descriptions are long, so the rows hold only their first words, enough to tell the
    // languages apart.
    void descriptions_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("fourBooksStart");
        QTest::addColumn<QString>("oneBookStart");
        QTest::newRow("SW") << "SW"
                            << "Välj kapitel"
                            << "Vi introducerar dig";
        QTest::newRow("NO") << "NO"
                            << "Velg kapittel"
                            << "Vi vil introdusere deg";
        QTest::newRow("DK") << "DK"
                            << "Vælg et kapitel"
                            << "Vi vil introducere dig";
        QTest::newRow("FR") << "FR"
                            << "Choisissez"
                            << "Nous allons";
        QTest::newRow("EN") << "EN"
                            << "Please select"
                            << "We will introduce";
        QTest::newRow("TR") << "TR"
                            << "Aşağıdan"
                            << "Briç'de";
        QTest::newRow("IT") << "IT"
                            << "Scegli"
                            << "Ti presenteremo";
        // This row starts exactly like the English one, so the start alone cannot show whether the
        // fallback is the same text. The last two checks of descriptions() settle that.
        QTest::newRow("other") << "XX"
                               << "Please select"
                               << "We will introduce";
    }
    void descriptions() {
        QFETCH(QString, language);
        QFETCH(QString, fourBooksStart);
        QFETCH(QString, oneBookStart);
        QVERIFY(LinHelper::stringGameMode2(language).startsWith(fourBooksStart));
        QVERIFY(LinHelper::stringInitiationDescr(language).startsWith(oneBookStart));
        const bool other = language == "XX";
        // The one-book fallback is a text of its own: it alone ends in "own..", and the English
        // text must not.
        QCOMPARE(LinHelper::stringInitiationDescr(language).endsWith("own.."), other);
        // The four-book fallback, by contrast, is the English text itself. The comparison works
        // both ways, so any other known language must differ from English.
        QCOMPARE(LinHelper::stringGameMode2(language) == LinHelper::stringGameMode2("EN"),
                 other || language == "EN");
    }

    void cleanLinString_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // U+FE0F is the variation selector that asks for the emoji form of the character before
        // it, so it must directly follow each suit symbol.
        const QString fe(QChar(0xFE0F));
        // The letter after the at sign may have either case, and the text around the token stays:
        // "1@S" becomes 1, the spade and the selector.
        QTest::newRow("suits any case") << "1@S 2@h"
                                        << "1" + QString(QChar(0x2660)) + fe + " 2" + QChar(0x2665) + fe;
        QTest::newRow("diamonds clubs") << "@D@c" << QString(QChar(0x2666)) + fe + QChar(0x2663) + fe;
        QTest::newRow("token removed") << "@2"
                                       << "";
        // Shows the order of the steps. Removing "@2" from "@@2s" leaves "@s", which then becomes
        // a spade. If the suits were replaced first, no suit token would be found and "@s" would
        // remain.
        QTest::newRow("removal first") << "@@2s" << QString(QChar(0x2660)) + fe;
        // An at sign followed by another letter is no token and stays as it is.
        QTest::newRow("no token") << "plain @x text"
                                  << "plain @x text";
    }
    void cleanLinString() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(LinHelper::cleanLinString(text), cleaned);
    }

    void ignoreCommand_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("ignored");
        // The loop gives every command a row of its own, named after it, so a failure tells which
        // command is missing from the ignored ones.
        for (const char* name : {"sl", "cr", "cg", "cb", "cp", "cs", "cq", "bg", "cd", "fh", "ff", "fi",
                                 "fb", "fu", "fm", "fp", "fd", "ht", "va", "rh", "st", "mn", "bt"})
            QTest::newRow(name) << name << true;
        // Case matters here, unlike in the suit tokens: "ST" is not ignored although "st" is.
        QTest::newRow("ST") << "ST" << false;
        QTest::newRow("pc") << "pc" << false;
        // The name is not trimmed, so a caller must pass the bare command without blanks.
        QTest::newRow("st ") << "st " << false;
    }
    void ignoreCommand() {
        QFETCH(QString, command);
        QFETCH(bool, ignored);
        QCOMPARE(LinHelper::ignoreCommand(command), ignored);
    }

    // The parameter is optional, and having no language must give false instead of falling into
    // the one-book course.
    void noLanguageIsNoOneBookCourse() { QVERIFY(!LinHelper::isNewInitiation(std::nullopt)); }
};

// These tests need no window system, so the main function creates only a core application. The moc
// file is included below because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_GUILESS_MAIN(TestLinHelper)
#include "tst_linhelper.moc"
