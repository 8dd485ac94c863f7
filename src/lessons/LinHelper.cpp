/*
 * Keeps a player's lesson progress as one nested JSON object in memory and writes it back whole
 * after a recorded change; it also supplies the course's texts by language. setupForPlayer has to
 * load or create the progress first: until then the getters give their defaults and the setters
 * store nothing. Reads go down the object through lookUp, writes through record and storeInto,
 * followed by save. A deal's status is also handed to the report callback, whether or not it could
 * be stored. The chapter descriptions are read once in the constructor and do not depend on the
 * player.
 */
#include "lessons/LinHelper.h"

#include "calls/TournamentService.h"
#include "platform/Localization.h"
#include "platform/QVLog.h"
#include "records/JsonRead.h"
#include "server/QVPrivileges.h"
#include "session/QVCore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <array>

namespace qv {

namespace {

// These names are part of the progress file's format, so changing one makes existing entries
// unreadable. The layout is book, then "chapter 3" with "status" and "deals", then "deal 0" with
// "status" and "cursor".
const QString kStatus = QStringLiteral("status");
const QString kCursor = QStringLiteral("cursor");
const QString kDeals = QStringLiteral("deals");

// The course languages in the order they are tested; an unknown one takes the last column.
const QStringList& courseLanguages() {
    // The position in this list selects the column in the pick tables, so a reordering here must
    // be repeated in all of them. setupForPlayer also uses the list to decide which languages may
    // enter a file name.
    static const QStringList languages{QStringLiteral("SW"), QStringLiteral("NO"), QStringLiteral("DK"),
                                       QStringLiteral("FR"), QStringLiteral("EN"), QStringLiteral("TR"),
                                       QStringLiteral("IT")};
    return languages;
}

// An unknown language is not found and gets the list's size, 7, which is the last of the eight
// columns. The comparison is exact, so "en" counts as unknown while "EN" gives 4.
int languageIndex(const QString& language) {
    const qsizetype i = courseLanguages().indexOf(language);
    return i < 0 ? int(courseLanguages().size()) : int(i);
}

// Eight texts: the seven course languages, then any other.
QString pick(const QString& language, const std::array<QString, 8>& texts) {
    // The index stays within 0 to 7 only while the list holds seven languages; an added language
    // needs a wider array and one more text in each table.
    return texts[size_t(languageIndex(language))];
}

// The number carries no leading zero, unlike the chapter in the lesson file names. The description
// file and both progress formats are looked up with this same key.
QString chapterKey(qint64 chapter) {
    return QStringLiteral("chapter ") + QString::number(chapter);
}

// Current progress counts deals from 0, so a chapter's first deal is "deal 0"; the earlier format
// counted from 1, and the migration shifts the number.
QString dealKey(qint64 dealIndex) {
    return QStringLiteral("deal ") + QString::number(dealIndex);
}

// Follows the keys down; a missing level or one of another type gives nothing.
std::optional<QJsonValue> lookUp(const std::optional<QJsonObject>& root, const QStringList& path) {
    if (!root)
        return std::nullopt;
    QJsonValue value = *root;
    for (const QString& key : path) {
        if (!value.isObject())
            return std::nullopt;
        // A missing key gives an undefined value, which is no object, so the next round stops
        // there. After the last key there is no next round, hence the separate test below the
        // loop. A JSON null is not undefined and is returned as a value.
        value = value.toObject().value(key);
    }
    if (value.isUndefined())
        return std::nullopt;
    return value;
}

// Writes value under key at the end of path and returns the changed copy. Qt's JSON objects are
// values, so editing an inner object does not touch its parent: each level has to be inserted
// again on the way back up. For the path KB1, "chapter 3" and the key "status", level 2 sets the
// status, level 1 puts the chapter back into the book and level 0 the book into the root. Sibling
// entries are kept.
QJsonObject storeInto(const QJsonObject& object, const QStringList& path, qsizetype level, const QString& key,
                      qint64 value) {
    QJsonObject result = object;
    if (level == path.size()) {
        result.insert(key, value);
        return result;
    }
    // A level of another type is replaced by an object.
    const QJsonObject inner = object.value(path[level]).toObject();
    // A missing level arrives here as an empty object, so the first recording for a book or
    // chapter creates the levels it needs.
    result.insert(path[level], storeInto(inner, path, level + 1, key, value));
    return result;
}

// An empty file still gives a value, an empty byte array; only a file that cannot be opened gives
// nothing. loadProgress relies on that difference to tell an existing progress file from an absent
// one.
std::optional<QByteArray> readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The default report callback. Without a session nothing is sent, and the reply is ignored, so
// local progress does not depend on the server's answer.
void sendToServer(qint64 status, const QString& book, qint64 chapter, qint64 deal) {
    QVCore& core = QVCore::sharedCore();
    if (!core.sessionID())
        return;
    TournamentService(core.coreServer())
        .setLearningProgressionWithStatus(status, book, chapter, deal, [](bool, const ErrorPtr&) {});
}

// Books and chapter counts of the earlier progress format.
QJsonObject migrateEarlierFormat(const QJsonObject& course) {
    // The chapter counts are fixed here for all languages, because they describe the stored format
    // rather than the course now offered; LinCourse gives a one-book course 11 chapters.
    static const std::pair<QString, int> books[] = {{QStringLiteral("KB1"), 12},
                                                    {QStringLiteral("KB2"), 12},
                                                    {QStringLiteral("KB3"), 10},
                                                    {QStringLiteral("KB4"), 10}};
    QJsonObject progress;
    for (const auto& [book, chapters] : books) {
        const QJsonObject oldBook = course.value(book).toObject();
        if (oldBook.isEmpty())
            continue;
        QJsonObject newBook;
        for (int n = 1; n <= chapters; ++n) {
            const QJsonObject oldChapter = oldBook.value(chapterKey(n)).toObject();
            // A chapter without a positive status is dropped together with any deals stored in it.
            const std::optional<qint64> status = json::integer(oldChapter.value(kStatus));
            if (!status || *status <= 0)
                continue;
            QJsonObject deals;
            // Earlier deals lay directly in the chapter as plain numbers; now each is an object
            // under "deals". An old "deal 1" of 2 becomes "deal 0" holding the status 2, and "deal
            // 14" becomes "deal 13". Missing or zero entries are left out, which reads back as
            // kStatusNone.
            for (int j = 1; j <= 14; ++j) {
                const std::optional<qint64> dealStatus = json::integer(oldChapter.value(dealKey(j)));
                if (dealStatus && *dealStatus > 0)
                    deals.insert(dealKey(j - 1), QJsonObject{{kStatus, *dealStatus}});
            }
            newBook.insert(chapterKey(n), QJsonObject{{kStatus, *status}, {kDeals, deals}});
        }
        // Books with nothing to carry over get no entry, so a fully empty course migrates to an
        // empty object.
        if (!newBook.isEmpty())
            progress.insert(book, newBook);
    }
    return progress;
}

// The slot is allocated once and never freed, so the helper in it is not destroyed along with
// other static objects when the program exits.
std::unique_ptr<LinHelper>& sharedSlot() {
    static auto* slot = new std::unique_ptr<LinHelper>();
    return *slot;
}

} // namespace

// ---- Store ----

LinHelper::LinHelper()
    : LinHelper(Parts{}) {}

// Fills in the callbacks left unset, so later code can call them without a check, then loads the
// chapter descriptions. The language is kept as a function and asked again at each player set-up,
// not fixed here.
LinHelper::LinHelper(Parts parts)
    : m_parts(std::move(parts)) {
    if (!m_parts.language)
        m_parts.language = [] { return QVPrivileges::sharedPrivileges().linLng(); };
    if (!m_parts.report)
        m_parts.report = sendToServer;
    const std::optional<QByteArray> data =
        readFile(m_parts.bundleFolder + QStringLiteral("/linChaptersDescr.json"));
    // Without the description file the helper still works: m_linDescr stays unset and
    // getLinDescription gives nothing. The same holds after a parse error or when the top level is
    // not an object.
    if (!data)
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError)
        QVLog::warning(error.errorString());
    else if (document.isObject())
        m_linDescr = document.object();
}

// The returned reference is valid only until installShared replaces the helper, so callers should
// fetch it again rather than keep it.
LinHelper& LinHelper::sharedInstance() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<LinHelper>();
    return *slot;
}

// The previous helper is destroyed here. Its progress needs no extra saving, since the setters
// save as they record.
void LinHelper::installShared(std::unique_ptr<LinHelper> helper) {
    sharedSlot() = std::move(helper);
}

// Clears memory only; the file stays on disk for the next set-up. The path is cleared with the
// progress, so a later save has no target.
void LinHelper::reset() {
    m_status.reset();
    m_statusFilePath.reset();
}

void LinHelper::setupForPlayer(qint64 playerID) {
    // A set-up that cannot load this player's progress must not show the previous player's.
    reset();
    // The language is read at this moment, so a changed lesson language takes effect only at the
    // next set-up, which then uses another file.
    const std::optional<QString> language = m_parts.language();
    // The language becomes part of a file name: only the course's own codes are taken.
    if (!language || !courseLanguages().contains(*language))
        return;
    // A given folder is used as it is, and the system's location is asked for only when none was
    // given. An empty result from either ends the set-up without progress.
    const QString folder = m_parts.documentsFolder
                               ? *m_parts.documentsFolder
                               : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return;
    loadProgress(folder, *language, playerID);
}

// Loads the current file when it can be opened; otherwise starts a new one, filled from the
// earlier format if that file exists. Language and player are both part of the name: "EN" and
// player 42 give Initiation_Stats_EN_42.json.
void LinHelper::loadProgress(const QString& folder, const QString& language, qint64 playerID) {
    const QString suffix = language + QLatin1Char('_') + QString::number(playerID) + QStringLiteral(".json");
    // The path is set before anything is read because save, called further down, writes to it.
    m_statusFilePath = folder + QStringLiteral("/Initiation_Stats_") + suffix;
    if (const std::optional<QByteArray> data = readFile(*m_statusFilePath)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
        if (error.error != QJsonParseError::NoError)
            QVLog::warning(error.errorString());
        else if (!document.isObject())
            QVLog::warning(QStringLiteral("The lesson progress is not a JSON object"));
        // Unreadable progress starts empty; the file is rewritten at the next recording.
        m_status = document.isObject() ? document.object() : QJsonObject();
        // A file that could be opened settles the matter even if its content was unusable: the
        // earlier format is not consulted, and nothing is written yet.
        return;
    }

    // The folder may not exist on first use, and QSaveFile does not create missing directories, so
    // this has to come before save.
    QDir().mkpath(folder);
    const QString earlierPath = folder + QStringLiteral("/linStats_") + suffix;
    QJsonObject progress;
    const std::optional<QByteArray> earlier = readFile(earlierPath);
    if (earlier) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(*earlier, &error);
        // The earlier file wraps its books in an object named after the language, as in EN, KB1,
        // "chapter 1". The new format leaves that level out because the file name already carries
        // the language.
        if (error.error != QJsonParseError::NoError)
            QVLog::warning(error.errorString());
        else if (document.isObject() && document.object().value(language).isObject())
            progress = migrateEarlierFormat(document.object().value(language).toObject());
    }
    // Assigned even when nothing was migrated: an empty object means a player is set up, while an
    // unset one makes record refuse. The save that follows then creates the file straight away.
    m_status = progress;
    // The earlier file goes only once its content is safely in the new one.
    if (save() && earlier) {
        QFile file(earlierPath);
        if (!file.remove())
            QVLog::warning(file.errorString());
    }
}

// Writes the whole progress object; without a set-up player there is neither content nor path, and
// it returns false. A failure is logged and the progress in memory is kept, so the next recording
// tries again with everything.
bool LinHelper::save() {
    if (!m_status || !m_statusFilePath)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only in commit, so an
    // interrupted or failed write leaves the previous progress file intact. Write errors are
    // remembered and make commit fail, which is why the result of write is not tested.
    QSaveFile file(*m_statusFilePath);
    if (!file.open(QIODevice::WriteOnly)) {
        QVLog::warning(file.errorString());
        return false;
    }
    file.write(QJsonDocument(*m_status).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        QVLog::warning(file.errorString());
        return false;
    }
    return true;
}

void LinHelper::report(qint64 status, const QString& book, qint64 chapter, qint64 deal) const {
    m_parts.report(status, book, chapter, deal);
}

// Changes memory only; the callers save afterwards, which lets setStatusForLinDeal record twice
// and write once.
bool LinHelper::record(const QStringList& path, const QString& key, qint64 value) {
    if (!m_status)
        return false;
    m_status = storeInto(*m_status, path, 0, key, value);
    return true;
}

// An absent progress, an absent chapter and a status that is not an integer all read as
// kStatusNone, so callers cannot tell them apart.
qint64 LinHelper::getStatusForLinChapter(const QString& book, qint64 chapter) const {
    const auto value = lookUp(m_status, {book, chapterKey(chapter), kStatus});
    return value ? json::integer(*value).value_or(kStatusNone) : kStatusNone;
}

// A chapter status set here is stored locally but not reported to the server; only deal statuses
// go through report.
void LinHelper::setStatusForLinChapter(qint64 status, const QString& book, qint64 chapter) {
    if (record({book, chapterKey(chapter)}, kStatus, status))
        save();
}

qint64 LinHelper::getStatusForLinDeal(const QString& book, qint64 chapter, qint64 dealIndex) const {
    const auto value = lookUp(m_status, {book, chapterKey(chapter), kDeals, dealKey(dealIndex), kStatus});
    return value ? json::integer(*value).value_or(kStatusNone) : kStatusNone;
}

qint64 LinHelper::getCursorForLinDeal(const QString& book, qint64 chapter, qint64 dealIndex) const {
    const auto value = lookUp(m_status, {book, chapterKey(chapter), kDeals, dealKey(dealIndex), kCursor});
    // The default is -1 rather than 0, so a recorded cursor of 0 can be told from none at all.
    return value ? json::integer(*value).value_or(-1) : -1;
}

// Despite its name it stores the cursor of a single deal. The deal's status is left alone, so a
// deal with only a cursor still reads as kStatusNone.
void LinHelper::setCursorForLinChapterWithCursor(qint64 cursor, const QString& book, qint64 chapter,
                                                 qint64 dealIndex) {
    if (record({book, chapterKey(chapter), kDeals, dealKey(dealIndex)}, kCursor, cursor))
        save();
}

// Stores the deal's status and, when that finishes the deal, checks whether the chapter is
// complete. With three deals, finishing the second counts 2 and leaves the chapter as it was;
// finishing the third counts 3 and sets the chapter to kStatusFinished. Finishing the same deal
// twice does not raise the count, as it is stored under one key. Lowering a deal's status later
// does not reopen the chapter.
void LinHelper::setStatusForLinDeal(qint64 status, const QString& book, qint64 chapter, qint64 dealIndex,
                                    qint64 numDealInChapter) {
    if (record({book, chapterKey(chapter), kDeals, dealKey(dealIndex)}, kStatus, status)) {
        if (status == kStatusFinished) {
            // Read after the recording above, so the deal just finished is part of the count.
            const auto deals = lookUp(m_status, {book, chapterKey(chapter), kDeals});
            qint64 finished = 0;
            const QJsonObject dealObjects = deals ? deals->toObject() : QJsonObject();
            for (const QJsonValue& deal : dealObjects)
                if (json::integer(deal.toObject().value(kStatus)) == kStatusFinished)
                    ++finished;
            if (finished == numDealInChapter)
                record({book, chapterKey(chapter)}, kStatus, kStatusFinished);
        }
        // One write covers both the deal and the chapter.
        save();
    }
    // Outside the condition on purpose: the report goes out even when no progress is loaded and
    // nothing was stored.
    report(status, book, chapter, dealIndex);
}

std::optional<QString> LinHelper::getLinDescription(const QString& book, const QString& language,
                                                    qint64 chapter) const {
    // Here the language is the top level, above the book, since one description file serves all
    // languages; the progress object starts at the book.
    const auto theme = lookUp(m_linDescr, {language, book, chapterKey(chapter), QStringLiteral("theme")});
    if (!theme || !theme->isString())
        return std::nullopt;
    const QChar bullet(0x2022);
    QString text = theme->toString();
    // The theme's U+00A4 signs act as separators and are shown as bullets. They are replaced
    // before the trimming, so that signs at either end are removed too: "¤ Bidding ¤ Play ¤" ends
    // as "Bidding • Play".
    text.replace(QChar(0x00A4), bullet);
    qsizetype start = 0;
    qsizetype end = text.size();
    // Testing start against end keeps a theme made only of bullets and spaces within bounds; it
    // comes out as an empty text, not as nothing.
    while (start < end && (text[start] == bullet || text[start] == QLatin1Char(' ')))
        ++start;
    while (end > start && (text[end - 1] == bullet || text[end - 1] == QLatin1Char(' ')))
        --end;
    text = text.mid(start, end - start);
    // In this order, as the course's themes were written for it: runs of 3 or 4 end as 2, 5 or 6 as 1.
    for (int run = 2; run <= 5; ++run)
        text.replace(QString(run, QLatin1Char(' ')), QStringLiteral(" "));
    return text;
}

// ---- Lesson texts ----

bool LinHelper::isNewInitiation(const std::optional<QString>& language) {
    // No language at all counts as a four-book course, as does any code in another case.
    return language && (*language == QLatin1String("FR") || *language == QLatin1String("EN") ||
                        *language == QLatin1String("TR"));
}

QString LinHelper::cleanLinString(const QString& text) {
    // U+FE0F is the variation selector that asks for the emoji form of the character before it, so
    // each suit becomes two code units. Code that measures or cuts the cleaned text has to keep
    // the pair together.
    const QString emoji(QChar(0xFE0F));
    QString result = text;
    result.replace(QStringLiteral("@2"), QString(), Qt::CaseInsensitive);
    result.replace(QStringLiteral("@h"), QChar(0x2665) + emoji, Qt::CaseInsensitive);
    result.replace(QStringLiteral("@s"), QChar(0x2660) + emoji, Qt::CaseInsensitive);
    result.replace(QStringLiteral("@d"), QChar(0x2666) + emoji, Qt::CaseInsensitive);
    result.replace(QStringLiteral("@c"), QChar(0x2663) + emoji, Qt::CaseInsensitive);
    return result;
}

bool LinHelper::ignoreCommand(const QString& command) {
    // Built once and compared with case: "sl" is ignored, "SL" is not.
    static const QStringList ignored{
        QStringLiteral("sl"), QStringLiteral("cr"), QStringLiteral("cg"), QStringLiteral("cb"),
        QStringLiteral("cp"), QStringLiteral("cs"), QStringLiteral("cq"), QStringLiteral("bg"),
        QStringLiteral("cd"), QStringLiteral("fh"), QStringLiteral("ff"), QStringLiteral("fi"),
        QStringLiteral("fb"), QStringLiteral("fu"), QStringLiteral("fm"), QStringLiteral("fp"),
        QStringLiteral("fd"), QStringLiteral("ht"), QStringLiteral("va"), QStringLiteral("rh"),
        QStringLiteral("st"), QStringLiteral("mn"), QStringLiteral("bt")};
    return ignored.contains(command);
}

// ---- Course texts ----

QString LinHelper::stringKursaBridge(const QString& language, qint64 index) {
    // The number is appended directly, so the texts have to keep their trailing space; the same
    // holds for the other numbered texts below.
    return pick(language, {QStringLiteral("Kursa Bridge "), QStringLiteral("Spill bridge "),
                           QStringLiteral("Spil bridge "), QStringLiteral("Jouer au bridge "),
                           QStringLiteral("Play bridge "), QStringLiteral("Briç oyna "),
                           QStringLiteral("Gioca a bridge "), QStringLiteral("Kursa Bridge ")}) +
           QString::number(index);
}

QString LinHelper::stringKapitel(const QString& language, qint64 index) {
    return pick(language,
                {QStringLiteral("Kapitel "), QStringLiteral("Kapittel "), QStringLiteral("Kapitel "),
                 QStringLiteral("Chapitre "), QStringLiteral("Chapter "), QStringLiteral("Bölüm "),
                 QStringLiteral("Capitolo "), QStringLiteral("Kapitel ")}) +
           QString::number(index);
}

QString LinHelper::stringIntroduktion(const QString& language) {
    return pick(language, {QStringLiteral("Kom igång med bridge"), QStringLiteral("Kom i gang med bridge"),
                           QStringLiteral("Kom igang med bridge"), QStringLiteral("S'initier au bridge"),
                           QStringLiteral("Get started with bridge"), QStringLiteral("Briçe başla"),
                           QStringLiteral("Inizia con il bridge"), QStringLiteral("Introduktion")});
}

QString LinHelper::courseTitle(const QString& language) {
    // For a one-book course the title comes from the localisation tables by key alone, so the
    // language argument only decides the branch and not the wording.
    return isNewInitiation(language) ? L(QStringLiteral("learnBridge")) : stringIntroduktion(language);
}

QString LinHelper::stringGameMode1(const QString& language) {
    // Named because two columns share it, "EN" and the last one for any other language.
    const QString english =
        QStringLiteral("Rediscover the basics of bridge and assess your level with numerous exercises.");
    return pick(
        language,
        {QStringLiteral("Återupptäck bridgens grunder och uppskatta din nivå med talrika övningar."),
         QStringLiteral(
             "Gjenoppdag grunnleggende bridge og test dine ferdigheter gjennom ulike øvelsesspill."),
         QStringLiteral(
             "Genopdag det basale ved bridge og få adgang til talrige øvelser på dit eget niveau."),
         QStringLiteral("Redécouvrez les bases du bridge et jaugez votre niveau avec de nombreux exercices."),
         english,
         QStringLiteral(
             "Briçin temellerini yeniden keşfedin ve sayısız alıştırma ile seviyenizi belirleyin."),
         QStringLiteral("Riscopri le basi del bridge e valuta il tuo livello con i numerosi esercizi."),
         english});
}

QString LinHelper::stringGameMode2(const QString& language) {
    const QString english = QStringLiteral(
        "Please select a chapter below. You can go back to a chapter already consulted at any time.");
    return pick(
        language,
        {QStringLiteral("Välj kapitel nedan. Du kan gå tillbaka till ett redan läst kapitel när du vill."),
         QStringLiteral("Velg kapittel under. Du kan når som helst gå tilbake til et kapittel du har lest "
                        "tidligere."),
         QStringLiteral("Vælg et kapitel herunder. Du kan når som helst gå tilbage til et tidligere spillet "
                        "kapitel."),
         QStringLiteral(
             "Choisissez ci-dessous votre chapitre. Vous pouvez à tout moment revenir sur un chapitre "
             "déjà consulté."),
         english,
         QStringLiteral("Aşağıdan bir bölüm seçin. Daha önce incelediğin bölüme istediğin zaman tekrar "
                        "gidebilirsin."),
         QStringLiteral("Scegli un capitolo qui sotto. Puoi ritornare ad un capitolo che hai consultato "
                        "precedentemente in qualunque momento."),
         english});
}

QString LinHelper::stringInitiationDescr(const QString& language) {
    const QString english = QStringLiteral(
        "We will introduce you to the key concepts to master bridge. Chapters are made up of: an "
        "introduction "
        "with the points covered in the chapter, eight deals to play step by step, and one or several deals "
        "to play on your own.");
    return pick(
        language,
        {QStringLiteral(
             "Vi introducerar dig till de viktigaste begreppen för att bemästra bridge. Kapitlen "
             "består av: en introduktion med de punkter som kapitlet tar upp, åtta givar att spela "
             "steg för steg och en eller flera givar att spela på egen hand."),
         QStringLiteral(
             "Vi vil introdusere deg til grunnprinsippene for å mestre bridge. Kapitler består av: "
             "en introduksjon med hvilke emner som gjennomgås, åtte spill som spille steg for steg, "
             "samt en eller flere spill hvor du kan forsøke deg på egen hånd."),
         QStringLiteral(
             "Vi vil introducere dig til centrale koncepter for at kunne mestre bridge. Kapitler "
             "bestående af: en introduktion med pointerne kapitlet dækker, otte spil at spille trin "
             "for trin og et eller flere spil at spille på egen hånd."),
         QStringLiteral(
             "Nous allons vous faire découvrir les notions essentielles pour maîtriser le bridge. Les "
             "chapitres se décomposent comme suit : une introduction des points abordés dans le "
             "chapitre, 8 donnes à jouer pas à pas, 1 ou plusieurs donnes à jouer seul."),
         english,
         QStringLiteral("Briç'de uzmanlaşman için sana önemli konuları anlatacağız. Bölümler şunlardan "
                        "oluşuyor: bölümde ele alınan konulara giriş, adım adım oynanacak sekiz el, ve "
                        "kendinin oynayacağı bir veya daha fazla el."),
         QStringLiteral(
             "Ti presenteremo i concetti chiave per padroneggiare il bridge. I capitoli sono composti "
             "da: un'introduzione con i punti trattati nel capitolo, otto mani da giocare passo a "
             "passo, e una o più mani da giocare da soli in autonomia."),
         english + QLatin1Char('.')});
}

QString LinHelper::stringWrongAnswer(const QString& language) {
    return pick(language,
                {QStringLiteral("Fel svar"), QStringLiteral("Prøv igjen"), QStringLiteral("Forkert svar"),
                 QStringLiteral("Mauvaise réponse"), QStringLiteral("Wrong answer"),
                 QStringLiteral("Yanlış cevap"), QStringLiteral("Risposta errata."), QString()});
}

QString LinHelper::stringGoToChapter(const QString& language, qint64 index) {
    const QString n = QString::number(index);
    // Turkish puts the number first with an ending after it: chapter 3 gives "3. bölüme git". It
    // is therefore handled before the table, whose Turkish column only holds its place to keep the
    // later ones aligned.
    if (language == QLatin1String("TR"))
        return n + QStringLiteral(". bölüme git");
    return pick(language, {QStringLiteral("Gå till kapitel "), QStringLiteral("Gå til kapittel "),
                           QStringLiteral("Gå til kapitel "), QStringLiteral("Aller au chapitre "),
                           QStringLiteral("Go to chapter "), QString(), QStringLiteral("Vai al capitolo "),
                           QStringLiteral("Go to chapter ")}) +
           n;
}

// str is appended unchanged. The spacing before the colon differs by language and belongs to the
// text, so the prefixes should not be made uniform.
QString LinHelper::stringPlay(const QString& language, const QString& str) {
    return pick(language, {QStringLiteral("Spela : "), QStringLiteral("Spill : "), QStringLiteral("Spil : "),
                           QStringLiteral("Jouer : "), QStringLiteral("Play: "), QStringLiteral("Oyna: "),
                           QStringLiteral("Gioca: "), QStringLiteral("Play: ")}) +
           str;
}

QString LinHelper::stringResume(const QString& language, const QString& str) {
    return pick(language,
                {QStringLiteral("Återuppta : "), QStringLiteral("Fortsett : "), QStringLiteral("Genoptag : "),
                 QStringLiteral("Reprendre : "), QStringLiteral("Resume: "), QStringLiteral("Geri dön: "),
                 QStringLiteral("Riprendi: "), QStringLiteral("Resume: ")}) +
           str;
}

QString LinHelper::stringStartChapter(const QString& language, qint64 index) {
    const QString n = QString::number(index);
    // Number first in Turkish, as in stringGoToChapter; the early return keeps the table's Turkish
    // place from being used.
    if (language == QLatin1String("TR"))
        return n + QStringLiteral(". bölüme başla");
    return pick(language, {QStringLiteral("Starta kapitel "), QStringLiteral("Start kapittel "),
                           QStringLiteral("Start kapitel "), QStringLiteral("Commencer le chapitre "),
                           QStringLiteral("Start chapter "), QString(), QStringLiteral("Inizia il capitolo "),
                           QStringLiteral("Start chapter ")}) +
           n;
}

QString LinHelper::stringResumeChapter(const QString& language, qint64 index) {
    const QString n = QString::number(index);
    if (language == QLatin1String("TR"))
        return n + QStringLiteral(". bölüme geri dön");
    return pick(language, {QStringLiteral("Återuppta kapitel "), QStringLiteral("Fortsett kapittel "),
                           QStringLiteral("Genoptag kapitel "), QStringLiteral("Reprendre le chapitre "),
                           QStringLiteral("Resume chapter "), QString(),
                           QStringLiteral("Riprendi il capitolo "), QStringLiteral("Resume chapter ")}) +
           n;
}

} // namespace qv
