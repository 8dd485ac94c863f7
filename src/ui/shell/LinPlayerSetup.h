#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace qv {

// A chapter of the lesson course opened in the lesson player.
struct LinPlayerSetup {
    QString filename;  // the chapter's title on the felt
    QString linString; // the chapter's lesson file
    QString chapter;
    QString startDeal; // tag of the deal to open
    QString kursa;     // book code
    qint64 chapterInteger = 0;
    QString lang;
    // The chapter's introduction page: "name" the button title, "file" the page file; empty: none.
    QJsonObject lessonDatas;
    QStringList chapterTags; // the deals' tags in course order
};

} // namespace qv
