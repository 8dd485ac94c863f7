#pragma once

#include <QString>

namespace qv {

// A chapter of the lesson course, opened on its list of deals.
struct LinDealSelectorSetup {
    QString kursa; // book code
    qint64 chapter = 1;
    qint64 totalNumChapter = 0; // chapters of the book
};

} // namespace qv
