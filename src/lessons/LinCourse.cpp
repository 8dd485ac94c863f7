/*
 * Derives the course's books and chapter counts from its language, builds the paths of lesson
 * files and pages inside the bundle, and picks a chapter's next step from recorded progress. Both
 * read functions check the name parts before building a path, then share one reader that gives
 * nothing when the file cannot be opened. No state is kept between calls.
 */
#include "lessons/LinCourse.h"

#include "lessons/LinHelper.h"

#include <QFile>

namespace qv {

QStringList LinCourse::bookCodes(const std::optional<QString>& language) {
    if (LinHelper::isNewInitiation(language))
        return {QStringLiteral("KB1")};
    return {QStringLiteral("KB1"), QStringLiteral("KB2"), QStringLiteral("KB3"), QStringLiteral("KB4")};
}

qint64 LinCourse::chapterCount(const std::optional<QString>& language, qsizetype bookIndex) {
    // The bound follows bookCodes, so a one-book course already gives 0 for index 1.
    if (bookIndex < 0 || bookIndex >= bookCodes(language).size())
        return 0;
    if (bookIndex >= 2)
        return 10;
    return LinHelper::isNewInitiation(language) ? 11 : 12;
}

QString LinCourse::chapterFile(const QString& book, const QString& language, qint64 chapter) {
    // The first arg call fills both %1 and %2 places; the second pads the chapter to two digits,
    // so 3 becomes 03 and 12 stays 12.
    return QStringLiteral("%1/%1-%2/kap%3%2.lin").arg(book, language).arg(chapter, 2, 10, QLatin1Char('0'));
}

QString LinCourse::practiceChapterID(const QString& book, qint64 chapter, const QString& value) {
    return book + QLatin1Char('-') + QString::number(chapter) + QLatin1Char('-') + value;
}

bool LinCourse::isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}

namespace {

std::optional<QString> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

} // namespace

std::optional<QString> LinCourse::readChapter(const QString& bundle, const QString& book,
                                              const QString& language, qint64 chapter) {
    if (!isPlainName(book) || !isPlainName(language))
        return std::nullopt;
    return readText(bundle + QLatin1Char('/') + chapterFile(book, language, chapter));
}

std::optional<QString> LinCourse::readPage(const QString& bundle, const QString& book,
                                           const QString& language, const QString& file) {
    if (!isPlainName(book) || !isPlainName(language) || !isPlainName(file))
        return std::nullopt;
    return readText(QStringLiteral("%1/%2/%2-%3/%4").arg(bundle, book, language, file));
}

// Deals are tested in order and the first unfinished one wins: statuses 2, 1, 0 give deal 1 with
// resume set. A chapter without deals goes straight to the chapter test.
LinCourse::Proposal LinCourse::proposal(const LinHelper& progress, const QString& book, qint64 chapter,
                                        qint64 dealCount, qint64 totalChapters) {
    for (qint64 i = 0; i < dealCount; ++i) {
        const qint64 status = progress.getStatusForLinDeal(book, chapter, i);
        if (status < LinHelper::kStatusFinished)
            return {Proposal::Kind::Deal, i, status != LinHelper::kStatusNone};
    }
    if (chapter < totalChapters)
        return {Proposal::Kind::NextChapter, -1, false};
    return {};
}

} // namespace qv
