/*
 * Finds web addresses in a plain text and returns their position, length and the URL to open.
 * links scans from left to right: it matches an entry of kStarts at a word start, runs on to a
 * character that endsLink accepts, cuts closing punctuation with trimmedLength and keeps the
 * result if isOpenable agrees. Positions count QString units of the text passed in.
 */
#include "chat/ChatLinkFinder.h"

#include <QUrl>

namespace qv {

namespace {

const QString kStarts[] = {QStringLiteral("https://"), QStringLiteral("http://"), QStringLiteral("www.")};

bool endsLink(QChar c) {
    return c.isSpace() || c == u'<' || c == u'>' || c == u'"' || c == u'`' ||
           c.category() == QChar::Other_Control;
}

// Punctuation that closes a sentence rather than the address; a ")" stays when the link opened one.
qsizetype trimmedLength(const QString& text, qsizetype start, qsizetype length) {
    while (length > 0) {
        const QChar last = text.at(start + length - 1);
        if (last == u')') {
            const QStringView link = QStringView(text).mid(start, length);
            if (link.count(u'(') >= link.count(u')'))
                break;
        } else if (!QStringLiteral(".,;:!?'\"]}").contains(last)) {
            break;
        }
        --length;
    }
    return length;
}

} // namespace

QList<ChatLink> ChatLinkFinder::links(const QString& text) {
    QList<ChatLink> found;
    qsizetype i = 0;
    while (i < text.size()) {
        // A link starts a word: not inside "xhttp://" nor after a scheme such as "javascript:".
        const bool wordStart = i == 0 || !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == u':' ||
                                           text.at(i - 1) == u'/' || text.at(i - 1) == u'.');
        const QString* start = nullptr;
        if (wordStart)
            for (const QString& s : kStarts)
                if (QStringView(text).mid(i).startsWith(s, Qt::CaseInsensitive)) {
                    start = &s;
                    break;
                }
        if (!start) {
            ++i;
            continue;
        }
        qsizetype end = i + start->size();
        while (end < text.size() && !endsLink(text.at(end)))
            ++end;
        const qsizetype length = trimmedLength(text, i, end - i);
        if (length > start->size()) {
            const QString written = text.mid(i, length);
            const QString url = start->startsWith(u'w') ? QStringLiteral("http://") + written : written;
            if (isOpenable(url))
                found.append({i, length, url});
        }
        // Going on from end rather than i + length passes over the trimmed punctuation too; end
        // lies past i, so the loop advances.
        i = end;
    }
    return found;
}

bool ChatLinkFinder::isOpenable(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") && !parsed.host().isEmpty();
}

} // namespace qv
